#include "platform/Acesso.h"

#include <io.h>

namespace platform {

namespace {
constexpr int kGravar = 2;  // the runtime refuses the execute bit, and folders have no such right
constexpr int kLer = 4;
}

bool PodeGravar(const std::filesystem::path& pasta) { return ::_waccess(pasta.c_str(), kGravar) == 0; }

bool PodeGravarEPercorrer(const std::filesystem::path& pasta) { return PodeGravar(pasta); }

bool PodeLer(const std::filesystem::path& arquivo) { return ::_waccess(arquivo.c_str(), kLer) == 0; }

}  // namespace platform
