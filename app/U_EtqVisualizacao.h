#pragma once
// TF_EtqVisualizacao: a small window that stays on top and shows a picture of a label format.

#include <QWidget>

#include <filesystem>
#include <optional>
#include <string>

class QLabel;

namespace app {

// The picture of a format, by the selector's exact text (leading blank, case and accents count):
// the path to append to the executable's folder, or nothing for a text that names no format.
std::optional<std::string> ArquivoDoFormato(const std::string& textoFormato);

class TF_EtqVisualizacao final : public QWidget {
  Q_OBJECT

public:
  explicit TF_EtqVisualizacao(QWidget* dono);

  // Empties the picture and loads a file. Throws "Cannot open file "<path>". <reason>" for a
  // file that cannot be opened, or the decoder's error for one that is no picture.
  void Carregar(const std::filesystem::path& arquivo);
  // Shows the window, not modal, centred on the screen.
  void Mostrar();

  QLabel* Image1;
};

}  // namespace app
