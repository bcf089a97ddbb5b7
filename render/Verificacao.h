#pragma once
// The check before printing, and the dry run the preview draws: the print job run into memory
// with the inputs as they stand, its rows measured for what the printer would refuse or cut.
// Every face asks here and lays out what it gets, so the window and the command line warn about
// the same jobs in the same words.

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "etq/Cancelamento.h"
#include "labels/FonteRegistros.h"
#include "labels/TrabalhoEtiquetas.h"
#include "render/Avisos.h"
#include "settings/Configuracao.h"

namespace render {

struct LinhaSimulada {
  std::string fluxo;                   // the stream of one row, as the printer would receive it
  std::vector<std::string> registros;  // the record of each label column ("Produto 3")
  std::vector<std::string> avisos;     // what the row's records hold that the printer would not print
  int quantidade = 1;                  // the row's copies (Q)
};

struct TrabalhoSimulado {
  std::vector<LinhaSimulada> linhas;
  OpcoesTrabalho opcoes;  // how the rows are drawn and checked
  std::string motivo;     // why nothing would be printed, as "Imprimir" says it
  // Free text: a row with every column filled, checked besides the job's rows (not drawn).
  std::optional<LinhaSimulada> linhaCheia;
};

// Runs the job with `entradas` into a private component whose port keeps the streams; the
// settings' port is replaced by memory. Errors of the job (a bad number, a refused value)
// propagate unchanged; a stop through `parada` ends it with etq::Cancelado.
TrabalhoSimulado SimularImpressao(labels::EntradasTrabalho& entradas, labels::ProvedorFontes& fontes,
                                  const settings::Configuracao& configuracao,
                                  const etq::Cancelamento* parada = nullptr);

// The warnings of a dry run's rows, by record and without repeats (a record's copies repeat
// them), found a slice at a time so that a window stays responsive over a long job. The full
// row of free text is checked after the last row: one copy and two give the same warnings.
class VerificacaoDasLinhas {
public:
  explicit VerificacaoDasLinhas(const TrabalhoSimulado& trabalho) : trabalho_(trabalho) {}
  // Checks up to `quantas` more rows; true when a new warning was found.
  bool Continuar(std::size_t quantas);
  bool Pronta() const { return pronta_; }
  std::size_t Verificadas() const { return proxima_; }
  const std::vector<std::string>& Avisos() const { return avisos_; }

private:
  const TrabalhoSimulado& trabalho_;
  std::size_t proxima_ = 0;
  bool pronta_ = false;
  std::vector<std::string> avisos_;
  std::set<std::string> vistos_;
};

// The check before printing: what the printer would refuse or cut in the job, each warning led
// by its record ("Produto 3: …"), in the job's order and without repeats.
struct Verificacao {
  std::vector<std::string> avisos;
  labels::ResumoTrabalho previsto;  // what the job would print as the inputs stand
};
// Gets each warning as soon as it is found (a long job's first warnings need not wait its end).
using AoAvisar = std::function<void(const std::string& aviso)>;
Verificacao VerificarTrabalho(labels::EntradasTrabalho& entradas, labels::ProvedorFontes& fontes,
                              const settings::Configuracao& configuracao, const AoAvisar& aoAvisar = nullptr,
                              const etq::Cancelamento* parada = nullptr);

// "1.000 carreiras (1.500 com as cópias), 3.000 etiquetas. Nada foi enviado à impressora."
std::string ResumoDaPrevia(const std::vector<LinhaSimulada>& linhas);

}  // namespace render
