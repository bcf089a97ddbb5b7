// Whole-number texts (copies, advance, codes): blanks, a sign and decimal digits within 32 bits,
// nothing else; the bounds are exact and never overflow on the way.
#include <gtest/gtest.h>

#include <optional>

#include "settings/Conversao.h"

using settings::StrToInt;

TEST(Conversao, StrToInt) {
  struct Caso {
    const char* texto;
    std::optional<std::int32_t> valor;  // nothing: "'<texto>' is not a valid integer value"
  };
  const Caso casos[] = {
      /* 0*/ {"0", 0},
      /* 1*/ {"  \t+12", 12},
      /* 2*/ {"-7", -7},
      /* 3*/ {"007", 7},
      /* 4*/ {"2147483647", 2147483647},
      /* 5*/ {"-2147483648", INT32_MIN},
      /* 6*/ {"2147483648", std::nullopt},
      /* 7*/ {"-2147483649", std::nullopt},
      /* 8*/ {"99999999999999999999999", std::nullopt},  // far past any 64-bit accumulator
      /* 9*/ {"$10", std::nullopt},                      // hexadecimal forms are not numbers here
      /*10*/ {"$1F", std::nullopt},
      /*11*/ {"0x0E", std::nullopt},
      /*12*/ {"-$80000000", std::nullopt},
      /*13*/ {"0X10", std::nullopt},
      /*14*/ {"", std::nullopt},
      /*15*/ {" ", std::nullopt},
      /*16*/ {"-", std::nullopt},
      /*17*/ {"+-1", std::nullopt},
      /*18*/ {"12 ", std::nullopt},                      // blanks only before the number
      /*19*/ {"1e3", std::nullopt},
      /*20*/ {"\n5", std::nullopt},
      /*21*/ {"\xd9\xa3", std::nullopt},                 // a non-ASCII digit
  };
  for (const auto& c : casos) {
    if (c.valor) {
      EXPECT_EQ(StrToInt(c.texto), *c.valor) << c.texto;
      continue;
    }
    try {
      StrToInt(c.texto);
      ADD_FAILURE() << "accepted '" << c.texto << "'";
    } catch (const settings::EConversao& e) {
      EXPECT_EQ(e.what(), "'" + std::string(c.texto) + "' is not a valid integer value");
    }
  }
}
