#include <cstdio>
#include <cstring>
#include <filesystem>

#include <QIcon>
#include <QPixmap>

#include "app/Aplicacao.h"
#include "app/CaixasDeMensagem.h"
#include "app/EncerramentoPorSinal.h"
#include "app/Marca.h"
#include "app/U_MorvekEtiquetas.h"
#include "render/FontesDoPrograma.h"
#include "settings/Instalacao.h"
#include "settings/Locais.h"

int main(int argc, char** argv) {
  // Answered before anything needs a display.
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("morvek-etiquetas %s\n", settings::kVersao);
    return 0;
  }
  // Before the toolkit or the database client starts a thread.
  app::EncerramentoPorSinal::Preparar();
  app::AvisosCaixa avisos;
  render::PrepararFontesDoPrograma();
  app::AplicacaoQt aplicacao(argc, argv, avisos);
  render::CarregarFontesDoPrograma();
  QGuiApplication::setDesktopFileName("morvek-etiquetas");
  QApplication::setWindowIcon(QIcon(QPixmap::fromImage(app::Icone(64))));
  // The folder and the variables through the system's wide calls, as the command line reads
  // them: an accented install folder or user name stays what it is.
  const settings::Locais locais = settings::LocaisDoProcesso();
  settings::PrepararTravasFirebird(locais);
  app::InicioInterrompivel inicio;
  app::Aplicacao programa(avisos, locais);
  programa.Iniciar();
  if (app::InicioInterrompivel::Interrompido()) {
    inicio.Encerrado();
    return 0;
  }
  programa.Janela().show();
  app::EncerramentoPorSinal encerramento(programa.Janela());
  return aplicacao.exec();
}
