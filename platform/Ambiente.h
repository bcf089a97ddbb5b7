#pragma once
// The process's environment variables.

#include <string>

namespace platform {

// Sets `nome` to `valor` for this process and the programs it starts, replacing a value it had.
void DefinirVariavel(const char* nome, const std::string& valor);

}  // namespace platform
