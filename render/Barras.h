#pragma once
// Bar code symbols encoded by zint, laid out in the printer's dots: the PPLA record gives the
// narrow and wide widths, so the symbol is kept as runs of bars and spaces, not as a picture.

#include <string>
#include <string_view>
#include <vector>

namespace render {

// Where the digit line goes: the EAN/UPC arrangement (digit groups between guard bars, first
// digit outside) or one centred line.
enum class LeiauteDigitos { Ean13, Ean8, UpcA, UpcE, Centro };

struct SimboloBarras {
  std::string erro;              // empty when encoded
  std::vector<int> modulos;      // run lengths in modules, bar first, alternating
  std::vector<int> pontos;       // the same runs in dots
  int largura = 0;               // dots
  int modulo = 1;                // dots per module (the narrow width)
  std::string legivel;           // the digit line, check digits included
  LeiauteDigitos leiaute = LeiauteDigitos::Centro;
  std::string nome;              // symbology name for messages
  // Two-dimensional symbols: `linhas` rows of `colunas` modules, 1 = dark, row after row;
  // `modulos` and `pontos` stay empty.
  int linhas = 0, colunas = 0;
  std::vector<unsigned char> matriz;
  int alturaLinha = 0;     // dots a row is high (PDF417 rows are taller than a module is wide)
  bool hexagonal = false;  // MaxiCode: every other row half a module to the right, rings in the middle
};

// `tipo` is the record's letter in either case, `tipoW` the symbol letter of a "W1" record;
// `larga` and `fina` are in dots (for two-dimensional symbols `fina` is the module).
SimboloBarras CodificarBarras(char tipo, int larga, int fina, std::string_view dados,
                              char tipoW = 0);

}  // namespace render
