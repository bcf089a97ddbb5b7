#include "Avisos.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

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

// "OK" is the one standard button these boxes show, and it reads the same in Portuguese.
void AvisosCaixa::Erro(const std::string& texto) {
  if (Parando(texto)) return;
  QMessageBox::critical(QApplication::activeWindow(), Titulo(), Texto(texto));
}

void AvisosCaixa::Mensagem(const std::string& texto) {
  if (Parando(texto)) return;
  QMessageBox::information(QApplication::activeWindow(), Titulo(), Texto(texto), QMessageBox::Ok);
}

bool AvisosCaixa::Confirmar(const std::string& texto) {
  if (Parando(texto)) return false;
  // The buttons are named here: Qt's own texts are English unless a translation is installed.
  QMessageBox caixa(QMessageBox::Question, Titulo(), Texto(texto), QMessageBox::NoButton,
                    QApplication::activeWindow());
  QPushButton* sim = caixa.addButton(QStringLiteral("Sim"), QMessageBox::YesRole);
  QPushButton* nao = caixa.addButton(QString::fromUtf8("Não"), QMessageBox::NoRole);
  caixa.setDefaultButton(nao);
  caixa.setEscapeButton(nao);
  caixa.exec();
  return caixa.clickedButton() == sim;
}

Resposta AvisosCaixa::SimNaoCancelar(const std::string& texto) {
  if (Parando(texto)) return Resposta::Cancelar;
  QMessageBox caixa(QMessageBox::Question, Titulo(), Texto(texto), QMessageBox::NoButton,
                    QApplication::activeWindow());
  QPushButton* sim = caixa.addButton(QStringLiteral("Sim"), QMessageBox::YesRole);
  QPushButton* nao = caixa.addButton(QString::fromUtf8("Não"), QMessageBox::NoRole);
  QPushButton* cancelar = caixa.addButton(QStringLiteral("Cancelar"), QMessageBox::RejectRole);
  // Enter and Esc both leave things as they are: only a chosen button acts.
  caixa.setDefaultButton(cancelar);
  caixa.setEscapeButton(cancelar);
  caixa.exec();
  if (caixa.clickedButton() == sim) return Resposta::Sim;
  if (caixa.clickedButton() == nao) return Resposta::Nao;
  return Resposta::Cancelar;
}

}  // namespace app
