#include "CaixasDeMensagem.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextEdit>

#include <cstdio>

#include "data/Sinais.h"

namespace app {

namespace {
// Short: a narrow box's title bar shows it whole, where the window's caption would be cut.
QString Titulo() { return QStringLiteral("Etiquetas"); }
QString Texto(const std::string& s) { return QString::fromStdString(s); }

// Once a request to stop came (SIGTERM, SIGINT, a logout), no box waits for an answer that will
// not come: its text goes to stderr, and a question is answered no.
bool Parando(const std::string& texto) {
  if (data::SinaisDeParada::Ultimo() == 0) return false;
  std::fprintf(stderr, "morvek-etiquetas: %s\n", texto.c_str());
  return true;
}
}  // namespace

std::unique_ptr<QMessageBox> CaixaDeErro(const std::string& texto, QWidget* pai) {
  const std::size_t fim = texto.find('\n');
  auto caixa = std::make_unique<QMessageBox>(QMessageBox::Critical, Titulo(), Texto(texto.substr(0, fim)),
                                             QMessageBox::Ok, pai);
  // "OK" reads the same in Portuguese; the details button is Qt's, named here in Portuguese.
  if (fim == std::string::npos) return caixa;
  caixa->setDetailedText(Texto(texto.substr(fim + 1)));
  for (QAbstractButton* b : caixa->buttons()) {
    if (caixa->buttonRole(b) != QMessageBox::ActionRole) continue;
    // As wide as its longer name, so that neither is cut.
    // (the button's own size hint knows only Qt's names).
    QStyleOptionButton opcao;
    opcao.initFrom(b);
    opcao.text = QStringLiteral("Ocultar detalhes");
    const QSize texto(b->fontMetrics().horizontalAdvance(opcao.text), b->fontMetrics().height());
    b->setMinimumWidth(b->style()->sizeFromContents(QStyle::CT_PushButton, &opcao, texto, b).width() + 8);
    b->setText(QStringLiteral("&Detalhes"));
    // The box names the button again on each click, after this handler: the name waits a turn.
    QObject::connect(b, &QAbstractButton::clicked, b, [b, caixa = caixa.get()] {
      QMetaObject::invokeMethod(
          b,
          [b, caixa] {
            const auto* detalhes = caixa->findChild<QTextEdit*>();
            b->setText(detalhes && detalhes->isVisible() ? QStringLiteral("Ocultar &detalhes")
                                                         : QStringLiteral("&Detalhes"));
          },
          Qt::QueuedConnection);
    });
  }
  return caixa;
}

void AvisosCaixa::Erro(const std::string& texto) {
  if (Parando(texto)) return;
  CaixaDeErro(texto, QApplication::activeWindow())->exec();
}

void AvisosCaixa::Mensagem(const std::string& texto) {
  if (Parando(texto)) return;
  QMessageBox::information(QApplication::activeWindow(), Titulo(), Texto(texto), QMessageBox::Ok);
}

bool AvisosCaixa::Confirmar(const std::string& texto) {
  if (Parando(texto)) return false;
  // The buttons are named here, with S and N as their keys: Qt's own texts are English unless a
  // translation is installed.
  QMessageBox caixa(QMessageBox::Question, Titulo(), Texto(texto), QMessageBox::NoButton,
                    QApplication::activeWindow());
  QPushButton* sim = caixa.addButton(QStringLiteral("&Sim"), QMessageBox::YesRole);
  QPushButton* nao = caixa.addButton(QString::fromUtf8("&Não"), QMessageBox::NoRole);
  caixa.setDefaultButton(nao);
  caixa.setEscapeButton(nao);
  caixa.exec();
  return caixa.clickedButton() == sim;
}

Resposta AvisosCaixa::SimNaoCancelar(const std::string& texto) {
  if (Parando(texto)) return Resposta::Cancelar;
  QMessageBox caixa(QMessageBox::Question, Titulo(), Texto(texto), QMessageBox::NoButton,
                    QApplication::activeWindow());
  QPushButton* sim = caixa.addButton(QStringLiteral("&Sim"), QMessageBox::YesRole);
  QPushButton* nao = caixa.addButton(QString::fromUtf8("&Não"), QMessageBox::NoRole);
  QPushButton* cancelar = caixa.addButton(QStringLiteral("&Cancelar"), QMessageBox::RejectRole);
  // Enter and Esc both leave things as they are: only a chosen button acts.
  caixa.setDefaultButton(cancelar);
  caixa.setEscapeButton(cancelar);
  caixa.exec();
  if (caixa.clickedButton() == sim) return Resposta::Sim;
  if (caixa.clickedButton() == nao) return Resposta::Nao;
  return Resposta::Cancelar;
}

}  // namespace app
