#pragma once
// Bar code symbols encoded by zint, laid out in the printer's dots: the PPLA record gives the
// narrow and wide widths, so the symbol is kept as runs of bars and spaces, not as a picture.

#include <string>
#include <string_view>
#include <vector>

namespace render {

// Where the digit line goes: the EAN/UPC arrangement (digit groups between guard bars, first
// digit outside) or one centred line.
enum class LeiauteDigitos { Ean13, Ean8, UpcA, Centro };

struct SimboloBarras {
  std::string erro;              // empty when encoded
  std::vector<int> modulos;      // run lengths in modules, bar first, alternating
  std::vector<int> pontos;       // the same runs in dots
  int largura = 0;               // dots
  int modulo = 1;                // dots per module (the narrow width)
  std::string legivel;           // the digit line, check digits included
  LeiauteDigitos leiaute = LeiauteDigitos::Centro;
  std::string nome;              // symbology name for messages
};

// `tipo` is the record's letter in either case; `larga` and `fina` are in dots.
SimboloBarras CodificarBarras(char tipo, int larga, int fina, std::string_view dados);

}  // namespace render
