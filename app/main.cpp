#include <QApplication>

#include "app/Avisos.h"
#include "app/U_MorvekEtiquetas.h"
#include "settings/Configuracao.h"

int main(int argc, char** argv) {
  QApplication aplicacao(argc, argv);
  app::AvisosCaixa avisos;
  const std::filesystem::path exe = QCoreApplication::applicationFilePath().toStdString();
  app::TF_MorvekEtiquetas janela(avisos, nullptr,
                                 {exe.parent_path(), settings::CaminhoConfiguracao(exe)});
  app::Executar(avisos, [&] { janela.FormCreate(); });
  janela.show();
  return aplicacao.exec();
}
