/*
 * Maps a format selector's text to the picture of that format, and shows such pictures in a square
 * window that stays on top. A window is built first, then Carregar fills its label from a JPEG
 * file, and Mostrar centres and shows it.
 */
#include "U_EtqVisualizacao.h"

#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QScreen>

#include <stdexcept>

#include "Ganchos.h"
#include "Teclado.h"
#include "platform/ChamadasDeArquivo.h"

namespace app {

namespace {

// One selector text and the picture path that goes with it.
struct FiguraFormato {
  const char* formato;
  const char* arquivo;
};

// Looked up in this order; the two shelf-edge formats share one picture.
constexpr FiguraFormato kFiguras[] = {
    {" Etiqueta 3 colunas 33 x 22", "/Recursos/Etiquetas 01.jpg"},
    {" Etiqueta Simples 100 x 40", "/Recursos/Etiquetas 02.jpg"},
    {" Etiqueta 2 colunas 52 x 25", "/Recursos/Etiquetas 03.jpg"},
    {" Etiqueta 2 colunas 50 x 30", "/Recursos/Etiquetas 04.jpg"},
    {" Gôndola com Código do Produto", "/Recursos/Etiquetas 05.jpg"},
    {" Gôndola com Referência do Produto", "/Recursos/Etiquetas 05.jpg"},
};

// Side of the window and of its label, and the largest picture size shown unscaled.
constexpr int kLado = 491;

}  // namespace

// The first entry whose text matches exactly wins.
std::optional<std::string> ArquivoDoFormato(const std::string& textoFormato) {
  for (const auto& f : kFiguras)
    if (textoFormato == f.formato) return std::string(f.arquivo);
  return std::nullopt;
}

TF_EtqVisualizacao::TF_EtqVisualizacao(QWidget* dono)
    : QWidget(dono, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                        Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                        Qt::WindowStaysOnTopHint) {
  setObjectName("F_EtqVisualizacao");
  setWindowTitle(QString::fromUtf8("Visualização - Tipo de Etiqueta"));
  setFixedSize(kLado, kLado);
  setAutoFillBackground(true);
  if (dono) setPalette(dono->palette());
  Image1 = new QLabel(this);
  Image1->setObjectName("Image1");
  Image1->setGeometry(0, 0, kLado, kLado);
  Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // With no callback, Esc always closes the window.
  new EscFecha(this);
  GanchosAplicacao::Instalar();
}

void TF_EtqVisualizacao::Carregar(const std::filesystem::path& arquivo) {
  // Emptied first, so a failed load leaves no old picture.
  Image1->clear();
  const std::string nome = platform::TextoUtf8(arquivo);
  QFile f(QString::fromStdString(nome));
  if (!f.open(QIODevice::ReadOnly))
    throw std::runtime_error("Cannot open file \"" + nome + "\". " + f.errorString().toStdString());
  // Read as JPEG whatever the file's name.
  QImageReader leitor(&f, "jpeg");
  QImage imagem = leitor.read();
  if (imagem.isNull()) throw std::runtime_error(leitor.errorString().toStdString());
  // Larger pictures shrink to fit, keeping their proportions; smaller ones keep their size.
  if (imagem.width() > kLado || imagem.height() > kLado)
    imagem = imagem.scaled(kLado, kLado, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  Image1->setPixmap(QPixmap::fromImage(imagem));
}

void TF_EtqVisualizacao::Mostrar() {
  // With no primary screen the window stays where it is.
  if (const QScreen* tela = QGuiApplication::primaryScreen())
    move(tela->availableGeometry().center() - rect().center());
  show();
  raise();
}

}  // namespace app
