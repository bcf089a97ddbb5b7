#pragma once
// TF_MorvekEtiquetas: the main window. It hosts the printing and settings tabs, owns the label
// printer component, runs the print job over the record sources and reads as its inputs.

#include <QWidget>

#include <filesystem>

#include "etq/MvkETQ.h"
#include "labels/FonteRegistros.h"

class QLabel;
class QPushButton;
class QTabWidget;

namespace app {

class AbaConfiguracao;
class AbaImpressao;
class Avisos;
class DadosJanela;
class TF_EtqVisualizacao;

// Where the window finds its files: the preview pictures under `pasta` + "/Recursos", the
// settings file and the print log.
struct Ambiente {
  std::filesystem::path pasta;
  std::filesystem::path arquivoConfiguracao;
  std::filesystem::path arquivoLog = "etq.txt";
};

class TF_MorvekEtiquetas final : public QWidget, public labels::EntradasTrabalho {
  Q_OBJECT

public:
  TF_MorvekEtiquetas(Avisos& avisos, DadosJanela* dados, Ambiente ambiente);
  ~TF_MorvekEtiquetas() override;

  // Reads the settings and resets every selector; throws, and the caller shows the error.
  void FormCreate();

  void Button1Click();
  void bEtqCarreirasClick();
  void btnVisualizarClick();
  // The print job run dry, its rows shown as pictures in a new window.
  void btnPreVisualizarClick();
  // Checks the job before anything is sent (bar codes the printer refuses, elements leaving
  // their label); with warnings, lists them by record and asks "Imprimir assim mesmo?".
  // True when the job may go on.
  bool ConfirmarAvisos();

  // The pause after every printed row: the window keeps painting, takes no input.
  static void PausaVisivel(int milissegundos);
  bool Ocupado() const { return ocupado_; }

  // labels::EntradasTrabalho
  int IndiceImpressora() const override;
  int IndiceTela() const override;
  int IndiceFiltro() const override;
  int IndiceEtq() const override;
  int IndiceCampos() const override;
  int IndiceIgnorar() const override;
  std::string TextoCopias() const override;
  std::string TextoAvanco() const override;
  std::string TextoCampo(int linha) const override;
  void AtivarImpressora() override;

  QLabel* ImgBanner;
  QTabWidget* PageControl1;
  AbaImpressao* TabImpressao;
  AbaConfiguracao* TabConfig;
  QWidget* TabInvisivel;
  QPushButton* bEtqCarreiras;
  etq::TMvkETQ MvkETQ;
  // The preview being opened by btnVisualizarClick, null otherwise.
  TF_EtqVisualizacao* F_EtqVisualizacao = nullptr;

protected:
  void closeEvent(QCloseEvent* evento) override;
  void showEvent(QShowEvent* evento) override;

private:
  Avisos& avisos_;
  DadosJanela* dados_;
  Ambiente ambiente_;
  bool ocupado_ = false;
  bool centrada_ = false;
};

// The background of the program's windows: the colour of an inactive caption's gradient.
QColor CorFundo();

}  // namespace app
