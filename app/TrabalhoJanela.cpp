/*
 * Copies the window's inputs, holds back source refreshes and runs the label job on a thread of
 * its own. The job's constructor builds the fixed inputs and the wrapped sources first, then the
 * history recorder and the job, and starts the thread last. Rodar runs the job and then records
 * the history, so the write happens before `aoTerminar` hands control to the window's thread. That
 * thread then waits with Aguardar, reads the summary, the error and the walked source, and only
 * then calls `Fontes().Reabrir()` to run the refresh the job asked for.
 */
#include "TrabalhoJanela.h"

#include <chrono>
#include <exception>

namespace app {

// ---- inputs ----

EntradasFixas::EntradasFixas(const labels::EntradasTrabalho& j, settings::Configuracao configuracao,
                             etq::TMvkETQ& etq)
    : impressora_(j.IndiceImpressora()), tela_(j.IndiceTela()), filtro_(j.IndiceFiltro()),
      etq_(j.IndiceEtq()), campos_(j.IndiceCampos()), ignorar_(j.IndiceIgnorar()),
      continuar_(j.ContinuarCarreira()), retomar_(j.Retomar()), copias_(j.TextoCopias()), avanco_(j.TextoAvanco()),
      configuracao_(std::move(configuracao)), componente_(etq) {
  // The five free-text lines are numbered 1 to 5 and stored at indexes 0 to 4.
  for (int i = 0; i < 5; ++i) linhas_[i] = j.TextoCampo(i + 1);
}

std::string EntradasFixas::TextoCampo(int linha) const {
  return linha >= 1 && linha <= 5 ? linhas_[linha - 1] : std::string();
}

// ---- sources ----

class FontesAdiadas::Fonte_ final : public labels::FonteRepassada {
public:
  using FonteRepassada::FonteRepassada;
  // Each overload only stores the call, so a later request replaces an earlier one and only the
  // last is run.
  void Reabrir() override {
    reabrir_ = [this] { Repassada().Reabrir(); };
  }
  void Reabrir(std::int32_t p) override {
    reabrir_ = [this, p] { Repassada().Reabrir(p); };
  }
  void Reabrir(const std::string& p) override {
    reabrir_ = [this, p] { Repassada().Reabrir(p); };
  }
  // The call is moved out and cleared before it runs, so it runs at most once, even when it
  // throws.
  void ReabrirAgora() {
    if (!reabrir_) return;
    auto r = std::move(reabrir_);
    reabrir_ = nullptr;
    r();
  }

private:
  std::function<void()> reabrir_;
};

FontesAdiadas::FontesAdiadas(labels::ProvedorFontes& fontes)
    : fontes_(fontes), codigo_(fontes.FiltroCodigo()), nota_(fontes.FiltroNota()) {
  // Every source is looked up here, on the window's thread; the job only walks them.
  for (const auto id : {labels::IdFonte::ProdCod, labels::IdFonte::ProdNota,
                        labels::IdFonte::GridProdAll, labels::IdFonte::ClienteCod,
                        labels::IdFonte::GridClienteDtCad, labels::IdFonte::GridClienteDiaMes,
                        labels::IdFonte::GridClienteAll})
    adiadas_[id] = std::make_unique<Fonte_>(fontes_.Fonte(id));
}

FontesAdiadas::~FontesAdiadas() = default;

// Records the last source asked for; `at` throws `std::out_of_range` for an id not looked up in
// the constructor.
labels::FonteRegistros& FontesAdiadas::Fonte(labels::IdFonte id) {
  percorrida_ = id;
  return *adiadas_.at(id);
}

// Runs in map order; an exception from one source stops the ones after it and reaches the caller.
void FontesAdiadas::Reabrir() {
  for (auto& [id, f] : adiadas_) f->ReabrirAgora();
}

// ---- the job ----

ExecucaoTrabalho::ExecucaoTrabalho(const labels::EntradasTrabalho& janela,
                                   const settings::Configuracao& configuracao,
                                   labels::ProvedorFontes& fontes, etq::TMvkETQ& etq,
                                   std::function<void(const labels::ResumoTrabalho&)> aoImprimir,
                                   std::function<void()> aoTerminar,
                                   std::unique_ptr<data::ConexaoFirebird> historico,
                                   data::DadosTrabalho dados)
    : entradas_(janela, configuracao, etq),
      fontes_(fontes),
      etq_(etq),
      pausa_(configuracao.pausa),
      aoImprimir_(std::move(aoImprimir)),
      aoTerminar_(std::move(aoTerminar)),
      gravador_(historico ? std::make_unique<data::GravadorHistorico>(std::move(historico), std::move(dados),
                                                                       static_cast<labels::AcompanhamentoTrabalho*>(this))
                          : nullptr),
      trabalho_(entradas_, fontes_, etq_, [this](int) { Pausar(pausa_); },
                gravador_ ? static_cast<labels::AcompanhamentoTrabalho*>(gravador_.get()) : this) {
  // Started after every member is built, since the thread uses all of them.
  thread_ = std::thread([this] { Rodar(); });
}

// Cancelling first lets a pause or a port wait end early, so the join does not wait out the whole
// job.
ExecucaoTrabalho::~ExecucaoTrabalho() {
  Cancelar();
  Aguardar();
}

void ExecucaoTrabalho::Aguardar() {
  if (thread_.joinable()) thread_.join();
}

// Nothing may escape the thread: any exception becomes `erro_`.
void ExecucaoTrabalho::Rodar() noexcept {
  // A port waiting for the printer gives up at once when the clerk cancels.
  etq_.SetCancelamento(&cancelamento_);
  try {
    trabalho_.bEtqCarreirasClick();
  } catch (const std::exception& e) {
    erro_ = e.what();
  } catch (...) {
    erro_ = "Erro desconhecido";
  }
  // Cleared before this object can go away, so the component keeps no pointer to `cancelamento_`.
  etq_.SetCancelamento(nullptr);
  resumo_ = trabalho_.Resumo();
  // Written before the window reads the sources again: a list of changed prices read then
  // must not show what this job just printed.
  if (gravador_) {
    try {
      // With no error the job is Concluido; with an error after a cancel request it is Cancelado;
      // any other error gives Falhou.
      falhaHistorico_ = gravador_->Terminar(erro_.empty()                ? data::SituacaoTrabalho::Concluido
                                            : cancelamento_.Pedido() ? data::SituacaoTrabalho::Cancelado
                                                                     : data::SituacaoTrabalho::Falhou);
    } catch (const std::exception& e) {
      falhaHistorico_ = e.what();
    }
  }
  try {
    if (aoTerminar_) aoTerminar_();
  } catch (...) {
    // Only a hand-over to the window's thread: nothing to do if even that fails.
  }
}

// Runs on the job's thread.
void ExecucaoTrabalho::CarreiraImpressa(const labels::ResumoTrabalho& ateAgora) {
  if (aoImprimir_) aoImprimir_(ateAgora);
}

// A pause of 50 ms sleeps 20, 20 and 10 ms. A pause of zero returns at once, as does a cancel that
// was already requested.
void ExecucaoTrabalho::Pausar(int milissegundos) const {
  // In short steps, so that "Cancelar" does not wait for the end of the pause.
  using namespace std::chrono;
  const auto fim = steady_clock::now() + milliseconds(milissegundos);
  while (!cancelamento_.Pedido()) {
    const auto agora = steady_clock::now();
    if (agora >= fim) return;
    std::this_thread::sleep_for(std::min<steady_clock::duration>(fim - agora, milliseconds(20)));
  }
}

}  // namespace app
