/*
 * Lists ports from the string values under the registry's hardware device map. Only names made of
 * the prefix and one to three digits are kept, sorted by number and without repeats. The root path
 * argument is ignored.
 */
#include "PortasDoComputador.h"

#include <windows.h>

#include <algorithm>
#include <utility>

#include "platform/TextoWindows.h"

namespace platform {

namespace {

// The ports of one hardware map key ("SERIALCOMM" holds "COM3", "PARALLEL PORTS" holds
// "\DosDevices\LPT1"), whose names begin with `prefixo`, in number order.
std::vector<std::string> DoMapa(const wchar_t* chaveMapa, const std::string& prefixo) {
  std::vector<std::pair<int, std::string>> portas;
  HKEY chave = nullptr;
  const std::wstring caminho = std::wstring(L"HARDWARE\\DEVICEMAP\\") + chaveMapa;
  if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, caminho.c_str(), 0, KEY_READ, &chave) == ERROR_SUCCESS) {
    for (DWORD i = 0;; ++i) {
      wchar_t valor[256];
      DWORD tamValor = 256;
      wchar_t dado[128] = {};
      // One wide character is held back so the zero-filled buffer stays terminated even when the
      // stored string lacks a terminator.
      DWORD tamDado = sizeof dado - sizeof(wchar_t);
      DWORD tipo = 0;
      const LSTATUS r = ::RegEnumValueW(chave, i, valor, &tamValor, nullptr, &tipo,
                                        reinterpret_cast<LPBYTE>(dado), &tamDado);
      if (r == ERROR_NO_MORE_ITEMS) break;
      // A failed value, such as one longer than the buffers, or a non-string value is skipped
      // rather than ending the listing.
      if (r != ERROR_SUCCESS || tipo != REG_SZ) continue;
      std::string porta = Utf8(dado);
      // Only the part after the last backslash counts: "\DosDevices\LPT1" becomes "LPT1".
      porta = porta.substr(porta.find_last_of('\\') == std::string::npos ? 0 : porta.find_last_of('\\') + 1);
      // "COM12" passes, but "COM" and "COM1234" do not, so stoi gets one to three digits and
      // cannot overflow.
      if (porta.size() > prefixo.size() && porta.size() <= prefixo.size() + 3 && porta.rfind(prefixo, 0) == 0 &&
          std::all_of(porta.begin() + static_cast<std::ptrdiff_t>(prefixo.size()), porta.end(),
                      [](unsigned char c) { return c >= '0' && c <= '9'; }))
        portas.emplace_back(std::stoi(porta.substr(prefixo.size())), porta);
    }
    ::RegCloseKey(chave);
  }
  // Pairs sort by number first, putting COM2 before COM10. unique then drops a port that is listed
  // under two values.
  std::sort(portas.begin(), portas.end());
  portas.erase(std::unique(portas.begin(), portas.end()), portas.end());
  std::vector<std::string> nomes;
  for (auto& p : portas) nomes.push_back(std::move(p.second));
  return nomes;
}

}  // namespace

PortasDoComputador PortasSeriaisEParalelas(const std::filesystem::path&) {
  return {DoMapa(L"SERIALCOMM", "COM"), DoMapa(L"PARALLEL PORTS", "LPT")};
}

}  // namespace platform
