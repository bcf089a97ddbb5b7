#include "platform/Acesso.h"

#include <io.h>

#include <cerrno>

namespace platform {

namespace {
constexpr int kLer = 4;
constexpr int kGravar = 2;  // the runtime refuses the execute bit, and folders have no such right
}

bool PodeGravar(const std::filesystem::path& pasta) { return ::_waccess(pasta.c_str(), kGravar) == 0; }

bool PodeGravarEPercorrer(const std::filesystem::path& pasta) { return PodeGravar(pasta); }

std::error_code ProibidoLerEPercorrer(const std::filesystem::path& pasta) {
  if (::_waccess(pasta.c_str(), kLer) == 0) return {};
  return std::error_code(errno, std::generic_category());
}

bool PodeLer(const std::filesystem::path& arquivo) { return ::_waccess(arquivo.c_str(), kLer) == 0; }

}  // namespace platform
