// The print preview of a 10,000-row job (30,000 free-text labels, three to a row): the time from
// the click to the first row drawn on screen, and the peak resident memory (counter "pico_MB",
// the process's high-water mark) after paging through every row.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <QApplication>
#include <QScrollBar>
#include <QAbstractScrollArea>

#include <stdexcept>

#include "app/PreVisualizacaoImpressao.h"

namespace {

class EntradasTexto final : public labels::EntradasTrabalho {
public:
  int IndiceImpressora() const override { return 0; }
  int IndiceTela() const override { return 2; }
  int IndiceFiltro() const override { return -1; }
  int IndiceEtq() const override { return 3; }  // 3 columns 33 x 22
  int IndiceCampos() const override { return -1; }
  int IndiceIgnorar() const override { return 0; }
  std::string TextoCopias() const override { return "30000"; }
  std::string TextoAvanco() const override { return "600"; }
  std::string TextoCampo(int linha) const override {
    static const char* const linhas[] = {"OFERTA DA SEMANA", "ARROZ 5KG", "R$ 27,90", "", ""};
    return linhas[linha - 1];
  }
  void AtivarImpressora() override {}
};

class SemFontes final : public labels::ProvedorFontes {
public:
  labels::FonteRegistros& Fonte(labels::IdFonte) override {
    throw std::logic_error("texto livre não lê registros");
  }
  std::int32_t FiltroCodigo() const override { return 0; }
  std::string FiltroNota() const override { return {}; }
};

double PicoMb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss / 1024.0;
}

settings::Configuracao Configuracao() {
  settings::Configuracao c;
  c.modelo = 0;
  c.dpi = 0;
  c.limparMemoria = true;
  return c;
}

// The click's work up to the first row painted: the dry run, the window, its first paint.
void PrimeiraCarreira(benchmark::State& state) {
  EntradasTexto entradas;
  SemFontes fontes;
  for (auto _ : state) {
    auto* janela = new app::TF_PreVisualizacaoImpressao(
        render::SimularImpressao(entradas, fontes, Configuracao()), nullptr);
    janela->show();
    const QPixmap tela = janela->grab();
    benchmark::DoNotOptimize(tela.cacheKey());
    state.PauseTiming();
    if (janela->Linhas().size() != 10000) state.SkipWithError("não são 10.000 carreiras");
    delete janela;
    state.ResumeTiming();
  }
  state.counters["pico_MB"] = PicoMb();
}
BENCHMARK(PrimeiraCarreira)->Unit(benchmark::kMillisecond)->Iterations(3);

// Paging from the first row to the last, one screen at a time, every row drawn once.
void RolarAteOFim(benchmark::State& state) {
  EntradasTexto entradas;
  SemFontes fontes;
  for (auto _ : state) {
    state.PauseTiming();
    auto* janela = new app::TF_PreVisualizacaoImpressao(
        render::SimularImpressao(entradas, fontes, Configuracao()), nullptr);
    janela->show();
    QApplication::processEvents();
    QScrollBar* barra = janela->Rolagem->verticalScrollBar();
    state.ResumeTiming();
    std::size_t guardadas = 0;
    int telas = 0;
    for (int v = 0;; v += barra->pageStep()) {
      barra->setValue(v);
      benchmark::DoNotOptimize(janela->Rolagem->viewport()->grab().cacheKey());
      guardadas = std::max(guardadas, janela->FigurasGuardadas());
      ++telas;
      if (v >= barra->maximum()) break;
    }
    state.counters["telas"] = telas;
    state.counters["figuras_guardadas_max"] = static_cast<double>(guardadas);
    state.PauseTiming();
    delete janela;
    state.ResumeTiming();
  }
  state.counters["pico_MB"] = PicoMb();
}
BENCHMARK(RolarAteOFim)->Unit(benchmark::kMillisecond)->Iterations(1);

// The check "Imprimir" runs before sending anything, over the same 10,000 rows.
void AvisosAntesDeImprimir(benchmark::State& state) {
  EntradasTexto entradas;
  SemFontes fontes;
  for (auto _ : state)
    benchmark::DoNotOptimize(render::VerificarTrabalho(entradas, fontes, Configuracao()).avisos.size());
}
BENCHMARK(AvisosAntesDeImprimir)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication aplicacao(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
