#include "platform/Ambiente.h"

#include <windows.h>

#include <stdlib.h>

#include "platform/TextoWindows.h"

namespace platform {

// The narrow environment is in the C runtime's code page: the wide one holds every character.
void DefinirVariavel(const char* nome, const std::string& valor) {
  ::_wputenv_s(Largo(nome).c_str(), Largo(valor).c_str());
}

std::optional<std::string> LerVariavel(const char* nome) {
  const wchar_t* v = ::_wgetenv(Largo(nome).c_str());
  if (v == nullptr) return std::nullopt;
  return Utf8(v);
}

}  // namespace platform
