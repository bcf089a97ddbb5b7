#include "Dispositivos.h"

#include <windows.h>

#include <string>

namespace platform {

namespace {

std::wstring Largo(const std::string& s) {
  if (s.empty()) return {};
  const int n = ::MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
  std::wstring w(static_cast<std::size_t>(n > 0 ? n : 0), L'\0');
  if (n > 0) ::MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), w.data(), n);
  return w;
}

bool EhDispositivo(const std::string& caminho) { return caminho.rfind("\\\\.\\", 0) == 0; }

}  // namespace

std::string PastaAusente(const std::string& caminho) {
  if (EhDispositivo(caminho)) return {};
  const auto barra = caminho.find_last_of("\\/");
  if (barra == std::string::npos) return {};
  const std::string pasta = caminho.substr(0, barra + 1);
  // A drive root ("C:\") always exists as far as the message goes.
  if (pasta.size() <= 3) return {};
  const DWORD a = ::GetFileAttributesW(Largo(pasta).c_str());
  if (a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) != 0) return {};
  return pasta;
}

std::string OQueFazerSemPermissao(const std::string& caminho) {
  if (!EhDispositivo(caminho)) return {};
  return "peça ao administrador do computador acesso a essa porta.";
}

const char* SistemaDeImpressao() { return "Windows"; }

}  // namespace platform
