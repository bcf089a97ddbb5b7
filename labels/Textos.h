#pragma once
// Text building shared by every label: accent removal, truncation and the code and price texts.
// Texts are UTF-8 and are measured and cut in characters, never in bytes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FonteRegistros.h"

namespace labels {

// Replaces each of the 28 accented letters the printers' fonts lack by its plain letter; every
// other character stays, so the length in characters never changes.
std::string RemoveAcento(std::string_view s);

// Characters of s from position inicio (from 1), at most n of them.
std::string Copy(std::string_view s, int inicio, int n);

// Length in characters (a byte that is no valid UTF-8 counts as one).
std::size_t Comprimento(std::string_view s);

// The price the Brazilian way whatever the process's locale: "1.234,50" (thousands ".", decimals
// ","), rounded to two decimals half away from zero. Every price the program writes comes here.
std::string FormatarPreco(Moeda preco);

// The whole price text "R$ 1.234,50".
std::string FormatarPrecoMilhar(Moeda preco);

}  // namespace labels
