#include "Avisos.h"

#include <QApplication>
#include <QMessageBox>

namespace app {

namespace {
// The window's caption, not the program file's name.
QString Titulo() { return QStringLiteral("Morvek - Etiquetas"); }
QString Texto(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

void AvisosCaixa::Erro(const std::string& texto) {
  QMessageBox::critical(QApplication::activeWindow(), Titulo(), Texto(texto));
}

void AvisosCaixa::Mensagem(const std::string& texto) {
  QMessageBox::information(QApplication::activeWindow(), Titulo(), Texto(texto), QMessageBox::Ok);
}

bool AvisosCaixa::Confirmar(const std::string& texto) {
  return QMessageBox::question(QApplication::activeWindow(), Titulo(), Texto(texto),
                               QMessageBox::Yes | QMessageBox::No,
                               QMessageBox::No) == QMessageBox::Yes;
}

}  // namespace app
