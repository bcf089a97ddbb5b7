#pragma once
// The settings tab (TabConfig): printer port, model, resolution, advance, temperature, memory
// clearing and the pause between rows, bound to the settings struct and saved to the settings
// file.

#include <QWidget>

#include <filesystem>

#include "settings/Configuracao.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace app {

class Avisos;

class AbaConfiguracao final : public QWidget {
  Q_OBJECT

public:
  AbaConfiguracao(Avisos& avisos, std::filesystem::path arquivo, QWidget* pai);

  const std::filesystem::path& Arquivo() const { return arquivo_; }

  // The fields as they stand (saved or not), and the other way round.
  settings::Configuracao DaTela() const;
  void ParaTela(const settings::Configuracao& c);

  void LerConfiguracao();
  void GravarConfiguracao();
  void btnSalvarConfigClick();

  QGroupBox* GBoxConfig;
  QLabel* Label2; QComboBox* cbPorta;
  QLabel* Label25; QComboBox* cbxImpressora;
  QLabel* Label4; QLineEdit* eAvanco;
  QLabel* Label6; QComboBox* cbDPI;
  QLabel* Label7; QLineEdit* eTemperatura;
  QCheckBox* ckMemoria;
  QLabel* lblPausa; QSpinBox* ePausa;
  QCheckBox* ckContinuar;
  QPushButton* btnSalvarConfig;

protected:
  void paintEvent(QPaintEvent* evento) override;

private:
  Avisos& avisos_;
  std::filesystem::path arquivo_;
  std::string nomeImagem_;  // the hidden tab's image name: only passes through the file
  int tempoLimitePorta_ = settings::kTempoLimitePortaPadrao;  // set in the file by hand
  int limiteConfirmacao_ = settings::kLimiteConfirmacaoPadrao;  // kept in the file only
};

}  // namespace app
