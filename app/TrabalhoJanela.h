#pragma once
// The window's print job, run on a thread of its own so that the window keeps answering: it
// shows progress, takes "Cancelar" and paints while the printer works. The thread owns the
// label component and the port for the length of the job; the window's thread keeps every
// database read (the refresh of the source runs there afterwards) and every change of ticks.

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "data/GravadorHistorico.h"
#include "etq/Cancelamento.h"
#include "etq/MvkETQ.h"
#include "labels/FonteRegistros.h"
#include "labels/TrabalhoEtiquetas.h"
#include "settings/Configuracao.h"

namespace app {

// The window's inputs copied when the job starts: the thread never reads a widget.
class EntradasFixas final : public labels::EntradasTrabalho {
public:
  EntradasFixas(const labels::EntradasTrabalho& janela, settings::Configuracao configuracao,
                etq::TMvkETQ& etq);

  int IndiceImpressora() const override { return impressora_; }
  int IndiceTela() const override { return tela_; }
  int IndiceFiltro() const override { return filtro_; }
  int IndiceEtq() const override { return etq_; }
  int IndiceCampos() const override { return campos_; }
  int IndiceIgnorar() const override { return ignorar_; }
  std::string TextoCopias() const override { return copias_; }
  std::string TextoAvanco() const override { return avanco_; }
  std::string TextoCampo(int linha) const override;
  void AtivarImpressora() override { settings::AtivarImpressora(componente_, configuracao_); }
  bool ContinuarCarreira() const override { return continuar_; }
  std::optional<labels::Interrupcao> Retomar() const override { return retomar_; }

private:
  int impressora_, tela_, filtro_, etq_, campos_, ignorar_;
  bool continuar_;
  std::optional<labels::Interrupcao> retomar_;
  std::string copias_, avanco_;
  std::string linhas_[5];
  settings::Configuracao configuracao_;
  etq::TMvkETQ& componente_;
};

// The record sources as the thread sees them: walked in memory, with their refresh held back
// until the window's thread runs it.
class FontesAdiadas final : public labels::ProvedorFontes {
public:
  explicit FontesAdiadas(labels::ProvedorFontes& fontes);
  ~FontesAdiadas() override;

  labels::FonteRegistros& Fonte(labels::IdFonte id) override;
  std::int32_t FiltroCodigo() const override { return codigo_; }
  std::string FiltroNota() const override { return nota_; }

  // The source the job walked, if any.
  std::optional<labels::IdFonte> Percorrida() const { return percorrida_; }
  // Runs the refreshes the job asked for (window's thread, after the job).
  void Reabrir();

private:
  class Fonte_;
  labels::ProvedorFontes& fontes_;
  std::int32_t codigo_;
  std::string nota_;
  std::map<labels::IdFonte, std::unique_ptr<Fonte_>> adiadas_;
  std::optional<labels::IdFonte> percorrida_;
};

class ExecucaoTrabalho final : private labels::AcompanhamentoTrabalho {
public:
  // `aoImprimir` after every row that reached the port and `aoTerminar` once at the end, both
  // on the job's thread: they only hand over to the window's thread. With `historico`, every row
  // that reaches the port is recorded there as `dados`' job.
  ExecucaoTrabalho(const labels::EntradasTrabalho& janela, const settings::Configuracao& configuracao,
                   labels::ProvedorFontes& fontes, etq::TMvkETQ& etq,
                   std::function<void(const labels::ResumoTrabalho&)> aoImprimir,
                   std::function<void()> aoTerminar,
                   std::unique_ptr<data::ConexaoFirebird> historico = nullptr,
                   data::DadosTrabalho dados = {});
  // Asks the job to stop and waits for it.
  ~ExecucaoTrabalho() override;
  ExecucaoTrabalho(const ExecucaoTrabalho&) = delete;
  ExecucaoTrabalho& operator=(const ExecucaoTrabalho&) = delete;

  // Stops the job at the next row boundary, or abandons a row the printer does not take.
  void Cancelar() noexcept { cancelamento_.Pedir(); }
  bool CancelamentoPedido() const noexcept { return cancelamento_.Pedido(); }

  // Waits for the thread; what follows is read after it.
  void Aguardar();
  const labels::ResumoTrabalho& Resumo() const { return resumo_; }
  const std::string& Erro() const { return erro_; }  // empty when the job ran to its end
  // Why the print history did not get this job; empty when it did (or there is none).
  const std::string& FalhaHistorico() const { return falhaHistorico_; }
  // Positions (in the walk) of the ticked records whose labels all reached the port.
  const std::vector<int>& Concluidos() const { return concluidos_; }
  const FontesAdiadas& Fontes() const { return fontes_; }
  FontesAdiadas& Fontes() { return fontes_; }

private:
  bool Cancelado() const override { return cancelamento_.Pedido(); }
  void CarreiraImpressa(const labels::ResumoTrabalho& ateAgora) override;
  void RegistroConcluido(int posicao) override { concluidos_.push_back(posicao); }
  void Pausar(int milissegundos) const;
  void Rodar() noexcept;

  EntradasFixas entradas_;
  FontesAdiadas fontes_;
  etq::TMvkETQ& etq_;
  int pausa_;
  std::function<void(const labels::ResumoTrabalho&)> aoImprimir_;
  std::function<void()> aoTerminar_;
  etq::Cancelamento cancelamento_;
  // Before the job, which follows through it.
  std::unique_ptr<data::GravadorHistorico> gravador_;
  labels::TrabalhoEtiquetas trabalho_;
  labels::ResumoTrabalho resumo_;
  std::string erro_;
  std::string falhaHistorico_;
  std::vector<int> concluidos_;
  std::thread thread_;
};

}  // namespace app
