// Reading the settings from a large hand-grown file: one pass over the file, whatever its size.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "settings/Configuracao.h"
#include "settings/IniFile.h"

namespace fs = std::filesystem;

namespace {

// About `megabytes` MB of other keys, some repeated, with the real settings at the end.
fs::path ArquivoGrande(int megabytes) {
  const auto p = fs::temp_directory_path() / ("etq-bench-" + std::to_string(::getpid()) + "-" +
                                              std::to_string(megabytes) + ".ini");
  std::ofstream f(p, std::ios::binary);
  f << "[Configuracao]\r\n";
  const std::size_t alvo = static_cast<std::size_t>(megabytes) << 20;
  std::size_t escrito = 0;
  for (int i = 0; escrito < alvo; ++i) {
    const std::string linha = "Chave" + std::to_string(i % 250000) + "=valor de teste " +
                              std::to_string(i) + "\r\n";
    f << linha;
    escrito += linha.size();
  }
  f << "Porta=LPT1\r\nModelo=Elgin L42\r\nDpi=dpi300\r\nAvanco=600\r\nTemperatura=10\r\n"
       "LimparMemoria=marcado\r\nTempoLimitePorta=5\r\n";
  return p;
}

void LerConfiguracaoGrande(benchmark::State& state) {
  const auto p = ArquivoGrande(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    settings::Configuracao c;
    settings::LerConfiguracao(p, c);
    benchmark::DoNotOptimize(c);
    if (c.modelo != 1 || c.tempoLimitePorta != 5) state.SkipWithError("settings misread");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(fs::file_size(p)));
  fs::remove(p);
}
BENCHMARK(LerConfiguracaoGrande)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
