#pragma once
// The settings tab (TabConfig): printer port, model, resolution, advance, temperature, memory
// clearing and the pause between rows, bound to the settings struct and saved to the settings
// file.

#include <QWidget>

#include <filesystem>
#include <string>
#include <vector>

#include "Controles.h"

#include "settings/Configuracao.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace app {

class CaixasDeMensagem;

class AbaConfiguracao final : public QWidget {
  Q_OBJECT

public:
  AbaConfiguracao(CaixasDeMensagem& avisos, std::filesystem::path arquivo, QWidget* pai);

  const std::filesystem::path& Arquivo() const { return arquivo_; }

  // The fields as they stand (saved or not), and the other way round.
  settings::Configuracao DaTela() const;
  void ParaTela(const settings::Configuracao& c);

  // Moves the group to the middle of a tab `dx` × `dy` pixels larger than its first size.
  void Esticar(int dx, int dy);

  // Refills the port list with the ports this computer has: its parallel and serial ports (a
  // greyed line says when it has none; `raiz` stands for "/" in tests), the USB printers found
  // in `pastaUsb` ("USB1" for lp0), the print queues, then "Digite a porta". The text in the
  // field stays.
  void ListarPortas(const std::filesystem::path& pastaUsb, const std::filesystem::path& raiz = "/");

  // The fields differ from what was last read or saved.
  bool Alterada() const;
  // Why saving the fields would be refused: what would make every print fail, the field named.
  // Empty when they may be saved.
  std::string Recusa() const;
  // Saves and reads back; a refusal is shown in the error box instead, and false returned.
  bool Salvar();

  void LerConfiguracao();
  void GravarConfiguracao();
  void btnSalvarConfigClick();

  QGroupBox* GBoxConfig;
  QLabel* Label2; QComboBox* cbPorta;
  QLabel* Label25; QComboBox* cbxImpressora;
  QLabel* Label4; QLineEdit* eAvanco;
  QLabel* lblAvancoFaixa;  // unit and range, under the field
  QLabel* Label6; QComboBox* cbDPI;
  QLabel* Label7; QLineEdit* eTemperatura;
  QLabel* lblTemperaturaFaixa;
  QCheckBox* ckMemoria;
  QLabel* lblPausa; QSpinBox* ePausa;
  QCheckBox* ckContinuar;
  QPushButton* btnSalvarConfig;

protected:
  void paintEvent(QPaintEvent* evento) override;

private:
  CaixasDeMensagem& avisos_;
  std::filesystem::path arquivo_;
  std::string nomeImagem_;  // the hidden tab's image name: only passes through the file
  int tempoLimitePorta_ = settings::kTempoLimitePortaPadrao;  // set in the file by hand
  int limiteConfirmacao_ = settings::kLimiteConfirmacaoPadrao;  // kept in the file only
  settings::Configuracao salva_;  // as last read or saved
  Esticamento esticamento_;
};

inline constexpr const char* kPastaUsb = "/dev/usb";
inline constexpr const char* kSemPortasLocais = "(nenhuma porta serial ou paralela neste computador)";

// The USB printer ports of the devices lp<n> in `pasta`, as "USB<n+1>", in order.
std::vector<std::string> PortasUsb(const std::filesystem::path& pasta);

}  // namespace app
