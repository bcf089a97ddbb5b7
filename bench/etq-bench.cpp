// One row of three labels' worth of elements (5 texts, 1 bar code) through Imprimir into a port
// that discards, against formatting the same record lines with snprintf alone.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include <unistd.h>

#include "etq/MvkETQ.h"

namespace {

// The fields are in the same order as ImprimirTexto takes them after the orientation.
struct Elemento {
  int fonte, multH, multV, vertical, horizontal;
  const char* texto;
};
constexpr Elemento kTextos[] = {
    {2, 1, 1, 180, 50, "ARROZ TIPO 1 CAMIL 5KG"},
    {2, 1, 1, 150, 50, "Cod.12345"},
    {3, 1, 2, 110, 50, "R$ 27,90"},
    {1, 1, 1, 90, 50, "FORNECEDOR ALIMENTOS"},
    {1, 1, 1, 70, 50, "REF. AC-5KG"},
};

// Each call builds one engine set to PPLA with the port "NULL" and activates it once. Every
// iteration then adds the five texts and the bar code, and prints them. The log path carries the
// process id so that parallel runs do not share a file.
void Linha(benchmark::State& state, bool comLog) {
  etq::TMvkETQ etq;
  const std::string log = "/tmp/etq-bench-" + std::to_string(::getpid()) + ".txt";
  if (comLog) etq.SetArqLOG(log);
  etq.SetModelo(etq::TMvkETQModelo::etqPpla);
  etq.SetPorta("NULL");
  etq.Ativar();
  for (auto _ : state) {
    for (const auto& e : kTextos)
      etq.ImprimirTexto(etq::TMvkETQOrientacao::orNormal, e.fonte, e.multH, e.multV, e.vertical,
                        e.horizontal, e.texto, 0, false);
    etq.ImprimirBarras(etq::TMvkETQOrientacao::orNormal, "F", "3", "3", 20, 70, "7891234567895",
                       70, etq::TMvkETQBarraExibeCodigo::becPadrao);
    etq.Imprimir(1, 600);
  }
  // Six elements per iteration: five texts and one bar code.
  state.SetItemsProcessed(state.iterations() * 6);
  std::remove(log.c_str());
}
// The engine alone, and with the log file the program always writes.
void Componente(benchmark::State& state) { Linha(state, false); }
void ComponenteComLog(benchmark::State& state) { Linha(state, true); }
BENCHMARK(Componente);
BENCHMARK(ComponenteComLog);

void SnprintfPuro(benchmark::State& state) {
  char buf[512];
  for (auto _ : state) {
    // The stream is built anew in each iteration, so its allocation is timed too. The fixed
    // opening and closing lines are plain literals, and only the six element lines are formatted.
    std::string fluxo = "\x02L\r\x02V0\r\x02m\r\x02Q\rH10\rD11\r";
    for (const auto& e : kTextos) {
      // For the first element this gives "1211000", then "0180" and "0050", then the text:
      // "121100001800050ARROZ TIPO 1 CAMIL 5KG\r".
      const int n = std::snprintf(buf, sizeof buf, "1%d%d%d000%04d%04d%s\r", e.fonte, e.multH,
                                  e.multV, e.vertical, e.horizontal, e.texto);
      // n excludes the terminator. All the texts fit in 512 bytes, so the string is appended by
      // that length.
      fluxo.append(buf, static_cast<std::size_t>(n));
    }
    const int n = std::snprintf(buf, sizeof buf, "1F33%03d%04d%04d%s\r", 70, 20, 70, "7891234567895");
    fluxo.append(buf, static_cast<std::size_t>(n));
    fluxo += "Q0001\rE\r\x02" "f820\r\x02Q\r";
    // These keep the compiler from dropping the built stream as unused.
    benchmark::DoNotOptimize(fluxo.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 6);
}
BENCHMARK(SnprintfPuro);

}  // namespace

BENCHMARK_MAIN();
