#pragma once
// The printer's fonts as cells of dots, at the printer's resolution.

#include <string_view>

namespace render {

struct CelulaFonte {
  int altura = 0;   // dots
  int largura = 0;  // dots, one character without the gap
  int espaco = 0;   // dots between two characters
};

// Fonts '0' to '8' from the printer's table; '9' is the smooth font, `pontos` high (its
// sub-font read by PontosDaSubfonte), whose `largura` is its em: its characters are as wide
// as AvancoSuave says. `dpi` is 203, 300 or 600.
CelulaFonte CelulaDaFonte(char fonte, int pontos, int dpi);

// How far a character of the smooth and scalable fonts moves the next one on, in thousandths
// of the em: the printer's face is a proportional sans serif. `c` is a byte of the data
// (Latin-1). Measuring needs no font installed, so a check before printing agrees with the
// picture on any machine.
int AvancoSuave(unsigned char c);

// The width of a text in the smooth font, in thousandths of the em.
long long LarguraSuave(std::string_view texto);

}  // namespace render
