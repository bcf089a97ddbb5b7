// Loading all products (GridProdAll_CadCds) from the 100,000-product database into memory,
// against a bare fetch loop of the same query through the same client library that keeps
// nothing; and the in-memory LIKE filter over the loaded rows. The bytes-per-row counters give
// the table's own memory and the process's resident growth.
#include <benchmark/benchmark.h>
#include <ibase.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "data/Comandos.h"
#include "data/ConexaoFirebird.h"
#include "data/FonteSql.h"

namespace fs = std::filesystem;

namespace {

fs::path Pasta() {
  static const fs::path p = [] {
    auto pasta = fs::temp_directory_path() / ("etq-data-bench-" + std::to_string(::getpid()));
    fs::create_directories(pasta);
    std::ofstream(pasta / "dbxconnections.ini")
        << "[MORVEKEMPRESARIAL]\nDatabase=" ETQ_BANCO_GRANDE "\nUser_Name=sysdba\nSQLDialect=3\n";
    return pasta;
  }();
  return p;
}

long Residente() {
  long paginas = 0, residentes = 0;
  std::ifstream("/proc/self/statm") >> paginas >> residentes;
  return residentes * ::sysconf(_SC_PAGESIZE);
}

void CarregarGridProdAll(benchmark::State& state) {
  data::ConexaoFirebird con(Pasta());
  data::FonteSql f(con, "GridProdAll_CadCds", data::TextoComando(data::Cds::GridProdAll));
  f.Open();  // connect outside the timing
  f.Close();
  const long antes = Residente();
  for (auto _ : state) {
    f.Close();
    f.Open();
  }
  const auto linhas = static_cast<double>(f.RecordCount());
  state.counters["linhas"] = linhas;
  state.counters["bytes_tabela_por_linha"] = static_cast<double>(f.Dados().BytesOcupados()) / linhas;
  state.counters["bytes_residentes_por_linha"] = static_cast<double>(Residente() - antes) / linhas;
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(linhas));
}
BENCHMARK(CarregarGridProdAll)->Unit(benchmark::kMillisecond);

void Verificar(const ISC_STATUS* st) {
  if (st[0] == 1 && st[1]) {
    char texto[512];
    const ISC_STATUS* v = st;
    fb_interpret(texto, sizeof texto, &v);
    throw std::runtime_error(texto);
  }
}

// The same query, transaction kind and attachment character set, fetched into the client's
// buffers and dropped.
void LacoPuroDeFetch(benchmark::State& state) {
  ISC_STATUS_ARRAY st;
  isc_db_handle db = 0;
  const char dpb[] = {isc_dpb_version1, isc_dpb_user_name, 6, 's', 'y', 's', 'd', 'b', 'a',
                      isc_dpb_lc_ctype, 4, 'N', 'O', 'N', 'E'};
  isc_attach_database(st, 0, ETQ_BANCO_GRANDE, &db, sizeof dpb, dpb);
  Verificar(st);
  const char tpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed, isc_tpb_rec_version, isc_tpb_wait};
  const auto comando = data::TextoComando(data::Cds::GridProdAll);
  std::int64_t linhas = 0;
  for (auto _ : state) {
    isc_tr_handle tr = 0;
    isc_stmt_handle stmt = 0;
    isc_start_transaction(st, &tr, 1, &db, sizeof tpb, tpb);
    Verificar(st);
    isc_dsql_allocate_statement(st, &db, &stmt);
    Verificar(st);
    alignas(XSQLDA) char memoria[XSQLDA_LENGTH(8)] = {};
    auto* da = reinterpret_cast<XSQLDA*>(memoria);
    da->version = SQLDA_VERSION1;
    da->sqln = 8;
    isc_dsql_prepare(st, &tr, &stmt, 0, comando.c_str(), 3, da);
    Verificar(st);
    alignas(8) char buffer[8][128];
    short nulos[8];
    for (short i = 0; i < da->sqld; ++i) {
      da->sqlvar[i].sqldata = buffer[i];
      da->sqlvar[i].sqlind = &nulos[i];
    }
    isc_dsql_execute(st, &tr, &stmt, 3, nullptr);
    Verificar(st);
    linhas = 0;
    while (isc_dsql_fetch(st, &stmt, 3, da) == 0) ++linhas;
    Verificar(st);
    benchmark::DoNotOptimize(buffer);
    isc_dsql_free_statement(st, &stmt, DSQL_drop);
    isc_commit_transaction(st, &tr);
    Verificar(st);
  }
  state.counters["linhas"] = static_cast<double>(linhas);
  state.SetItemsProcessed(state.iterations() * linhas);
  isc_detach_database(st, &db);
}
BENCHMARK(LacoPuroDeFetch)->Unit(benchmark::kMillisecond);

void FiltroLike(benchmark::State& state) {
  data::ConexaoFirebird con(Pasta());
  data::FonteSql f(con, "GridProdAll_CadCds", data::TextoComando(data::Cds::GridProdAll));
  f.Open();
  f.SetFilter("PRODUTO_NOME LIKE'CAFÉ TORRADO ORGÂNICO%'");
  for (auto _ : state) {
    f.SetFiltered(false);
    f.SetFiltered(true);
  }
  state.counters["linhas"] = static_cast<double>(f.Dados().Linhas());
  state.counters["filtradas"] = static_cast<double>(f.RecordCount());
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(f.Dados().Linhas()));
}
BENCHMARK(FiltroLike)->Unit(benchmark::kMillisecond);

// The search as typed: the same prefix without case or accents, and anywhere in the name. The
// folded names are made at the first filter after a reading and kept, as typing does.
void FiltroDobrado(benchmark::State& state) {
  data::ConexaoFirebird con(Pasta());
  data::FonteSql f(con, "GridProdAll_CadCds", data::TextoComando(data::Cds::GridProdAll));
  f.Open();
  f.SetFiltroDobrado(true);
  f.SetFilter(state.range(0) ? "PRODUTO_NOME LIKE'%torrado organico%'"
                             : "PRODUTO_NOME LIKE'cafe torrado organico%'");
  f.SetFiltered(true);
  for (auto _ : state) {
    f.SetFiltered(false);
    f.SetFiltered(true);
  }
  state.counters["linhas"] = static_cast<double>(f.Dados().Linhas());
  state.counters["filtradas"] = static_cast<double>(f.RecordCount());
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(f.Dados().Linhas()));
}
BENCHMARK(FiltroDobrado)->ArgName("qualquerParte")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// What the first filter after a reading costs: every name folded once, then one filter pass.
void DobrarNomes(benchmark::State& state) {
  data::ConexaoFirebird con(Pasta());
  data::FonteSql f(con, "GridProdAll_CadCds", data::TextoComando(data::Cds::GridProdAll));
  f.SetFilter("PRODUTO_NOME LIKE'cafe torrado organico%'");
  f.SetFiltered(true);
  for (auto _ : state) {
    state.PauseTiming();
    f.SetFiltroDobrado(false);
    f.Close();
    f.Open();
    state.ResumeTiming();
    f.SetFiltroDobrado(true);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(f.Dados().Linhas()));
}
BENCHMARK(DobrarNomes)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
