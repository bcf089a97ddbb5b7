#pragma once
// Facts of the free-text formats that every front end must agree on: how long a line may be and
// how many labels a row holds, by the index of the format in the free-text list.

#include <span>

namespace labels {

struct FormatoTexto {
  int maximo;   // characters per line
  int colunas;  // labels per row (1: single label)
};
inline constexpr FormatoTexto kFormatosTextoLimites[] = {{64, 1}, {42, 2}, {42, 2}, {28, 3}};

}  // namespace labels
