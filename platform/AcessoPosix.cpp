/*
 * Asks access() for each question, which judges the real user's IDs; reaching inside a folder is
 * its execute right.
 */
#include "platform/Acesso.h"

#include <unistd.h>

#include <cerrno>

namespace platform {

bool PodeGravar(const std::filesystem::path& pasta) { return ::access(pasta.c_str(), W_OK) == 0; }

bool PodeGravarEPercorrer(const std::filesystem::path& pasta) {
  return ::access(pasta.c_str(), W_OK | X_OK) == 0;
}

std::error_code ProibidoLerEPercorrer(const std::filesystem::path& pasta) {
  if (::access(pasta.c_str(), R_OK | X_OK) == 0) return {};
  // errno still holds why access failed, since nothing runs in between.
  return std::error_code(errno, std::generic_category());
}

bool PodeLer(const std::filesystem::path& arquivo) { return ::access(arquivo.c_str(), R_OK) == 0; }

}  // namespace platform
