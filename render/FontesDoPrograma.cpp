/*
 * Points Qt at the fonts folder beside the executable, in two steps. The first sets Qt's font
 * folder before the application object exists. The second registers the .ttf files once the
 * application object exists.
 */
#include "render/FontesDoPrograma.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFontDatabase>
#include <QString>

#include <filesystem>
#include <string>
#include <system_error>

#include "platform/Pastas.h"

namespace render {

void PrepararFontesDoPrograma() {
  // A folder the environment already names is kept.
  if (!qEnvironmentVariableIsEmpty("QT_QPA_FONTDIR")) return;
  const std::filesystem::path pasta = platform::PastaDoExecutavel() / "fonts";
  std::error_code erro;
  if (!std::filesystem::is_directory(pasta, erro)) return;
  // The path goes through UTF-8 so that non-ASCII folder names survive the conversion to the local
  // encoding.
  const std::u8string nome = pasta.u8string();
  // Qt reads the variable in the local 8-bit encoding (UTF-8 under the program's manifest).
  qputenv("QT_QPA_FONTDIR",
          QString::fromUtf8(reinterpret_cast<const char*>(nome.data()),
                            static_cast<qsizetype>(nome.size()))
              .toLocal8Bit());
}

void CarregarFontesDoPrograma() {
  const QDir pasta(QCoreApplication::applicationDirPath() + QStringLiteral("/fonts"));
  if (!pasta.exists()) return;
  // Once this family is known, nothing is added.
  if (QFontDatabase::families().contains(QStringLiteral("DejaVu Sans Mono"))) return;
  for (const QString& f : pasta.entryList({QStringLiteral("*.ttf")}, QDir::Files))
    QFontDatabase::addApplicationFont(pasta.filePath(f));
}

}  // namespace render
