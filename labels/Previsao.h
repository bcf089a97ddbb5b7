#pragma once
// Before "Imprimir" sends anything: what the job would print with the inputs as they stand, and,
// when it would print nothing, why, in the words the clerk reads.

#include <string>

#include "FonteRegistros.h"
#include "TrabalhoEtiquetas.h"

namespace labels {

struct Previsao {
  ResumoTrabalho resumo;  // what the job would reach (ContarTrabalho); empty when the inputs stop it
  std::string motivo;     // why nothing would be printed; empty when something would
};

// Checks the inputs in the order the clerk fills them in (model, screen, filter, format, fields,
// start, copies), then counts the job over the sources and explains an empty one (nothing in
// the grid, nothing ticked, invoice items with no quantity, shelf labels with no EAN code).
// The port is the front end's to check: only it knows where the bytes go.
Previsao PreverTrabalho(EntradasTrabalho& entradas, ProvedorFontes& fontes);

// The reason when the ticked records give no label and no narrower cause applies.
const char* MotivoSemEtiquetas();

}  // namespace labels
