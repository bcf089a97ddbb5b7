/*
 * Asks the shell for Windows known-folder paths and the module API for the executable's path. Each
 * PastaConhecida maps to one known-folder id. A failed lookup yields an empty path, or the current
 * folder for the executable.
 */
#include "platform/Pastas.h"

#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

#include <string>

namespace platform {

namespace fs = std::filesystem;

namespace {

fs::path Conhecida(REFKNOWNFOLDERID id) {
  PWSTR caminho = nullptr;
  fs::path r;
  // The shell's buffer is freed whether or not the call succeeded; CoTaskMemFree accepts null.
  if (SUCCEEDED(::SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &caminho))) r = caminho;
  ::CoTaskMemFree(caminho);
  return r;
}

}  // namespace

fs::path PastaDoExecutavel() {
  // The path may be longer than MAX_PATH: grow the buffer until it fits.
  std::wstring nome(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = ::GetModuleFileNameW(nullptr, nome.data(), static_cast<DWORD>(nome.size()));
    if (n == 0) return fs::current_path();
    // A count equal to the buffer size means the name was cut off, so only a shorter count is
    // final.
    if (n < nome.size()) {
      nome.resize(n);
      return fs::path(nome).parent_path();
    }
    // 32768 wide characters bounds a Windows path, so doubling from MAX_PATH stops there.
    if (nome.size() >= 32768) return fs::current_path();
    nome.resize(nome.size() * 2);
  }
}

fs::path PastaPessoal() { return Conhecida(FOLDERID_Profile); }

fs::path Pasta(PastaConhecida qual) {
  switch (qual) {
    case PastaConhecida::DadosDoUsuario: return Conhecida(FOLDERID_RoamingAppData);
    case PastaConhecida::DadosLocais: return Conhecida(FOLDERID_LocalAppData);
    case PastaConhecida::DadosComuns: return Conhecida(FOLDERID_ProgramData);
  }
  return {};
}

}  // namespace platform
