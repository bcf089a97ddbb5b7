#pragma once
// The in-memory filter of a record source: FIELD LIKE'pattern', evaluated over fetched rows.

#include <string>
#include <string_view>

namespace data {

struct FiltroLike {
  std::string campo;
  std::string padrao;  // UTF-8, quotes already undoubled
};

// Parses "FIELD LIKE'pattern'" (blanks optional around LIKE, doubled quotes inside the pattern);
// anything else throws std::invalid_argument naming the expression.
FiltroLike AnalisarFiltro(std::string_view expressao);

// Case-sensitive LIKE: "%" any run of characters, "_" exactly one character (not one byte).
bool Like(std::string_view valor, std::string_view padrao);

// The expression the filter actions build from typed text: quotes doubled, "%" appended, and
// "%" in front too when the text may stand anywhere in the field.
std::string ExpressaoLike(std::string_view campo, std::string_view texto, bool qualquerParte = false);

// Text as a search compares it: small letters without accents ("Feijão" and "FEIJAO" both give
// "feijao"). Each character gives exactly one, so "_" in a pattern still means one character
// and whatever matched before folding matches after.
std::string Dobrar(std::string_view utf8);
void Dobrar(std::string_view utf8, std::string& saida);  // appends

}  // namespace data
