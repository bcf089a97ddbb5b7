#pragma once
// Enumerations of the label printer engine. Ordinals are positions from 0 and are relied on
// (a detected model number becomes a TMvkETQModelo by its ordinal).

#include <stdexcept>
#include <string>

namespace etq {

enum class TMvkETQModelo { etqNenhum, etqPpla, etqPplb, etqZPLII, etqEpl2, etqEscLabel };
enum class TMvkETQOrientacao { orNormal, or270, or180, or90 };
enum class TMvkETQUnidade { etqMilimetros, etqPolegadas, etqDots, etqDecimoDeMilimetros };
enum class TMvkETQDPI { dpi203, dpi300, dpi600 };
enum class TMvkETQBarraExibeCodigo { becPadrao, becSIM, becNAO };
enum class TMvkTipoCodBarra {
  barEAN13, barEAN8, barSTANDARD, barINTERLEAVED, barCODE128, barCODE39,
  barCODE93, barUPCA, barCODABAR, barMSI, barCODE11
};
enum class TMvkETQPaginaCodigo { pceNone, pce437, pce850, pce852, pce860, pce1250, pce1252 };
enum class TMvkETQBackFeed { bfNone, bfOn, bfOff };
enum class TMvkETQOrigem { ogNone, ogTop, ogBottom };
enum class TMvkETQDeteccaoEtiqueta { mdeNone, mdeGap, mdeBlackMark };

// Member names as they appear in the log ("orNormal", "becPadrao", "etqPpla", ...).
std::string NomeMembro(TMvkETQModelo v);
std::string NomeMembro(TMvkETQOrientacao v);
std::string NomeMembro(TMvkETQBarraExibeCodigo v);
std::string NomeMembro(TMvkTipoCodBarra v);
std::string NomeMembro(TMvkETQPaginaCodigo v);

// Every error of the engine: the message is the text the user sees.
class EMvkETQ : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

}  // namespace etq
