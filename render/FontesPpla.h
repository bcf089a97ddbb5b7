#pragma once
// The printer's monospaced fonts as cells of dots, at the printer's resolution.

namespace render {

struct CelulaFonte {
  int altura = 0;   // dots
  int largura = 0;  // dots, one character without the gap
  int espaco = 0;   // dots between two characters
};

// Fonts '0' to '8' from the printer's table; '9' is the scalable font, `pontos` high (its
// sub-font read by PontosDaSubfonte). `dpi` is 203, 300 or 600.
CelulaFonte CelulaDaFonte(char fonte, int pontos, int dpi);

}  // namespace render
