#include "platform/Ambiente.h"

#include <stdlib.h>

namespace platform {

void DefinirVariavel(const char* nome, const std::string& valor) { ::_putenv_s(nome, valor.c_str()); }

}  // namespace platform
