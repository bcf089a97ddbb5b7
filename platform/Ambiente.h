#pragma once
// The process's environment variables.

#include <optional>
#include <string>

namespace platform {

// Sets `nome` to `valor` for this process and the programs it starts, replacing a value it had.
// `valor` is UTF-8.
void DefinirVariavel(const char* nome, const std::string& valor);

// The value of `nome` in UTF-8, or nothing when it is not set.
std::optional<std::string> LerVariavel(const char* nome);

}  // namespace platform
