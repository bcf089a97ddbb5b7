#pragma once
// "Preço alterado": the products whose last printed label no longer says what the ERP says
// (price, bar code or name), read as a view over the full product list, so that the rows, their
// order and their labels are exactly those of " Todos".

#include <functional>

#include "data/FonteSql.h"
#include "data/Historico.h"

namespace data {

inline constexpr const char* kCampoEtiqueta = "ETIQUETA";
inline constexpr const char* kCampoImpressaEm = "IMPRESSA_EM";

// The view: every product row whose last label differs, ticked, with two more columns before the
// tick, ETIQUETA (what the last label says) and IMPRESSA_EM (when it was printed). A row whose
// bar code never had a label, of a product printed with another one, counts as changed.
// `incluirNuncaImpressos` adds the products that never had a label. The history is read through
// `historico` at every reading of the rows: the signatures of all last labels, then the texts of
// the changed ones only.
FonteSql::Vista VistaPrecoAlterado(std::function<Historico&()> historico, bool incluirNuncaImpressos);

}  // namespace data
