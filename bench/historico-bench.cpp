// The print history on the big database (100,000 products, 120,000 rows in the product list):
// the "Preço alterado" list beside " Todos" on the same run, over a history that holds a label
// for every row (one in fifty with an older price), and a 1,800-row job without and with its
// record into the history.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "data/Comandos.h"
#include "data/ConexaoFirebird.h"
#include "data/DmEtiquetas.h"
#include "data/FonteSql.h"
#include "data/GravadorHistorico.h"
#include "data/Historico.h"
#include "etq/MvkETQ.h"
#include "labels/Formatos.h"
#include "labels/TrabalhoEtiquetas.h"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kCarreiras = 1800;

fs::path Pasta() {
  static const fs::path p = [] {
    auto pasta = fs::temp_directory_path() / ("etq-historico-bench-" + std::to_string(::getpid()));
    fs::create_directories(pasta);
    std::ofstream(pasta / "dbxconnections.ini")
        << "[MORVEKEMPRESARIAL]\nDatabase=" ETQ_BANCO_GRANDE "\nUser_Name=sysdba\nSQLDialect=3\n";
    return pasta;
  }();
  return p;
}

// The history of the big shop, made once beside the big database: a label for every row of the
// product list as it is now, one in fifty printed when its price was a cent lower.
fs::path PastaHistoricoGrande() {
  const fs::path pasta = fs::path(ETQ_BANCO_GRANDE).parent_path() / "historico-grande";
  if (fs::exists(pasta / data::kArquivoHistorico)) return pasta;
  const fs::path nova = pasta.string() + ".novo";
  fs::remove_all(nova);
  fs::create_directories(nova);
  {
    data::ConexaoFirebird erp(Pasta());
    data::FonteSql produtos(erp, "GridProdAll_CadCds", data::TextoComando(data::Cds::GridProdAll));
    produtos.Open();
    auto conexao = data::ConexaoDoHistorico({}, nova);
    data::Historico h(*conexao);
    h.Preparar();
    const auto agora = data::MomentoHistorico(std::time(nullptr));
    const auto id = h.AbrirTrabalho(data::DadosDesteTrabalho(0, labels::kFiltroProdTodos, 3, 0), agora);
    std::vector<data::EtiquetaImpressa> lote;
    for (std::size_t l = 0; l < produtos.RecordCount(); ++l) {
      const auto& t = produtos.Dados();
      const auto coluna = [&](const char* c) { return static_cast<std::size_t>(t.IndiceCampo(c)); };
      std::int64_t preco = produtos.Numero(l, coluna("PRECO"));
      if (l % 50 == 0) preco -= 100;
      lote.push_back({static_cast<std::int32_t>(produtos.Numero(l, coluna("COD"))), labels::Moeda{preco},
                      produtos.Texto(l, coluna("CODIGO_BARRA")), produtos.Texto(l, coluna("PRODUTO_NOME")), 1});
      if (lote.size() == 5000 || l + 1 == produtos.RecordCount()) {
        h.Registrar(id, lote, {static_cast<int>(l + 1), static_cast<std::int64_t>(l + 1), static_cast<int>(l + 1),
                               data::SituacaoTrabalho::EmCurso}, agora);
        lote.clear();
      }
    }
  }
  fs::remove_all(pasta);
  fs::rename(nova, pasta);
  return pasta;
}

void CarregarTodos(benchmark::State& state) {
  data::ConexaoFirebird con(Pasta());
  data::TDm_Etiquetas dm(con);
  dm.LerTodos(0);  // connect outside the timing
  for (auto _ : state) dm.LerTodos(0);
  state.counters["linhas"] = static_cast<double>(dm.Cds(data::Cds::GridProdAll).RecordCount());
}
BENCHMARK(CarregarTodos)->Unit(benchmark::kMillisecond);

void CarregarPrecoAlterado(benchmark::State& state) {
  const fs::path historico = PastaHistoricoGrande();
  data::ConexaoFirebird con(Pasta());
  auto leitura = data::ConexaoDoHistorico({}, historico);
  data::Historico h(*leitura);
  h.Preparar();
  data::TDm_Etiquetas dm(con);
  dm.SetHistorico([&h]() -> data::Historico& { return h; });
  dm.LerTodos(0);
  for (auto _ : state) dm.AplicarFiltro(0, labels::kFiltroProdAlterados, "", "");
  state.counters["linhas"] = static_cast<double>(dm.Cds(data::Cds::GridProdAll).RecordCount());
}
BENCHMARK(CarregarPrecoAlterado)->Unit(benchmark::kMillisecond);

class Entradas final : public labels::EntradasTrabalho {
public:
  explicit Entradas(etq::TMvkETQ& e) : etq_(e) {}
  int IndiceImpressora() const override { return 0; }
  int IndiceTela() const override { return labels::telaProdutos; }
  int IndiceFiltro() const override { return labels::kFiltroProdTodos; }
  int IndiceEtq() const override { return 3; }  // the shelf label: one label a row
  int IndiceCampos() const override { return -1; }
  int IndiceIgnorar() const override { return 0; }
  std::string TextoCopias() const override { return "1"; }
  std::string TextoAvanco() const override { return "0"; }
  std::string TextoCampo(int) const override { return {}; }
  void AtivarImpressora() override {
    etq_.SetModelo(etq::TMvkETQModelo::etqPpla);
    etq_.SetPorta("NULL");
    etq_.Ativar();
  }

private:
  etq::TMvkETQ& etq_;
};

