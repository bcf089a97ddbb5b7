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

// The expression the filter actions build from typed text: quotes doubled, "%" appended.
std::string ExpressaoLike(std::string_view campo, std::string_view texto);

}  // namespace data
