#pragma once
// A label format as a file people read and diff: JSON, because a format is a tree (profiles,
// field arrangements, elements) that INI sections would have to flatten into numbered keys, and
// one element fits one line. The built-in formats are such files too, read by the same code.

#include <string>
#include <string_view>

#include "ModeloFormato.h"

namespace labels {

// The version of the descriptions this program writes; it reads this one and older.
inline constexpr int kVersaoDescricao = 1;

// The format described by `texto`. `arquivo` names it in messages. Throws EFormato naming the
// file, the line and the field: "meu.json, linha 12, campo \"fonte\": ...".
Formato LerFormato(std::string_view texto, const std::string& arquivo);

// The description of `f`, as LerFormato reads it back: one element a line.
std::string EscreverFormato(const Formato& f);

}  // namespace labels
