#include "PortasDoComputador.h"

#include <algorithm>
#include <fstream>
#include <system_error>
#include <utility>

namespace platform {

namespace {

namespace fs = std::filesystem;

// The number after `prefixo` in `nome` ("ttyS12" → 12), or -1.
int Numero(const std::string& nome, const std::string& prefixo) {
  if (nome.size() <= prefixo.size() || nome.size() > prefixo.size() + 3 || nome.compare(0, prefixo.size(), prefixo) != 0 ||
      nome.find_first_not_of("0123456789", prefixo.size()) != std::string::npos)
    return -1;
  return std::stoi(nome.substr(prefixo.size()));
}

// The devices of a class folder named `prefixo` + number, by number, that have a node in /dev.
std::vector<std::pair<int, std::string>> Dispositivos(const fs::path& raiz, const char* classe,
                                                      const std::string& prefixo) {
  std::vector<std::pair<int, std::string>> r;
  std::error_code erro;
  for (fs::directory_iterator i(raiz / "sys/class" / classe, erro), fim; !erro && i != fim; i.increment(erro)) {
    const std::string nome = i->path().filename().string();
    const int n = Numero(nome, prefixo);
    std::error_code e;
    if (n >= 0 && fs::exists(raiz / "dev" / nome, e)) r.emplace_back(n, nome);
  }
  std::sort(r.begin(), r.end());
  return r;
}

}  // namespace

PortasDoComputador PortasSeriaisEParalelas(const fs::path& raiz) {
  PortasDoComputador p;
  // The kernel makes ttyS0..3 whether or not a port is there; one with a UART reads a type
  // other than 0 (unknown).
  for (const auto& [n, nome] : Dispositivos(raiz, "tty", "ttyS")) {
    std::ifstream tipo(raiz / "sys/class/tty" / nome / "type");
    int t = 0;
    if (tipo >> t && t != 0) p.seriais.push_back("COM" + std::to_string(n + 1));
  }
  // USB serial adapters and modems exist only while plugged in.
  for (const char* prefixo : {"ttyUSB", "ttyACM"})
    for (const auto& [n, nome] : Dispositivos(raiz, "tty", prefixo)) p.seriais.push_back("/dev/" + nome);
  // The parallel printer driver makes lp<n> for each parallel port it found.
  for (const auto& [n, nome] : Dispositivos(raiz, "printer", "lp")) p.paralelas.push_back("LPT" + std::to_string(n + 1));
  return p;
}

}  // namespace platform
