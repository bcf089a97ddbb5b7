/*
 * Follows a print job as an AcompanhamentoTrabalho, forwards every event to an optional next
 * observer, and records the product labels printed into a history, written by a worker thread over
 * its own connection. Labels collect in carreira_ on the job's thread without a lock. At each
 * printed run they are merged and moved under m_ into pendentes_, and enviados_ grows. Laco wakes
 * at each interval, at the end or on a flush request, writes what is pending and advances
 * gravados_ to the runs it covered. Esvaziar blocks until those counts meet, and Terminar ends the
 * worker and reports a failure for product jobs.
 */
#include "GravadorHistorico.h"

#include <chrono>
#include <ctime>

#include "labels/Formatos.h"

namespace data {

namespace {

// Only these sources give labels that are recorded.
bool EhProduto(labels::IdFonte id) {
  return id == labels::IdFonte::ProdCod || id == labels::IdFonte::ProdNota ||
         id == labels::IdFonte::GridProdAll;
}

// A batch waits this long for more rows: few transactions, and little lost if the program dies.
constexpr auto kIntervalo = std::chrono::milliseconds(100);

class FonteQueEspera final : public labels::FonteRepassada {
public:
  FonteQueEspera(labels::FonteRegistros& f, GravadorHistorico& g) : FonteRepassada(f), g_(g) {}
  // Before the wrapped source reads its rows again, every run sent so far is written, so the
  // history is recorded before the data changes.
  void Reabrir() override {
    g_.Esvaziar();
    FonteRepassada::Reabrir();
  }
  void Reabrir(std::int32_t p) override {
    g_.Esvaziar();
    FonteRepassada::Reabrir(p);
  }
  void Reabrir(const std::string& p) override {
    g_.Esvaziar();
    FonteRepassada::Reabrir(p);
  }

private:
  GravadorHistorico& g_;
};

class FontesQueEsperam final : public labels::FontesRepassadas {
public:
  FontesQueEsperam(labels::ProvedorFontes& p, GravadorHistorico& g) : FontesRepassadas(p), g_(g) {}

private:
  // Each source the job asks for comes wrapped.
  std::unique_ptr<labels::FonteRegistros> Embrulhar(labels::FonteRegistros& f) override {
    return std::make_unique<FonteQueEspera>(f, g_);
  }
  GravadorHistorico& g_;
};

}  // namespace

// The user-facing warning, with the reason on its own line.
std::string AvisoSemHistorico(const std::string& motivo) {
  return "Esta impressão não foi registrada no histórico de impressões. As etiquetas saíram "
         "normalmente; os produtos dela vão aparecer em \"Preço alterado\" até serem impressos de "
         "novo.\n" + motivo;
}

GravadorHistorico::GravadorHistorico(std::unique_ptr<ConexaoFirebird> conexao, DadosTrabalho dados,
                                     labels::AcompanhamentoTrabalho* proximo)
    : conexao_(std::move(conexao)), dados_(std::move(dados)), proximo_(proximo) {
  // Starting the thread in the body means the member initializers have run before Laco reads them.
  fio_ = std::thread([this] { Laco(); });
}

GravadorHistorico::~GravadorHistorico() {
  {
    std::lock_guard l(m_);
    // Setting the flag under the lock means the worker's wait predicate cannot miss it.
    fim_ = true;
  }
  cv_.notify_all();
  // After Terminar has joined, the thread is no longer joinable and this is skipped.
  if (fio_.joinable()) fio_.join();
}

labels::ProvedorFontes& GravadorHistorico::Fontes(labels::ProvedorFontes& fontes, bool esperar) {
  // Without waiting, the caller's provider comes back as it is. Otherwise the wrapper is owned
  // here, and the reference lasts until the next call or destruction.
  if (!esperar) return fontes;
  fontes_ = std::make_unique<FontesQueEsperam>(fontes, *this);
  return *fontes_;
}

bool GravadorHistorico::Cancelado() const { return proximo_ != nullptr && proximo_->Cancelado(); }

bool GravadorHistorico::AvisoDosDados(const std::string& aviso, bool impede) {
  // Without a next observer, a warning that would prevent the job stops it, and any other lets it
  // go on.
  return proximo_ != nullptr ? proximo_->AvisoDosDados(aviso, impede) : !impede;
}

void GravadorHistorico::RegistroConcluido(int posicao) {
  ++concluidos_;
  if (proximo_ != nullptr) proximo_->RegistroConcluido(posicao);
}

void GravadorHistorico::EtiquetaColocada(int coluna, int posicao, const labels::FonteRegistros* r,
                                         labels::IdFonte id) {
  if (r != nullptr && EhProduto(id)) {
    // What the label is made of, read now: the record is current only during this call.
    carreira_.push_back({r->AsInteger("COD"), r->AsCurrency("PRECO"), r->AsString("CODIGO_BARRA"),
                         r->AsString("PRODUTO_NOME"), 1});
  }
  if (proximo_ != nullptr) proximo_->EtiquetaColocada(coluna, posicao, r, id);
}

void GravadorHistorico::CarreiraImpressa(const labels::ResumoTrabalho& ateAgora) {
  // Example: 10 labels counted before and 14 now gives 4 for this run.
  const std::int64_t naCarreira = ateAgora.etiquetas - etiquetasVistas_;
  etiquetasVistas_ = ateAgora.etiquetas;
  // One label placed and several out: the printer repeated it (a single label's copies).
  if (carreira_.size() == 1) carreira_.front().copias = std::max<std::int64_t>(naCarreira, 1);
  std::vector<EtiquetaImpressa> juntas;
  // Only adjacent equal labels merge: A, A, B gives A with 2 copies and B with 1.
  for (auto& e : carreira_) {
    if (!juntas.empty() && juntas.back().produto == e.produto && juntas.back().preco == e.preco &&
        juntas.back().codigoBarras == e.codigoBarras && juntas.back().nome == e.nome) {
      juntas.back().copias += e.copias;
      continue;
    }
    juntas.push_back(std::move(e));
  }
  carreira_.clear();
  {
    std::lock_guard l(m_);
    for (auto& e : juntas) pendentes_.push_back(std::move(e));
    // The progress is stored next to the rows, so each batch is written with its state.
    andamento_ = {concluidos_, ateAgora.etiquetas, ateAgora.carreiras, SituacaoTrabalho::EmCurso};
    ++enviados_;
  }
  cv_.notify_all();
  if (proximo_ != nullptr) proximo_->CarreiraImpressa(ateAgora);
}

void GravadorHistorico::Esvaziar() {
  std::unique_lock l(m_);
  const auto alvo = enviados_;
  esvaziar_ = true;
  cv_.notify_all();
  // The target is taken at call time. The wait also ends on any failure, or when the worker is
  // gone, so it never waits for rows that cannot be written.
  cv_.wait(l, [&] { return gravados_ >= alvo || !falha_.empty() || !fio_.joinable(); });
  esvaziar_ = false;
}

std::string GravadorHistorico::Terminar(SituacaoTrabalho situacao) {
  {
    std::lock_guard l(m_);
    andamento_.situacao = situacao;
    // Rows the port took after the last count (none) and the job's own end are one last batch.
    andamento_.registros = concluidos_;
    fim_ = true;
  }
  cv_.notify_all();
  if (fio_.joinable()) fio_.join();
  std::lock_guard l(m_);
  // Only products are compared with their last label: a customer or free-text job the history
  // missed costs nothing worth a word (and a PC without the database client prints free text).
  return dados_.tela == labels::telaProdutos ? falha_ : std::string();
}

void GravadorHistorico::Laco() {
  Historico historico(*conexao_);
  std::int64_t trabalho = 0;
  bool pronto = false;
  // Only the first reason is kept, and pending rows are dropped because they will not be written.
  const auto falhou = [&](const std::string& motivo) {
    std::lock_guard l(m_);
    if (falha_.empty()) falha_ = motivo;
    pendentes_.clear();
    cv_.notify_all();
  };
  try {
    historico.Preparar();
    pronto = true;
  } catch (const std::exception& e) {
    falhou(e.what());
  }
  std::unique_lock l(m_);
  auto ultimo = std::chrono::steady_clock::now();
  for (;;) {
    // The wait ends at the end of the job, on a flush request with unwritten runs, or once the
    // interval has passed.
    cv_.wait_until(l, ultimo + kIntervalo, [&] { return fim_ || (esvaziar_ && gravados_ < enviados_); });
    const bool acabou = fim_;
    // After a failure every run counts as written, so Esvaziar returns; the worker then idles
    // until the end.
    if (!falha_.empty() || !pronto) {
      gravados_ = enviados_;
      cv_.notify_all();
      if (acabou) return;
      cv_.wait(l, [&] { return fim_; });
      return;
    }
    const bool nada = pendentes_.empty() && gravados_ == enviados_;
    // With nothing to write, the timer restarts and the worker waits again.
    if (nada && !acabou) {
      ultimo = std::chrono::steady_clock::now();
      continue;
    }
    // A job that never reached the port leaves no record.
    if (nada && trabalho == 0) return;
    std::vector<EtiquetaImpressa> lote;
    lote.swap(pendentes_);
    const AndamentoTrabalho andamento = andamento_;
    const auto alvo = enviados_;
    // Writing happens without the lock, so the printing thread can keep adding runs meanwhile.
    l.unlock();
    try {
      const std::string agora = MomentoHistorico(std::time(nullptr));
      // The job's record is opened with its first batch, and later batches reuse it.
      if (trabalho == 0) trabalho = historico.AbrirTrabalho(dados_, agora);
      historico.Registrar(trabalho, lote, andamento, agora);
    } catch (const std::exception& e) {
      falhou(e.what());
    }
    l.lock();
    if (falha_.empty()) gravados_ = alvo;
    ultimo = std::chrono::steady_clock::now();
    cv_.notify_all();
    // Rows that arrived during the write send the loop round again, and once fim_ is set the wait
    // returns at once.
    if (acabou && pendentes_.empty()) return;
  }
}

}  // namespace data
