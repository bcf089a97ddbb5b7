#pragma once
// What the printer would get wrong in a job, found before anything is sent: bar codes it refuses
// or reads differently, and elements that leave their label or run into the next one. The
// stream is measured, never drawn, so checking a whole job is quick and needs no display.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "render/Renderizador.h"

namespace render {

// How a print job's rows are drawn and checked: the printer's resolution and profile, and the
// sheet of the job's format.
struct OpcoesTrabalho {
  OpcoesRender render;
  // The format has a sheet of its own. Shelf labels have none (they are drawn on a 100 × 40
  // roll), so only their bar codes are checked.
  bool folhaConhecida = true;
};

// `impressora` 0 Argox / 1 Elgin, `tela` and `formato` the window's indexes, `indiceDpi` the
// settings' resolution index (0 203, 1 300, 2 600 dpi).
OpcoesTrabalho OpcoesDoTrabalho(int impressora, int tela, int formato, int indiceDpi);

struct Aviso {
  int etiqueta = -1;      // the label column the element belongs to; -1 none
  int linha = 0;          // of the stream
  Caixa caixa;            // the element's box, dots, in the row's picture
  std::string mensagem;   // in Portuguese, for the clerk
};

// The warning for one measured or drawn element, if any.
std::optional<Aviso> AvisoDoElemento(const ElementoDesenhado& e, const OpcoesTrabalho& o);

// The warnings of a stream (a row of a job), in element order.
std::vector<Aviso> AvisosDoFluxo(std::string_view fluxo, const OpcoesTrabalho& o);

// The warnings of row `carreira` (from 1) of a job, each led by the record whose label it is on
// ("Produto 3: código de barras 78912342 não é EAN-13 (…)"): `registros` names the record of
// each label column; an element on no named label is named by its row.
std::vector<std::string> AvisosDaCarreira(std::string_view fluxo,
                                          const std::vector<std::string>& registros,
                                          int carreira, const OpcoesTrabalho& o);

}  // namespace render
