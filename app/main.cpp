#include <filesystem>

#include "app/Aplicacao.h"
#include "app/Avisos.h"
#include "app/U_MorvekEtiquetas.h"
#include "settings/Configuracao.h"

int main(int argc, char** argv) {
  app::AvisosCaixa avisos;
  app::AplicacaoQt aplicacao(argc, argv, avisos);
  const std::filesystem::path exe = QCoreApplication::applicationFilePath().toStdString();
  app::Aplicacao programa(avisos, exe.parent_path(), settings::CaminhoConfiguracao(exe));
  programa.Iniciar();
  programa.Janela().show();
  return aplicacao.exec();
}
