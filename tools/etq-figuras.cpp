// Draws the preview pictures of the label formats ("Etiquetas 01.jpg" to "05.jpg") into a folder.
// Each picture is a row of labels as the printer prints it: the print job run over one record of
// the demo data with the format's real layouts, its PPLA stream drawn by the renderer, for the
// Argox and the Elgin profile one above the other.
//   etq-figuras <folder>

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "etq/MvkETQ.h"
#include "labels/Formatos.h"
#include "labels/Simulacao.h"
#include "labels/TrabalhoEtiquetas.h"
#include "render/Avisos.h"
#include "render/FontesDoPrograma.h"
#include "render/Renderizador.h"
#include "settings/Configuracao.h"

namespace {

constexpr int kLado = 491;
const QColor kTinta(0x22, 0x22, 0x22);

// Product 1 and customer 101 of the demo database, ticked.
const std::map<std::string, std::string> kRegistro = {
    {"TARCALC_STATUSINSERCAO", "T"},
    {"COD", "1"},
    {"PRODUTO_NOME", "ARROZ TIPO 1 CAMIL 5KG"},
    {"CODIGO_BARRA", "7896006716112"},
    {"REFERENCIA", "AC-5KG"},
    {"FORNECEDOR", "CAMIL ALIMENTOS S.A."},
    {"NOME", "MARIA APARECIDA DA SILVA"},
    {"ENDERECO", "RUA DAS FLORES"},
    {"COMPLEMENTO", "APTO 42 BLOCO B"},
    {"NUMERO", "120"},
    {"BAIRRO", "JARDIM PAULISTA"},
    {"CEP", "01415000"},
    {"CIDADE", "SÃO PAULO"},
    {"ESTADO", "SP"},
    {"QTD", "1"},
};
constexpr labels::Moeda kPreco{279000};  // R$ 27,90

class UmRegistro final : public labels::FonteRegistros {
public:
  void First() override { fim_ = false; }
  void Next() override { fim_ = true; }
  bool Eof() const override { return fim_; }
  std::string AsString(const std::string& c) const override {
    const auto i = kRegistro.find(c);
    return i == kRegistro.end() ? std::string() : i->second;
  }
  std::int32_t AsInteger(const std::string& c) const override { return std::stoi("0" + AsString(c)); }
  labels::Moeda AsCurrency(const std::string&) const override { return kPreco; }
  void Reabrir() override {}
  void Reabrir(std::int32_t) override {}
  void Reabrir(const std::string&) override {}

private:
  bool fim_ = false;
};

class Fontes final : public labels::ProvedorFontes {
public:
  labels::FonteRegistros& Fonte(labels::IdFonte) override { return registro_; }
  std::int32_t FiltroCodigo() const override { return 1; }
  std::string FiltroNota() const override { return {}; }

private:
  UmRegistro registro_;
};

class Entradas final : public labels::EntradasTrabalho {
public:
  Entradas(etq::TMvkETQ& etq, int perfil, int tela, int formato)
      : etq_(etq), perfil_(perfil), tela_(tela), formato_(formato) {}
  int IndiceImpressora() const override { return perfil_; }
  int IndiceTela() const override { return tela_; }
  int IndiceFiltro() const override {
    return tela_ == labels::telaProdutos ? labels::kFiltroProdTodos : labels::kFiltroCliTodos;
  }
  int IndiceEtq() const override { return formato_; }
  int IndiceCampos() const override { return 0; }
  int IndiceIgnorar() const override { return 0; }
  // A full row: one copy per column.
  std::string TextoCopias() const override {
    return std::to_string(labels::FormatoDaTela(tela_, formato_)->colunas);
  }
  std::string TextoAvanco() const override { return "600"; }
  // Free text: the lines a shop would type.
  std::string TextoCampo(int linha) const override {
    static const char* const kLinhas[] = {"OFERTA DA SEMANA", "LEVE 3 PAGUE 2", "SÓ ATÉ SÁBADO",
                                          "MORVEK MERCADO", "BOAS COMPRAS"};
    return tela_ == labels::telaTexto && linha >= 1 && linha <= 5 ? kLinhas[linha - 1] : "";
  }
  void AtivarImpressora() override {
    settings::Configuracao c;
    c.modelo = perfil_;
    c.porta = labels::kPortaMemoria;
    settings::AtivarImpressora(etq_, c);
  }

private:
  etq::TMvkETQ& etq_;
  int perfil_, tela_, formato_;
};

// The row the job prints for one format and profile, as the printer draws it.
QImage Carreira(int perfil, int tela, int formato) {
  std::string fluxo;
  etq::TMvkETQ etq;
  labels::PortaEmMemoria(etq, fluxo);
  Entradas entradas(etq, perfil, tela, formato);
  Fontes fontes;
  labels::TrabalhoEtiquetas(entradas, fontes, etq, [](int) {}).bEtqCarreirasClick();
  render::Resultado r = render::Renderizar(fluxo, render::OpcoesDoTrabalho(perfil, tela, formato, 0).render);
  for (const auto& p : r.problemas) std::fprintf(stderr, "  %d: %s\n", p.linha, p.mensagem.c_str());
  if (r.formularios.empty()) throw std::runtime_error("the job printed nothing");
  return r.formularios.front().imagem;
}

QFont Fonte(int px, bool negrito = false) {
  QFont f("DejaVu Sans");
  f.setPixelSize(px);
  f.setBold(negrito);
  return f;
}

struct Figura {
  const char* arquivo;
  int tela, formato;  // whose layouts are drawn
  const char* legenda;
};

// `perfil` -1: both profiles, one band each; 0 or 1: that profile alone, in a band twice as tall.
QImage Desenhar(const Figura& f, int soPerfil = -1) {
  const labels::Formato& formato = *labels::FormatoDaTela(f.tela, f.formato);
  QImage img(kLado, kLado, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.setPen(kTinta);
  p.setFont(Fonte(18, true));
  p.drawText(QRect(0, 8, kLado, 26), Qt::AlignCenter, QString::fromUtf8(formato.nome.data()).trimmed());
  p.setFont(Fonte(12));
  p.drawText(QRect(0, 34, kLado, 18), Qt::AlignCenter, QString::fromUtf8(f.legenda));

  // The two profiles in equal bands, each row scaled to fit its band.
  const char* perfis[] = {"Argox OS-214 Plus", "Elgin L42"};
  const int topo = 62, banda = soPerfil < 0 ? 180 : 360, margem = 20;
  for (int perfil = 0; perfil < 2; ++perfil) {
    if (soPerfil >= 0 && perfil != soPerfil) continue;
    const int y = topo + (soPerfil < 0 ? perfil : 0) * banda;
    p.setPen(kTinta);
    p.setFont(Fonte(12, true));
    p.drawText(QRect(margem, y, kLado - 2 * margem, 18), Qt::AlignLeft | Qt::AlignVCenter, perfis[perfil]);
    const QImage linha = Carreira(perfil, f.tela, f.formato);
    const QSize cabe = linha.size().scaled(kLado - 2 * margem, banda - 30, Qt::KeepAspectRatio);
    const QRect alvo(QPoint((kLado - cabe.width()) / 2, y + 22), cabe);
    p.drawImage(alvo, linha);
    p.setPen(QColor(0x99, 0x99, 0x99));
    p.drawRect(alvo.adjusted(0, 0, -1, -1));
  }

  p.setPen(kTinta);
  p.setFont(Fonte(12));
  const QString rodape =
      formato.colunas == 1
          ? QString::fromUtf8("1 etiqueta por impressão")
          : QString::fromUtf8("%1 colunas por carreira · a impressão pode começar na %2 etiqueta")
                .arg(formato.colunas)
                .arg(QString::fromUtf8(formato.colunas == 3 ? "1ª, 2ª ou 3ª" : "1ª ou 2ª"));
  p.drawText(QRect(0, kLado - 64, kLado, 18), Qt::AlignCenter, rodape);
  if (!formato.gondola)
    p.drawText(QRect(0, kLado - 44, kLado, 18), Qt::AlignCenter,
               QString::fromUtf8("%1 x %2 mm por etiqueta").arg(formato.largura).arg(formato.altura));
  p.setFont(Fonte(11));
  p.drawText(QRect(0, kLado - 24, kLado, 18), Qt::AlignCenter,
             QString::fromUtf8("Desenhado a partir dos comandos enviados à impressora"));
  return img;
}

}  // namespace

int main(int argc, char** argv) {
  render::PrepararFontesDoPrograma();
  QGuiApplication aplicacao(argc, argv);
  render::CarregarFontesDoPrograma();
  if (argc < 2) {
    std::fprintf(stderr, "usage: etq-figuras <folder>\n");
    return 2;
  }
  const QString pasta = QString::fromLocal8Bit(argv[1]);
  if (!QDir().mkpath(pasta)) {
    std::fprintf(stderr, "cannot create %s\n", argv[1]);
    return 1;
  }
  // The file of each format is the preview's (U_EtqVisualizacao); the labels drawn are those of
  // the screen the format serves first.
  const Figura figuras[] = {
      {"Etiquetas 01.jpg", labels::telaProdutos, 2, "Produtos e texto livre"},
      {"Etiquetas 02.jpg", labels::telaClientes, 0, "Clientes e texto livre"},
      {"Etiquetas 03.jpg", labels::telaProdutos, 0, "Produtos e texto livre"},
      {"Etiquetas 04.jpg", labels::telaClientes, 1, "Produtos, clientes e texto livre"},
      {"Etiquetas 05.jpg", labels::telaProdutos, 3, "Com código ou com referência do produto"},
  };
  try {
    for (const auto& f : figuras) {
      const QString arquivo = pasta + "/" + f.arquivo;
      if (!Desenhar(f).save(arquivo, "JPG", 92)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(arquivo));
        return 1;
      }
    }
    // Each format of each screen for each printer alone: what "Visualizar" shows for the
    // choices on screen (labels::NomeFiguraFormato names the file).
    for (const int tela : {labels::telaProdutos, labels::telaClientes, labels::telaTexto})
      for (int formato = 0; formato < static_cast<int>(labels::FormatosDaTela(tela).size()); ++formato)
        for (int perfil = 0; perfil < 2; ++perfil) {
          const char* legendas[] = {"Produtos", "Clientes", "Texto livre"};
          const Figura f{"", tela, formato, legendas[tela]};
          const QString arquivo = pasta + "/" + QString::fromStdString(labels::NomeFiguraFormato(perfil, tela, formato));
          if (!Desenhar(f, perfil).save(arquivo, "JPG", 92)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(arquivo));
            return 1;
          }
        }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "etq-figuras: %s\n", e.what());
    return 1;
  }
  return 0;
}
