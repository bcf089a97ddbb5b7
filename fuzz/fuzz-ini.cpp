// Any bytes as a settings file: reading never crashes, every key read back gives the value of
// its first occurrence, and a key written is read back as written whatever the file held.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "settings/Configuracao.h"
#include "settings/IniFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* d, size_t n) {
  static const auto arquivo =
      std::filesystem::temp_directory_path() / ("fuzz-ini-" + std::to_string(::getpid()) + ".ini");
  std::ofstream(arquivo, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(d), static_cast<std::streamsize>(n));

  const settings::IniFile ini(arquivo);
  const auto lido = ini.Ler();
  for (const auto& [chave, valor] : lido.LerSecao("Configuracao"))
    if (lido.LerString("configuracao", chave, "\n") != valor) std::abort();
  settings::Configuracao c;
  settings::LerConfiguracao(arquivo, c);

  settings::IniFile escrita(arquivo);
  try {
    escrita.EscreverString("Configuracao", "Porta", "FILE:saida.prn");
  } catch (const settings::EEscritaIni&) {
    return 0;
  }
  if (escrita.LerString("Configuracao", "porta") != "FILE:saida.prn") std::abort();
  return 0;
}