// A 1,800-row job, `--pausa 0`, its refresh of the list included; with the argument 1 every row
// also goes into a history of its own (made before the timing).
void Trabalho1800(benchmark::State& state) {
  const bool comHistorico = state.range(0) != 0;
  const fs::path pastaHistorico = Pasta() / "historico-trabalho";
  fs::create_directories(pastaHistorico);
  {
    auto c = data::ConexaoDoHistorico({}, pastaHistorico);
    data::Historico(*c).Preparar();
  }
  data::ConexaoFirebird con(Pasta());
  data::TDm_Etiquetas dm(con);
  dm.LerTodos(0);
  auto& produtos = dm.Cds(data::Cds::GridProdAll);
  etq::TMvkETQ etq;
  Entradas entradas(etq);
  labels::ResumoTrabalho resumo;
  for (auto _ : state) {
    state.PauseTiming();
    for (std::size_t l = 0; l < produtos.RecordCount(); ++l) produtos.Marcar(l, l < kCarreiras);
    state.ResumeTiming();
    if (comHistorico) {
      data::GravadorHistorico gravador(data::ConexaoDoHistorico({}, pastaHistorico),
                                       data::DadosDesteTrabalho(0, labels::kFiltroProdTodos, 3, 0));
      labels::TrabalhoEtiquetas trabalho(entradas, gravador.Fontes(dm, false), etq, [](int) {}, &gravador);
      const auto t0 = std::chrono::steady_clock::now();
      trabalho.bEtqCarreirasClick();
      const auto t1 = std::chrono::steady_clock::now();
      if (const auto falha = gravador.Terminar(data::SituacaoTrabalho::Concluido); !falha.empty())
        state.SkipWithError(falha.c_str());
      const auto t2 = std::chrono::steady_clock::now();
      state.counters["trab_ms"] = std::chrono::duration<double, std::milli>(t1 - t0).count();
      state.counters["term_ms"] = std::chrono::duration<double, std::milli>(t2 - t1).count();
      resumo = trabalho.Resumo();
    } else {
      labels::TrabalhoEtiquetas trabalho(entradas, dm, etq, [](int) {});
      trabalho.bEtqCarreirasClick();
      resumo = trabalho.Resumo();
    }
  }
  state.counters["carreiras"] = resumo.carreiras;
}
BENCHMARK(Trabalho1800)->ArgName("historico")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace



// The two reads of the history behind the changed-price list, each alone: the signature of every
// last label, and the whole last labels of 2,400 products.
namespace {
void SoAssinaturas(benchmark::State& state) {
  auto leitura = data::ConexaoDoHistorico({}, PastaHistoricoGrande());
  data::Historico h(*leitura);
  h.Preparar();
  for (auto _ : state) benchmark::DoNotOptimize(h.Assinaturas().size());
}
BENCHMARK(SoAssinaturas)->Unit(benchmark::kMillisecond);
void SoUltimas2400(benchmark::State& state) {
  auto leitura = data::ConexaoDoHistorico({}, PastaHistoricoGrande());
  data::Historico h(*leitura);
  h.Preparar();
  std::vector<std::int32_t> p;
  for (int i = 1; i <= 100000; i += 42) p.push_back(i);
  for (auto _ : state) benchmark::DoNotOptimize(h.Ultimas(p).size());
}
BENCHMARK(SoUltimas2400)->Unit(benchmark::kMillisecond);
}
BENCHMARK_MAIN();

// What a job's record costs by itself: the history attached, prepared, a job of 1,800 labels
// recorded in one batch and the attachment closed.
namespace {
void SoRegistro1800(benchmark::State& state) {
  const fs::path pastaHistorico = Pasta() / "historico-registro";
  fs::create_directories(pastaHistorico);
  { auto c = data::ConexaoDoHistorico({}, pastaHistorico); data::Historico(*c).Preparar(); }
  std::vector<data::EtiquetaImpressa> lote;
  for (int i = 1; i <= 1800; ++i) lote.push_back({i, labels::Moeda{i * 100}, "789", "Produto", 1});
  for (auto _ : state) {
    auto c = data::ConexaoDoHistorico({}, pastaHistorico);
    data::Historico h(*c);
    const auto t0 = std::chrono::steady_clock::now();
    h.Preparar();
    const auto t1 = std::chrono::steady_clock::now();
    const auto agora = data::MomentoHistorico(std::time(nullptr));
    const auto id = h.AbrirTrabalho(data::DadosDesteTrabalho(0, labels::kFiltroProdTodos, 3, 0), agora);
    h.Registrar(id, lote, {1800, 1800, 1800, data::SituacaoTrabalho::Concluido}, agora);
    const auto t2 = std::chrono::steady_clock::now();
    c.reset();
    const auto t3 = std::chrono::steady_clock::now();
    state.counters["preparar_ms"] = std::chrono::duration<double, std::milli>(t1 - t0).count();
    state.counters["gravar_ms"] = std::chrono::duration<double, std::milli>(t2 - t1).count();
    state.counters["fechar_ms"] = std::chrono::duration<double, std::milli>(t3 - t2).count();
  }
}
BENCHMARK(SoRegistro1800)->Unit(benchmark::kMillisecond);
}
