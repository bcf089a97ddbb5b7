/*
 * Turns enumerator values into member names by using the ordinal as an index into a name table.
 * Each table must therefore list the names in declaration order.
 */
#include "MvkETQTypes.h"

#include <array>

namespace etq {

namespace {
template <typename E, std::size_t N>
std::string nome(E v, const std::array<const char*, N>& nomes) {
  const auto i = static_cast<std::size_t>(v);
  // An ordinal past the end of the table gives its decimal number instead of a name.
  return i < N ? nomes[i] : std::to_string(i);
}
}  // namespace

std::string NomeMembro(TMvkETQModelo v) {
  return nome(v, std::array{"etqNenhum", "etqPpla", "etqPplb", "etqZPLII", "etqEpl2", "etqEscLabel"});
}
std::string NomeMembro(TMvkETQOrientacao v) {
  return nome(v, std::array{"orNormal", "or270", "or180", "or90"});
}
std::string NomeMembro(TMvkETQBarraExibeCodigo v) {
  return nome(v, std::array{"becPadrao", "becSIM", "becNAO"});
}
std::string NomeMembro(TMvkTipoCodBarra v) {
  return nome(v, std::array{"barEAN13", "barEAN8", "barSTANDARD", "barINTERLEAVED", "barCODE128",
                            "barCODE39", "barCODE93", "barUPCA", "barCODABAR", "barMSI",
                            "barCODE11"});
}
std::string NomeMembro(TMvkETQPaginaCodigo v) {
  return nome(v, std::array{"pceNone", "pce437", "pce850", "pce852", "pce860", "pce1250",
                            "pce1252"});
}

}  // namespace etq
