// Draws the menu icon into an icon theme folder, one PNG per size:
//   etq-icone <folder>   ->  <folder>/hicolor/<n>x<n>/apps/morvek-etiquetas.png
#include <QDir>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>

#include "app/Marca.h"

int main(int argc, char** argv) {
  QGuiApplication aplicacao(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "uso: etq-icone PASTA\n");
    return 1;
  }
  for (const int lado : {16, 24, 32, 48, 64, 128, 256}) {
    const QString pasta = QString("%1/hicolor/%2x%2/apps").arg(argv[1]).arg(lado);
    const QString arquivo = pasta + "/morvek-etiquetas.png";
    if (!QDir().mkpath(pasta) || !app::Icone(lado).save(arquivo)) {
      std::fprintf(stderr, "etq-icone: não foi possível gravar %s\n", qPrintable(arquivo));
      return 1;
    }
  }
  return 0;
}
