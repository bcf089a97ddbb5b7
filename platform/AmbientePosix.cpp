/*
 * Wraps setenv and getenv, passing the strings through unchanged.
 */
#include "platform/Ambiente.h"

#include <stdlib.h>

namespace platform {

// The final 1 makes setenv overwrite an existing value.
void DefinirVariavel(const char* nome, const std::string& valor) { ::setenv(nome, valor.c_str(), 1); }

std::optional<std::string> LerVariavel(const char* nome) {
  const char* v = ::getenv(nome);
  if (v == nullptr) return std::nullopt;
  return std::string(v);
}

}  // namespace platform
