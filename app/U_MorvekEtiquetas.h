#pragma once
// TF_MorvekEtiquetas: the main window. It hosts the printing and settings tabs, owns the label
// printer component, runs the print job over the record sources and reads as its inputs.

#include <QMargins>
#include <QPointer>
#include <QWidget>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "etq/MvkETQ.h"
#include "labels/FonteRegistros.h"
#include "labels/Previsao.h"
#include "settings/Configuracao.h"

class QLabel;
class QPushButton;
class QScrollArea;
class QTabWidget;

namespace app {

class AbaConfiguracao;
class AbaImpressao;
class CaixasDeMensagem;
class DadosJanela;
class ExecucaoTrabalho;
class LinhaContagem;
class PainelTrabalho;
class TF_EtqVisualizacao;

// Where the window finds its files: the preview pictures under `pasta` + "/Recursos", the
// settings file and the print log, with the log the records go to should that one turn out not
// to be the user's own (empty: none).
struct Ambiente {
  std::filesystem::path pasta;
  std::filesystem::path arquivoConfiguracao;
  std::filesystem::path arquivoLog = "etq.txt";
  std::filesystem::path arquivoLogReserva{};
  // Where the print history's own file is made when the connection file names no shared one;
  // empty: jobs are not recorded.
  std::filesystem::path pastaHistorico{};
};

class TF_MorvekEtiquetas final : public QWidget, public labels::EntradasTrabalho {
  Q_OBJECT

public:
  TF_MorvekEtiquetas(CaixasDeMensagem& avisos, DadosJanela* dados, Ambiente ambiente);
  ~TF_MorvekEtiquetas() override;

  // Reads the settings and resets every selector, then brings back the last job's choices;
  // `lerRegistros` false (the database failed at start-up) leaves the reading to the clerk.
  // Throws, and the caller shows the error.
  void FormCreate(bool lerRegistros = true);
  // Why the grid is empty: the error of the last reading, its first line, kept under the grid
  // until the next reading.
  void MostrarFalhaDeLeitura(const std::string& erro);

  void Button1Click();
  // Checks what would be printed (nothing: says why; a big job: asks), then starts the job on
  // its own thread and returns; the window shows its progress and, at the end, its summary.
  void bEtqCarreirasClick();
  // "Cancelar": the job stops at the next row boundary.
  void btnCancelarClick();
  // Cancels a running job without asking and closes the window once it stopped; closes at once
  // when no job runs. For a request to end the program from outside (a signal).
  void EncerrarSemPerguntar();
  void btnVisualizarClick();
  // The print job run dry, its rows shown as pictures in a new window.
  void btnPreVisualizarClick();
  // Checks the job before anything is sent (bar codes the printer refuses, elements leaving
  // their label); with warnings, lists them by record and asks "Imprimir assim mesmo?".
  // True when the job may go on.
  bool ConfirmarAvisos();

  // A print job is running.
  bool Ocupado() const { return execucao_ != nullptr; }
  // The line that says what the last job did (or why nothing was printed), in full.
  std::string Resumo() const { return resumo_; }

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
  bool ContinuarCarreira() const override;
  std::optional<labels::Interrupcao> Retomar() const override { return retomada_; }

  // Everything below the title bar; it scrolls when the window is smaller than its first size.
  QScrollArea* Rolagem;
  QLabel* ImgBanner;
  QTabWidget* PageControl1;
  AbaImpressao* TabImpressao;
  AbaConfiguracao* TabConfig;
  QWidget* TabInvisivel;
  QPushButton* bEtqCarreiras;
  etq::TMvkETQ MvkETQ;
  // The preview being opened by btnVisualizarClick, null otherwise.
  TF_EtqVisualizacao* F_EtqVisualizacao = nullptr;
  // Progress and "Cancelar" in the place of "Imprimir" while a job runs, and the summary line.
  PainelTrabalho* PainelImpressao;
  QLabel* lblResumo;

protected:
  void closeEvent(QCloseEvent* evento) override;
  void showEvent(QShowEvent* evento) override;
  bool eventFilter(QObject* alvo, QEvent* evento) override;
  bool event(QEvent* evento) override;

private:
  // The focus on a control that is on screen and takes keys.
  void FocoVisivel();
  labels::Previsao Prever(const settings::Configuracao& configuracao);
  void VerificarEIniciar();
  void IniciarTrabalho(const labels::ResumoTrabalho& previsto, const settings::Configuracao& configuracao);
  void TerminarTrabalho();
  void Congelar(bool congelar);
  void MostrarResumo(const std::string& texto, const char* cor);
  void TeclaEsc();
  // Places the controls for the window's size.
  void Dispor();
  // The first show: the size and place of the last run, within the screen's free area.
  void Posicionar();
  // Leaving the settings tab: unsaved changes are saved or given up, as the clerk says.
  void SairDaConfiguracao();
  // Records ticked in the grid's view, and its rows changed by hand since they were read.
  int Marcados() const;
  int Alteradas() const;
  // Asks before an action that would throw ticks or grid edits away ("sair do programa"); true
  // when there are none or the clerk says Sim.
  bool PodeDescartar(const std::string& acao);
  void MostrarMotivo(const std::string& motivo);
  void ReverMotivo();
  void PrepararImpressoraVirtual(const settings::Configuracao& c);

  CaixasDeMensagem& avisos_;
  DadosJanela* dados_;
  Ambiente ambiente_;
  bool centrada_ = false;
  bool molduraConhecida_ = false;
  QMargins moldura_;  // the window system's frame round the window, when last seen
  std::unique_ptr<ExecucaoTrabalho> execucao_;
  labels::ResumoTrabalho previsto_;
  bool fecharAoTerminar_ = false;
  std::vector<QWidget*> congelados_;
  QPointer<QWidget> focoAntesDoTrabalho_;
  std::string resumo_;
  // The record the last job stopped in, until a change makes "Imprimir" another job.
  std::optional<labels::Interrupcao> retomada_;
  QByteArray corResumo_;
  bool motivoMostrado_ = false;  // the line says why nothing would be printed
  // The line holds what only the last action was about (a failed reading, a search's hint,
  // "Nada impresso"): the next reading clears it.
  bool linhaDaAcao_ = false;
  bool voltandoAConfig_ = false;
  QWidget* conteudo_ = nullptr;
  LinhaContagem* contagem_ = nullptr;
};

// The background of the program's windows: the colour of an inactive caption's gradient.
QColor CorFundo();

}  // namespace app
