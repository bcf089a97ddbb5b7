// One row of three 33 × 22 labels (three texts and an EAN-13 each) drawn from its stream, at the
// three resolutions, with the PNG encoding of the virtual printer, and read without drawing.
#include <benchmark/benchmark.h>

#include <QBuffer>

#include <cstdio>
#include <string>

#include "render/Renderizador.h"

namespace {

std::string LinhaDeTres() {
  std::string s = "\x02L\r\x02V0\r\x02m\r\x02Q\rH10\rD11\r";
  char buf[128];
  for (const auto& [a, b] : {std::pair{20, 150}, {370, 500}, {720, 850}}) {
    std::snprintf(buf, sizeof buf, "1111000%04d%04dCod.%d\r", 170, a, a);
    s += buf;
    std::snprintf(buf, sizeof buf, "1111000%04d%04dR$ 27.90\r", 170, b);
    s += buf;
    std::snprintf(buf, sizeof buf, "1111000%04d%04dARROZ TIPO 1 CAMIL 5KG PAC\r", 130, a);
    s += buf;
    std::snprintf(buf, sizeof buf, "1F22070%04d%04d7891234567895\r", 20, a);
    s += buf;
  }
  return s + "Q0001\rE\r\x02" "f820\r\x02Q\r";
}

void LinhaDeTresEtiquetas(benchmark::State& state) {
  render::OpcoesRender o;
  o.dpi = static_cast<int>(state.range(0));
  o.geometria = render::GeometriaDaFolha(render::Folha::Tres33x22);
  const std::string fluxo = LinhaDeTres();
  for (auto _ : state) {
    auto r = render::Renderizar(fluxo, o);
    benchmark::DoNotOptimize(r.formularios.front().imagem.constBits());
  }
  state.SetItemsProcessed(state.iterations() * 3);  // labels
}
BENCHMARK(LinhaDeTresEtiquetas)->Arg(203)->Arg(300)->Arg(600)->Unit(benchmark::kMillisecond);

// What the virtual printer does per row besides drawing: the PNG encoding (to memory here).
void LinhaDeTresComPng(benchmark::State& state) {
  render::OpcoesRender o;
  o.geometria = render::GeometriaDaFolha(render::Folha::Tres33x22);
  const std::string fluxo = LinhaDeTres();
  for (auto _ : state) {
    auto r = render::Renderizar(fluxo, o);
    QByteArray png;
    QBuffer saida(&png);
    saida.open(QIODevice::WriteOnly);
    r.formularios.front().imagem.save(&saida, "PNG");
    benchmark::DoNotOptimize(png.data());
  }
}
BENCHMARK(LinhaDeTresComPng)->Unit(benchmark::kMillisecond);

void SoLeitura(benchmark::State& state) {
  const std::string fluxo = LinhaDeTres();
  for (auto _ : state) benchmark::DoNotOptimize(render::LerFluxoPpla(fluxo));
}
BENCHMARK(SoLeitura)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  render::AmbienteGrafico ambiente;  // text needs a QGuiApplication, once for every run
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
