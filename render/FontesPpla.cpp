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

int Escalar(int pontos203, int dpi) {
  return static_cast<int>(std::lround(pontos203 * dpi / 203.0));
}

}  // namespace

CelulaFonte CelulaDaFonte(char fonte, int pontos, int dpi) {
  if (fonte == '9') {
    // Points to dots; the scalable font is drawn monospaced at six tenths of its height.
    const int altura = std::max(1, static_cast<int>(std::lround(pontos * dpi / 72.0)));
    return {altura, std::max(1, static_cast<int>(std::lround(altura * 0.6))), 0};
  }
  const auto& f = kFontes[fonte >= '0' && fonte <= '8' ? fonte - '0' : 0];
  // The table gives the gap at 203 dpi only: it scales with the resolution like the cells.
  if (dpi <= 203) return {f.altura203, f.largura203, f.espaco203};
  const int escala = dpi >= 600 ? 2 : 1;
  return {f.altura300 * escala, f.largura300 * escala, Escalar(f.espaco203, 300) * escala};
}

}  // namespace render
