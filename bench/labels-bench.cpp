// 10,000 product labels composed by the print job into a port that discards, with no pause,
// against the same engine calls made directly: the difference is the job's own share (record
// reads, text building, layout walk, counters).
#include <benchmark/benchmark.h>

#include <map>
#include <string>

#include "etq/MvkETQ.h"
#include "labels/CatalogoFormatos.h"
#include "labels/DescricaoFormato.h"
#include "labels/Formatos.h"
#include "labels/TrabalhoEtiquetas.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

constexpr int kEtiquetas = 10000;

// A source with exactly one record. First clears fim and Next sets it, so a First, read, Next walk
// sees one row before Eof. Unknown field names read as an empty string. Integer and currency reads
// return the same fixed values for any field. The Reabrir overloads do nothing, so every reopen
// serves this same record.
class UmProduto : public labels::FonteRegistros {
public:
  void First() override { fim = false; }
  void Next() override { fim = true; }
  bool Eof() const override { return fim; }
  std::string AsString(const std::string& campo) const override {
    const auto it = campos.find(campo);
    return it == campos.end() ? std::string() : it->second;
  }
  std::int32_t AsInteger(const std::string&) const override { return 12345; }
  labels::Moeda AsCurrency(const std::string&) const override { return {279000}; }
  void Reabrir() override {}
  void Reabrir(std::int32_t) override {}
  void Reabrir(const std::string&) override {}

private:
  bool fim = false;
  std::map<std::string, std::string> campos = {
      {"TARCALC_STATUSINSERCAO", "T"},
      {"PRODUTO_NOME", "ARROZ TIPO 1 CAMIL PÃO DE AÇÚCAR 5KG"},
      {"FORNECEDOR", "ALIMENTOS SÃO JOÃO"},
      {"CODIGO_BARRA", "7891234567895"}};
};

// Every IdFonte gets the same single-record source, and the filter code equals what AsInteger
// returns.
class Provedor : public labels::ProvedorFontes {
public:
  labels::FonteRegistros& Fonte(labels::IdFonte) override { return fonte; }
  std::int32_t FiltroCodigo() const override { return 12345; }
  std::string FiltroNota() const override { return {}; }
  UmProduto fonte;
};

// Fixed answers for the job's inputs. The copies text is kEtiquetas, so one click composes 10,000
// labels.
class Entradas : public labels::EntradasTrabalho {
public:
  explicit Entradas(etq::TMvkETQ& e) : etq(e) {}
  int IndiceImpressora() const override { return 0; }
  int IndiceTela() const override { return 0; }
  int IndiceFiltro() const override { return 0; }
  int IndiceEtq() const override { return 2; }     // three columns
  int IndiceCampos() const override { return 3; }  // name, supplier, code, price, bar code
  int IndiceIgnorar() const override { return 0; }
  std::string TextoCopias() const override { return std::to_string(kEtiquetas); }
  std::string TextoAvanco() const override { return "0"; }
  std::string TextoCampo(int) const override { return {}; }
  void AtivarImpressora() override {
    etq.SetModelo(etq::TMvkETQModelo::etqPpla);
    etq.SetPorta("NULL");
    etq.Ativar();
  }

private:
  etq::TMvkETQ& etq;
};

void Trabalho(benchmark::State& state) {
  etq::TMvkETQ etq;
  Entradas entradas(etq);
  Provedor fontes;
  // The job is built once, and each iteration runs bEtqCarreirasClick again on the same objects.
  // The callback does nothing.
  labels::TrabalhoEtiquetas trabalho(entradas, fontes, etq, [](int) {});
  for (auto _ : state) trabalho.bEtqCarreirasClick();
  state.SetItemsProcessed(state.iterations() * kEtiquetas);
}
BENCHMARK(Trabalho)->Unit(benchmark::kMillisecond);

// The same element calls and prints, with the texts already built.
void SoMotor(benchmark::State& state) {
  using O = etq::TMvkETQOrientacao;
  etq::TMvkETQ etq;
  etq.SetModelo(etq::TMvkETQModelo::etqPpla);
  etq.SetPorta("NULL");
  // h holds the left position of each of the three columns in a row, and hp the price position,
  // 130 to the right of each (20 to 150, 370 to 500, 720 to 850).
  const int h[3] = {20, 370, 720}, hp[3] = {150, 500, 850};
  for (auto _ : state) {
    etq.Ativar();
    for (int i = 0; i < kEtiquetas; ++i) {
      // c cycles 0, 1, 2: label 0 goes at 20 and label 2 at 720.
      const int c = i % 3;
      etq.ImprimirTexto(O::orNormal, 1, 1, 2, 170, h[c], "ARROZ TIPO 1 CAMIL PAO DE A", 0, false);
      etq.ImprimirTexto(O::orNormal, 1, 1, 2, 140, h[c], "ALIMENTOS SAO JOAO", 0, false);
      etq.ImprimirTexto(O::orNormal, 1, 1, 2, 110, h[c], "Cod.12345", 0, false);
      etq.ImprimirTexto(O::orNormal, 1, 1, 2, 110, hp[c], "R$ 27.90", 0, false);
      etq.ImprimirBarras(O::orNormal, std::string("F"), std::string("2"), std::string("2"), 20,
                         h[c], "7891234567895", 70, etq::TMvkETQBarraExibeCodigo::becPadrao);
      // The row prints after its third column or at the last label. Since 10,000 = 3 × 3,333 + 1,
      // the last row holds only label 9,999 (c = 0) and is printed by the second test: 3,334
      // prints in all.
      if (c == 2 || i == kEtiquetas - 1) etq.Imprimir(1, 0);
    }
    // Activation and deactivation happen once per iteration here, inside the timing.
    etq.Desativar();
  }
  state.SetItemsProcessed(state.iterations() * kEtiquetas);
}
BENCHMARK(SoMotor)->Unit(benchmark::kMillisecond);

}  // namespace

// A shop with 100 formats of its own, each the size of the largest built-in (two printers, five
// field arrangements): every program reads them at start, so they must load in well under 50 ms.
void CemFormatosDaLoja(benchmark::State& state) {
  const auto pasta = std::filesystem::temp_directory_path() / ("formatos-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(pasta);
  // The first built-in products format is copied, and only its name changes per file.
  labels::Formato f = *labels::FormatoDaTela(labels::telaProdutos, 0);
  for (int i = 0; i < 100; ++i) {
    f.nome = " Formato " + std::to_string(i);
    std::ofstream(pasta / ("f" + std::to_string(i) + ".json")) << labels::EscreverFormato(f);
  }
  for (auto _ : state) {
    const auto c = labels::CatalogoFormatos::ComPastas({{pasta, labels::Origem::Loja}});
    // Each iteration expects the 100 files written here plus 5 more formats for the products
    // screen. Any refused file or any other count stops the benchmark with an error.
    if (c.DaTela(labels::telaProdutos).size() != 105 || !c.Recusados().empty()) {
      state.SkipWithError("the formats did not all load");
      break;
    }
    benchmark::DoNotOptimize(c);
  }
  // The folder is also removed when the loop stops on the error.
  std::filesystem::remove_all(pasta);
}
BENCHMARK(CemFormatosDaLoja)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
