#include "FontesPpla.h"

#include <algorithm>
#include <cmath>

namespace render {

namespace {

struct LinhaFonte {
  int altura203, largura203, espaco203;
  int altura300, largura300;
};

// Cell height × width in dots and the gap between characters, fonts 0 to 8.
constexpr LinhaFonte kFontes[] = {
    /* 0 */ {7, 5, 1, 10, 7},
    /* 1 */ {13, 7, 2, 19, 10},
    /* 2 */ {18, 10, 2, 27, 15},
    /* 3 */ {27, 14, 2, 40, 21},
    /* 4 */ {36, 18, 3, 53, 27},
    /* 5 */ {52, 18, 3, 77, 27},
    /* 6 */ {64, 32, 4, 95, 47},
    /* 7 OCR-A */ {32, 15, 5, 47, 22},
    /* 8 OCR-B */ {28, 15, 5, 41, 22},
};

// Advances of the printable ASCII characters, space to tilde, in thousandths of the em, of the
// sans serif faces label printers draw their smooth font with.
constexpr short kAvancos[95] = {
    278, 278, 355, 556, 556, 889, 667, 191, 333, 333, 389, 584, 278, 333, 278, 278,  // ' '-'/'
    556, 556, 556, 556, 556, 556, 556, 556, 556, 556,                                // '0'-'9'
    278, 278, 584, 584, 584, 556, 1015,                                              // ':'-'@'
    667, 667, 722, 722, 667, 611, 778, 722, 278, 500, 667, 556, 833,                 // 'A'-'M'
    722, 778, 667, 778, 722, 667, 611, 722, 667, 944, 667, 667, 611,                 // 'N'-'Z'
    278, 278, 278, 469, 556, 333,                                                    // '['-'`'
    556, 556, 500, 556, 556, 278, 556, 556, 222, 222, 500, 222, 833,                 // 'a'-'m'
    556, 556, 556, 556, 333, 500, 278, 556, 500, 722, 500, 500, 500,                 // 'n'-'z'
    334, 260, 334, 584,                                                              // '{'-'~'
};

// Latin-1 letters with accents take their base letter's advance.
constexpr char kBaseLatin1[] = "AAAAAAACEEEEIIIIDNOOOOOxOUUUUYPsaaaaaaaceeeeiiiidnooooo/ouuuuypy";

int Escalar(int pontos203, int dpi) {
  return static_cast<int>(std::lround(pontos203 * dpi / 203.0));
}

}  // namespace

int AvancoSuave(unsigned char c) {
  if (c >= 32 && c < 127) return kAvancos[c - 32];
  if (c >= 0xC0) return AvancoSuave(static_cast<unsigned char>(kBaseLatin1[c - 0xC0]));
  if (c == 0xA0) return kAvancos[0];
  return 556;  // control bytes and signs print something about a digit wide
}

long long LarguraSuave(std::string_view texto) {
  long long r = 0;
  for (unsigned char c : texto) r += AvancoSuave(c);
  return r;
}

CelulaFonte CelulaDaFonte(char fonte, int pontos, int dpi) {
  if (fonte == '9') {
    // Points to dots: the em is the height.
    const int altura = std::max(1, static_cast<int>(std::lround(pontos * dpi / 72.0)));
    return {altura, altura, 0};
  }
  const auto& f = kFontes[fonte >= '0' && fonte <= '8' ? fonte - '0' : 0];
  // The table gives the gap at 203 dpi only: it scales with the resolution like the cells.
  if (dpi <= 203) return {f.altura203, f.largura203, f.espaco203};
  const int escala = dpi >= 600 ? 2 : 1;
  return {f.altura300 * escala, f.largura300 * escala, Escalar(f.espaco203, 300) * escala};
}

}  // namespace render
