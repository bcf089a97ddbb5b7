// The in-memory LIKE filter and the parameter markers of command texts: no database needed.
#include <gtest/gtest.h>

#include "data/Filtro.h"
#include "data/FonteSql.h"

using namespace data;

namespace {

// Each case runs Like on a value and a pattern: "%" matches any run of characters, even none, and
// the pattern must cover the whole value, so in case 16 the trailing "%" of "100%" matches an
// empty tail.
TEST(Like, MatchesAsTheGridFilterDoes) {
  struct Caso { const char* valor; const char* padrao; bool casa; };
  const Caso casos[] = {
      /* 0*/ {"CAFÉ TORRADO", "CAFÉ%", true},
      /* 1*/ {"CAFÉ TORRADO", "CAFE%", false},        // accents count
      /* 2*/ {"Sabão em pó", "SAB%", false},          // case-sensitive
      /* 3*/ {"Sabão em pó", "Sab%", true},
      /* 4*/ {"", "%", true},
      /* 5*/ {"ARROZ", "", false},
      /* 6*/ {"D'AGUA COCO", "D'AGUA%", true},
      /* 7*/ {"CAFÉ", "CAF_", true},                  // "_" is one character, not one byte
      /* 8*/ {"CAFÉ", "CAF__", false},
      /* 9*/ {"ÁGUA", "_GUA", true},
      /*10*/ {"ARROZ TIPO 1", "%TIPO%", true},
      /*11*/ {"ARROZ TIPO 1", "A%O%1", true},
      /*12*/ {"ARROZ TIPO 1", "A%O%2", false},
      /*13*/ {"AAAB", "%AAB", true},                  // needs backtracking
      /*14*/ {"ARROZ", "ARROZ", true},
      /*15*/ {"ARROZ 5KG", "ARROZ", false},           // without "%" the whole value must match
      /*16*/ {"100%", "100%", true},
  };
  // The index streamed into the failure message tells which case broke.
  for (std::size_t i = 0; i < std::size(casos); ++i)
    EXPECT_EQ(Like(casos[i].valor, casos[i].padrao), casos[i].casa) << i;
}

TEST(Like, FoldedTextsMatchWithoutCaseOrAccents) {
  struct Caso { const char* texto; const char* dobrado; };
  const Caso casos[] = {
      /* 0*/ {"FEIJÃO CARIOCA", "feijao carioca"},
      /* 1*/ {"Sabão em pó Ypê 1kg", "sabao em po ype 1kg"},
      /* 2*/ {"ÀÁÂÃÄÅ àáâãäå ÇçÑñ ÈÉÊË ÌÍÎÏ ÒÓÔÕÖ ÙÚÛÜ Ýýÿ", "aaaaaa aaaaaa ccnn eeee iiii ooooo uuuu yyy"},
      /* 3*/ {"ÆØÞ æøþ ß × ÷", "æøþ æøþ ß × ÷"},        // no plain letter: small form, one character
      /* 4*/ {"D'AGUA 100% _x_", "d'agua 100% _x_"},        // wildcards pass through
      /* 5*/ {"Ωmega €5 Œ", "Ωmega €5 Œ"},                  // outside Latin-1: kept
      /* 6*/ {"\xC3", "\xC3"},                              // a cut character is kept, not read past
      /* 7*/ {"", ""},
  };
  // Dobrar folds Latin-1 letters to small letters without accents and leaves the rest byte for
  // byte, so a lone lead byte such as "\xC3" comes back as it went in.
  for (std::size_t i = 0; i < std::size(casos); ++i) EXPECT_EQ(Dobrar(casos[i].texto), casos[i].dobrado) << i;

  // Whatever the case- and accent-sensitive filter found is still found after folding.
  const char* valores[] = {"CAFÉ TORRADO", "Sabão em pó", "ÁGUA", "D'AGUA COCO", "AAAB", "100%", "Ypê"};
  // "%ê" and "Y_%" put a multi-byte character in the pattern as well as the value: folded, "Ypê"
  // becomes "ype" and "%ê" becomes "%e".
  const char* padroes[] = {"CAFÉ%", "Sab%", "_GUA", "CAF_%", "%AAB", "100%", "D'AGUA%", "%ê", "Y_%"};
  // Only pairs that match before folding are checked, so folding may find more but must never lose
  // a match.
  for (const char* v : valores)
    for (const char* p : padroes)
      if (Like(v, p)) {
        EXPECT_TRUE(Like(Dobrar(v), Dobrar(p))) << v << " / " << p;
      }
}

// ExpressaoLike puts "%" at the end, or at both ends when its third argument is true, and doubles
// each quote; AnalisarFiltro undoes the doubling.
TEST(Filtro, ExpressionFromTypedTextRoundTrips) {
  EXPECT_EQ(ExpressaoLike("NOME", "ype", true), "NOME LIKE'%ype%'");
  EXPECT_EQ(ExpressaoLike("PRODUTO_NOME", "CAFE"), "PRODUTO_NOME LIKE'CAFE%'");
  EXPECT_EQ(ExpressaoLike("NOME", "D'AGUA"), "NOME LIKE'D''AGUA%'");
  EXPECT_EQ(ExpressaoLike("NOME", ""), "NOME LIKE'%'");

  struct Caso { const char* expressao; const char* campo; const char* padrao; };
  // Lower-case "like" and blanks around the expression are accepted; the four quotes in 'X''''Y'
  // come back as two.
  const Caso validas[] = {
      {"PRODUTO_NOME LIKE'CAFE%'", "PRODUTO_NOME", "CAFE%"},
      {"NOME LIKE'D''AGUA%'", "NOME", "D'AGUA%"},
      {"  fornecedor like 'X''''Y' ", "fornecedor", "X''Y"},
      {"NOME LIKE''", "NOME", ""},
  };
  for (const auto& c : validas) {
    const auto f = AnalisarFiltro(c.expressao);
    EXPECT_EQ(f.campo, c.campo) << c.expressao;
    EXPECT_EQ(f.padrao, c.padrao) << c.expressao;
  }
  // These are a lone quote inside the text, an unclosed literal, another operator, a missing field
  // and an unquoted pattern; the message repeats the whole input.
  for (const char* invalida : {"NOME LIKE'D'AGUA%'", "NOME LIKE'ABERTA", "NOME = 'X'", "LIKE'X'", "NOME LIKE X"}) {
    try {
      AnalisarFiltro(invalida);
      // It is reached only when AnalisarFiltro throws nothing.
      ADD_FAILURE() << invalida;
    } catch (const std::invalid_argument& e) {
      EXPECT_EQ(std::string(e.what()), std::string("Invalid filter expression: ") + invalida);
    }
  }
}

// What the clerk types is looked for as typed: "%" and "_" are characters, not wildcards, so a
// "%" never finds every product (printing them all takes "--filtro todos").
TEST(Filtro, TypedWildcardsAreLiteral) {
  struct Caso { const char* digitado; bool qualquerParte; const char* valor; bool casa; };
  const Caso casos[] = {
      /* 0*/ {"%", false, "ARROZ", false},
      /* 1*/ {"%", true, "ARROZ", false},
      /* 2*/ {"%", false, "% DE DESCONTO", true},
      /* 3*/ {"100%", true, "LEITE 100% INTEGRAL", true},
      /* 4*/ {"_", false, "ARROZ", false},
      /* 5*/ {"A_B", false, "AXB", false},
      /* 6*/ {"A_B", false, "A_B 1", true},
      /* 7*/ {"C:\\X", false, "C:\\X", true},
      /* 8*/ {"C:\\X", false, "C:X", false},
      /* 9*/ {"D'A%", true, "AGUA D'A% FONTE", true},
      /*10*/ {"ARR", false, "ARROZ", true},   // the text still starts the field
  };
  // The pattern comes back through ExpressaoLike and AnalisarFiltro with an escape character in
  // f.escape, so Like has to be given it, both on raw and on folded text.
  for (std::size_t i = 0; i < std::size(casos); ++i) {
    const auto f = AnalisarFiltro(ExpressaoLike("NOME", casos[i].digitado, casos[i].qualquerParte));
    EXPECT_EQ(Like(casos[i].valor, f.padrao, f.escape), casos[i].casa) << i;
    EXPECT_EQ(Like(Dobrar(casos[i].valor), Dobrar(f.padrao), f.escape), casos[i].casa) << i;
  }
}

TEST(Comando, NamedParametersBecomePositionalOutsideLiteralsAndComments) {
  const auto c = PrepararComando(
      "select ':NAO', \":TAMPOUCO\" from t -- :COMENTARIO\r\n"
      "where a =:COD and b = :Nota /* :BLOCO */ and c = :cod and d = 'it''s :X'");
  EXPECT_EQ(c.texto,
            "select ':NAO', \":TAMPOUCO\" from t -- :COMENTARIO\r\n"
            "where a =? and b = ? /* :BLOCO */ and c = ? and d = 'it''s :X'");
  // ordem has one name per "?" in text order, while nomes holds "COD" once for both ":COD" and
  // ":cod", keeping the first spelling.
  EXPECT_EQ(c.ordem, (std::vector<std::string>{"COD", "Nota", "cod"}));
  EXPECT_EQ(c.nomes, (std::vector<std::string>{"COD", "Nota"}));
}

}  // namespace
