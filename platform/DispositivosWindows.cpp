#include "Dispositivos.h"

#include <windows.h>

#include <string>

#include "platform/TextoWindows.h"

namespace platform {

namespace {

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
  // A path that exists but is not a folder counts as missing, and so does a failed attributes
  // query.
  if (a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) != 0) return {};
  return pasta;
}

std::string OQueFazerSemPermissao(const std::string& caminho) {
  if (!EhDispositivo(caminho)) return {};
  return "peça ao administrador do computador acesso a essa porta.";
}

const char* SistemaDeImpressao() { return "Windows"; }

}  // namespace platform
