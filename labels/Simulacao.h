#pragma once
// The print job run dry: the very bytes each row would send, kept in memory together with the
// records whose labels make up the row. Nothing reaches a printer, nothing pauses, nothing is
// logged, and the sources keep their ticks (they are never read again).

#include <functional>
#include <string>
#include <vector>

#include "FonteRegistros.h"
#include "TrabalhoEtiquetas.h"
#include "etq/MvkETQ.h"

namespace labels {

struct CarreiraSimulada {
  std::string fluxo;  // the row's stream, as the printer would receive it
  // Per column of the row (from 0), the record whose label sits there, as the clerk knows it
  // ("Produto 3", "Cliente 12", "Texto livre"); empty for a column left blank.
  std::vector<std::string> registros;
  // What the data of the row's records holds that the printer would not print as it stands,
  // each led by its record (control bytes in a bar code, a text over the printer's limit, then
  // left out of `fluxo`).
  std::vector<std::string> avisos;
};

// The port of a dry run: what is sent to it stays in memory.
inline constexpr const char* kPortaMemoria = "MEMORIA:";

class PortaMemoria final : public etq::Porta {
public:
  explicit PortaMemoria(std::string& fluxo) : fluxo_(fluxo) {}
  void Abrir() override {}
  void Escrever(const std::string& bytes) override { fluxo_ += bytes; }
  void Fechar() override {}

private:
  std::string& fluxo_;
};

// Makes `kPortaMemoria` of `etq` append all it is sent to `fluxo`, which must outlive `etq`'s use.
void PortaEmMemoria(etq::TMvkETQ& etq, std::string& fluxo);

// Sets up the dry run's own component as the job's activation would, with `porta` (the dry
// run's memory port) as its port, and activates it.
using AtivarSimulacao = std::function<void(etq::TMvkETQ& etq, const std::string& porta)>;
// Gets each row as soon as the job has "sent" it.
using AoSimular = std::function<void(CarreiraSimulada&)>;

// Runs the job with `entradas` and `fontes` into a private component. Errors of the inputs (a
// bad number, a refused value) propagate as in the job. A stop asked through `parada` ends the
// run at the next record or row with etq::Cancelado. Returns what the job would have done.
ResumoTrabalho SimularTrabalho(EntradasTrabalho& entradas, ProvedorFontes& fontes,
                     const AtivarSimulacao& ativar, const AoSimular& carreira,
                     const etq::Cancelamento* parada = nullptr);

}  // namespace labels
