/*
 * Runs ConversorCodePage over a table of one-character cases between UTF-8 and the printers' code
 * pages. It then checks that a refused call leaves the converter ready for the next character, and
 * that an unknown page name throws on construction. Each case gives the target page, the source
 * page, the input bytes and the expected output; nullopt means Converter must return false.
 */
#include "platform/ConversorCodePage.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>

namespace {

struct Caso {
  // Target page, passed first to the constructor; de is the source page.
  const char* para;
  const char* de;
  std::string entrada;
  std::optional<std::string> saida;  // nullopt: refused
};

// The pages the printers read, each with a character it holds, one it lacks (where a "best fit"
// look-alike exists, which must not be taken) and bytes that are no character.
const Caso kCasos[] = {
    /* 0*/ {"WINDOWS-1252", "UTF-8", "ã", "\xE3"},
    /* 1*/ {"WINDOWS-1252", "UTF-8", "€", "\x80"},
    /* 2*/ {"WINDOWS-1252", "UTF-8", "œ", "\x9C"},
    /* 3*/ {"WINDOWS-1252", "UTF-8", "Ł", std::nullopt},  // not "L"
    /* 4*/ {"WINDOWS-1252", "UTF-8", "ő", std::nullopt},
    /* 5*/ {"WINDOWS-1252", "UTF-8", "\xC3", std::nullopt},  // cut short
    /* 6*/ {"WINDOWS-1252", "UTF-8", "\xC0\x80", std::nullopt},  // overlong
    /* 7*/ {"UTF-8", "WINDOWS-1252", "\xE3", "ã"},
    /* 8*/ {"UTF-8", "WINDOWS-1252", "\x80", "€"},
    /* 9*/ {"UTF-8", "WINDOWS-1252", "\x9C", "œ"},
    /*10*/ {"UTF-8", "WINDOWS-1252", "\x81", std::nullopt},  // the holes of 1252
    /*11*/ {"UTF-8", "WINDOWS-1252", "\x9D", std::nullopt},
    /*12*/ {"WINDOWS-1252", "UTF-8", "\xC2\x81", std::nullopt},  // C1 controls are none of
    /*13*/ {"CP1250", "UTF-8", "\xC2\x90", std::nullopt},        // these pages' characters
    /*14*/ {"CP850", "UTF-8", "\xC2\x9F", std::nullopt},
    /*15*/ {"CP437", "UTF-8", "ç", "\x87"},
    /*16*/ {"CP437", "UTF-8", "é", "\x82"},
    /*17*/ {"CP437", "UTF-8", "ã", std::nullopt},  // not "a"
    /*18*/ {"CP850", "UTF-8", "ã", "\xC6"},
    /*19*/ {"CP850", "UTF-8", "Õ", "\xE5"},
    /*20*/ {"CP850", "UTF-8", "€", std::nullopt},
    /*21*/ {"CP852", "UTF-8", "Ł", "\x9D"},
    /*22*/ {"CP852", "UTF-8", "ő", "\x8B"},
    /*23*/ {"CP852", "UTF-8", "ã", std::nullopt},
    /*24*/ {"CP860", "UTF-8", "ã", "\x84"},
    /*25*/ {"CP860", "UTF-8", "Ã", "\x8E"},
    /*26*/ {"CP860", "UTF-8", "Õ", "\x99"},
    /*27*/ {"CP860", "UTF-8", "œ", std::nullopt},
    /*28*/ {"CP1250", "UTF-8", "Ł", "\xA3"},
    /*29*/ {"CP1250", "UTF-8", "€", "\x80"},
    /*30*/ {"CP1250", "UTF-8", "ã", std::nullopt},  // 1250 has ă there, not ã
    /*31*/ {"CP850", "UTF-8", "A", "A"},
};

TEST(CodePage, ConverteUmCaractereOuRecusaSemTocarNaSaida) {
  for (std::size_t i = 0; i < std::size(kCasos); ++i) {
    const Caso& c = kCasos[i];
    // The index in the trace matches the numbers written beside each entry of kCasos.
    SCOPED_TRACE(testing::Message() << "case " << i << ": " << c.de << " -> " << c.para);
    platform::ConversorCodePage conv(c.para, c.de);
    // Starting from "x" shows that Converter appends to out, and that a refusal adds nothing, not
    // even a partial byte.
    std::string out = "x";
    const bool ok = conv.Converter(c.entrada.data(), c.entrada.size(), out);
    EXPECT_EQ(ok, c.saida.has_value());
    EXPECT_EQ(out, "x" + c.saida.value_or(""));
  }
}

// The same converter is reused: a half UTF-8 sequence and an unmappable character are both
// refused, and neither leaves bytes in out or state that spoils the following ç, which alone
// yields 0x87.
TEST(CodePage, UmaRecusaNaoEstragaOCaractereSeguinte) {
  platform::ConversorCodePage conv("CP437", "UTF-8");
  std::string out;
  EXPECT_FALSE(conv.Converter("\xE2\x82", 2, out));  // half of "€"
  EXPECT_FALSE(conv.Converter("ã", 2, out));
  EXPECT_TRUE(conv.Converter("ç", 2, out));
  EXPECT_EQ(out, "\x87");
}

TEST(CodePage, PaginaDesconhecidaEhErro) {
  for (const char* nome : {"CP99999", "NADA"}) {
    SCOPED_TRACE(nome);
    // An unknown name on either side, target or source, must throw std::runtime_error.
    EXPECT_THROW(platform::ConversorCodePage(nome, "UTF-8"), std::runtime_error);
    EXPECT_THROW(platform::ConversorCodePage("UTF-8", nome), std::runtime_error);
  }
}

}  // namespace
