#include "platform/Ambiente.h"

#include <stdlib.h>

namespace platform {

void DefinirVariavel(const char* nome, const std::string& valor) { ::setenv(nome, valor.c_str(), 1); }

}  // namespace platform
