// Text building: accent removal and truncation in characters, and prices in fixed point whatever
// the process's locale.
#include <gtest/gtest.h>

#include "Fakes.h"
#include "labels/Textos.h"

using namespace labels;
using labels::teste::LocaleNumerico;

TEST(Textos, RemoveAcento) {
  struct Caso {
    std::string entrada, esperado;
  };
  const Caso casos[] = {
      /* 0*/ {"São João Ç", "Sao Joao C"},
      /* 1*/ {"àâêôûãõáéíóúçüÀÂÊÔÛÃÕÁÉÍÓÚÇÜ", "aaeouaoaeioucuAAEOUAOAEIOUCU"},
      /* 2*/ {"è ñ ä È Ñ", "è ñ ä È Ñ"},  // not in the table: left for the printer's folding
      /* 3*/ {"", ""},
      /* 4*/ {"AÇÃO\xC3", "ACAO\xC3"},      // a cut-off sequence stays as it is
      /* 5*/ {"€ Ç → ü", "€ C → u"},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(RemoveAcento(c.entrada), c.esperado) << c.entrada;
    EXPECT_EQ(Comprimento(RemoveAcento(c.entrada)), Comprimento(c.entrada)) << c.entrada;
  }
}

TEST(Textos, CopyCountsCharacters) {
  EXPECT_EQ(Copy("ÁGUA-TÔNICA-12345678", 1, 10), "ÁGUA-TÔNIC");
  EXPECT_EQ(Copy("ÁGUA", 1, 27), "ÁGUA");
  EXPECT_EQ(Copy("ÁGUA", 2, 2), "GU");
  EXPECT_EQ(Copy("ÁGUA", 1, 0), "");
  EXPECT_EQ(Copy("", 1, 5), "");
  EXPECT_EQ(Comprimento("7891234567895"), 13u);
  EXPECT_EQ(Comprimento("ÇÇÇÇÇÇÇÇ"), 8u);
  // Cut first, then remove accents: the same characters either way.
  EXPECT_EQ(RemoveAcento(Copy("PÃO DE AÇÚCAR COM CAFÉ 500G AB", 1, 21)), "PAO DE ACUCAR COM CAF");
}

// Prices are written the Brazilian way whatever the process's locale.
TEST(Textos, Precos) {
  struct Caso {
    std::int64_t decimilesimos;
    const char* preco;
  };
  const Caso casos[] = {
      /* 0*/ {12345000, "1.234,50"},
      /* 1*/ {0, "0,00"},
      /* 2*/ {50, "0,01"},  // half a cent goes up
      /* 3*/ {49, "0,00"},
      /* 4*/ {-50, "-0,01"},  // and away from zero below it
      /* 5*/ {-49, "0,00"},
      /* 6*/ {99995, "10,00"},
      /* 7*/ {9999950, "1.000,00"},  // rounding carries into the thousands
      /* 8*/ {9999949, "999,99"},
      /* 9*/ {12345678912345, "1.234.567.891,23"},
      /*10*/ {-12345000, "-1.234,50"},
      /*11*/ {INT64_MIN, "-922.337.203.685.477,58"},
  };
  for (const char* locale : {"C", "C.UTF-8", "pt_BR.UTF-8", "en_US.UTF-8", "pt-BR", "en-US"}) {
    LocaleNumerico l(locale);
    if (!l.ok) continue;  // only C is sure to exist; the command line tests pt_BR for real
    for (const auto& c : casos) {
      EXPECT_EQ(FormatarPreco({c.decimilesimos}), c.preco) << locale << " " << c.decimilesimos;
      EXPECT_EQ(FormatarPrecoMilhar({c.decimilesimos}), std::string("R$ ") + c.preco) << locale;
    }
  }
}
