#pragma once
// The in-memory filter of a record source: FIELD LIKE'pattern', evaluated over fetched rows.

#include <string>
#include <string_view>

namespace data {

struct FiltroLike {
  std::string campo;
  std::string padrao;  // UTF-8, quotes already undoubled
  char escape = 0;     // the ESCAPE character, 0 for none
};

// Parses "FIELD LIKE'pattern'" with an optional "ESCAPE'c'" (blanks optional around the words,
// doubled quotes inside the pattern); anything else throws std::invalid_argument naming the
// expression.
FiltroLike AnalisarFiltro(std::string_view expressao);

// Case-sensitive LIKE: "%" any run of characters, "_" exactly one character (not one byte); the
// `escape` character (when not 0) makes the character after it stand for itself.
bool Like(std::string_view valor, std::string_view padrao, char escape = 0);

// The expression the filter actions build from typed text: quotes doubled, "%" appended, and
// "%" in front too when the text may stand anywhere in the field. A "%", "_" or "\" typed is
// that character, never a wildcard: it is escaped, with an ESCAPE clause.
std::string ExpressaoLike(std::string_view campo, std::string_view texto, bool qualquerParte = false);

// Text as a search compares it: small letters without accents ("Feijão" and "FEIJAO" both give
// "feijao"). Each character gives exactly one, so "_" in a pattern still means one character
// and whatever matched before folding matches after.
std::string Dobrar(std::string_view utf8);
void Dobrar(std::string_view utf8, std::string& saida);  // appends

}  // namespace data
