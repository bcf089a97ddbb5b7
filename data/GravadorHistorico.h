#pragma once
// Records a print job into the history as its rows reach the port, without ever holding the job
// up: the rows go to a thread of its own that writes them a few at a time, each batch in one
// transaction. A history that cannot be reached costs only the record of this job: the job
// prints on, and the front end tells the clerk once (Terminar's answer).

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "data/Historico.h"
#include "labels/TrabalhoEtiquetas.h"

namespace data {

class GravadorHistorico final : public labels::AcompanhamentoTrabalho {
public:
  // Every call of the job is passed on to `proximo` (the front end's own follower, or null).
  // The connection is the recorder's own from here on: it is used from the recorder's thread.
  GravadorHistorico(std::unique_ptr<ConexaoFirebird> conexao, DadosTrabalho dados,
                    labels::AcompanhamentoTrabalho* proximo = nullptr);
  ~GravadorHistorico() override;
  GravadorHistorico(const GravadorHistorico&) = delete;
  GravadorHistorico& operator=(const GravadorHistorico&) = delete;

  // The job's sources. With `esperar`, each is refreshed only once every row printed so far is
  // recorded: the list of changed prices read after a job must not show what it just printed.
  labels::ProvedorFontes& Fontes(labels::ProvedorFontes& fontes, bool esperar = true);

  // Waits until every row that reached the port is written, or the history failed.
  void Esvaziar();
  // The job ended in `situacao`: the rest is written and the thread ends. "" when the whole
  // job is in the history (or it printed no products); otherwise why it is not, for the clerk.
  std::string Terminar(SituacaoTrabalho situacao);

  // labels::AcompanhamentoTrabalho
  bool Cancelado() const override;
  void CarreiraImpressa(const labels::ResumoTrabalho& ateAgora) override;
  void EtiquetaColocada(int coluna, int posicao, const labels::FonteRegistros* registro,
                        labels::IdFonte id) override;
  bool AvisoDosDados(const std::string& aviso, bool impede) override;
  void RegistroConcluido(int posicao) override;

private:
  void Laco();

  std::unique_ptr<ConexaoFirebird> conexao_;
  DadosTrabalho dados_;
  labels::AcompanhamentoTrabalho* proximo_;
  std::unique_ptr<labels::ProvedorFontes> fontes_;

  // The job's side: the labels of the row being built, and the counts so far.
  std::vector<EtiquetaImpressa> carreira_;
  std::int64_t etiquetasVistas_ = 0;
  int concluidos_ = 0;

  // Shared with the thread.
  std::mutex m_;
  std::condition_variable cv_;
  std::vector<EtiquetaImpressa> pendentes_;
  AndamentoTrabalho andamento_;
  std::uint64_t enviados_ = 0;  // rows handed to the thread
  std::uint64_t gravados_ = 0;  // rows written
  bool esvaziar_ = false;
  bool fim_ = false;
  std::string falha_;
  std::thread fio_;
};

// The clerk's words for a job the history did not get: why, and what it means.
std::string AvisoSemHistorico(const std::string& motivo);

}  // namespace data
