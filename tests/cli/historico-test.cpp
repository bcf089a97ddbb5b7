// The print history as a shop uses it: labels printed, prices changed in the ERP, and the list of
// shelf labels that went stale; a job stopped halfway, and a history that cannot be reached.
#include <set>

#include "Instalacao.h"

using namespace teste;

namespace {

// Changes the ERP's own tables of the test's copy of the database, as the ERP would.
void MudarNoErp(const Instalacao& i, const std::string& sql) {
  const fs::path script = i.pasta / "mudanca.sql";
  std::ofstream(script) << "SET NAMES UTF8;\nCONNECT '" << (i.pasta / "MORVEK.FDB").string()
                        << "' USER 'SYSDBA';\n" << sql << "\nCOMMIT;\n";
  const std::string cmd = "isql-fb -q -b -i " + Aspas(script.string()) + " >/dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << sql;
}

// The values of one column of a tab-separated listing, by the column's name.
std::vector<std::string> Coluna(const std::string& listagem, const std::string& nome) {
  std::istringstream linhas(listagem);
  std::string linha;
  std::getline(linhas, linha);
  std::vector<std::string> cabecalho;
  for (std::istringstream c(linha); std::getline(c, linha, '\t');) cabecalho.push_back(linha);
  const auto p = std::find(cabecalho.begin(), cabecalho.end(), nome);
  if (p == cabecalho.end()) return {"sem a coluna " + nome};
  const auto indice = static_cast<std::size_t>(p - cabecalho.begin());
  std::vector<std::string> valores;
  while (std::getline(linhas, linha)) {
    std::vector<std::string> campos;
    std::istringstream c(linha);
    for (std::string campo; std::getline(c, campo, '\t');) campos.push_back(campo);
    if (linha.back() == '\t') campos.emplace_back();
    valores.push_back(indice < campos.size() ? campos[indice] : "");
  }
  return valores;
}

std::set<std::string> Codigos(const Saida& s) {
  const auto c = Coluna(s.out, "COD");
  return {c.begin(), c.end()};
}

const std::string kProdutos = "--tela produtos --formato 1 --campos 1 ";

}  // namespace

TEST(Historico, ChangedPricesListTheStaleLabelsUntilPrintedAgain) {
  Instalacao i;
  Saida s = i.Rodar("imprimir " + kProdutos + "--filtro todos --marcar 1,2,3,4,5 " + kPorta);
  ASSERT_EQ(s.status, 0) << s.err;
  s = i.Rodar("listar --tela produtos --filtro alterados");
  ASSERT_EQ(s.status, 0) << s.err;
  EXPECT_EQ(Codigos(s), std::set<std::string>{}) << s.out;

  MudarNoErp(i, "UPDATE emp_produto SET prd_pcovenda_emb1 = prd_pcovenda_emb1 + 1 WHERE prd_id IN (2, 4);\n"
                "UPDATE emp_produto_fornecedor SET fpd_codbarra = '7891234567888' WHERE fpd_fkprd_id = 5;");
  s = i.Rodar("listar --tela produtos --filtro alterados");
  ASSERT_EQ(s.status, 0) << s.err;
  EXPECT_EQ(Codigos(s), (std::set<std::string>{"2", "4", "5"})) << s.out;
  // Every row ticked, with what the shelf label says and when it was printed.
  for (const auto& m : Coluna(s.out, "TARCALC_STATUSINSERCAO")) EXPECT_EQ(m, "T");
  const auto etiquetas = Coluna(s.out, "ETIQUETA");
  EXPECT_NE(std::find(etiquetas.begin(), etiquetas.end(), "R$ 9,99 · 7891234567895 · D'AGUA COCO INTEGRAL 1L"),
            etiquetas.end())
      << s.out;
  for (const auto& quando : Coluna(s.out, "IMPRESSA_EM")) EXPECT_EQ(quando.size(), 16u) << quando;

  // Products never printed join the list only when asked for.
  s = i.Rodar("listar --tela produtos --filtro alterados --nunca-impressos");
  EXPECT_EQ(Codigos(s).size(), 3u + 9u) << s.out;

  s = i.Rodar("imprimir " + kProdutos + "--filtro alterados " + kPorta);
  ASSERT_EQ(s.status, 0) << s.err;
  EXPECT_EQ(s.out, "Impressão concluída: 4 carreiras e 4 etiquetas impressas de 4 registros marcados.\n");
  s = i.Rodar("listar --tela produtos --filtro alterados");
  EXPECT_EQ(Codigos(s), std::set<std::string>{}) << s.out;

  // The two jobs, newest first; the first printed again at today's prices.
  s = i.Rodar("historico");
  ASSERT_EQ(s.status, 0) << s.err;
  EXPECT_EQ(Coluna(s.out, "FILTRO"), (std::vector<std::string>{"Preço alterado", "Todos"})) << s.out;
  EXPECT_EQ(Coluna(s.out, "ETIQUETAS"), (std::vector<std::string>{"4", "6"})) << s.out;
  EXPECT_EQ(Coluna(s.out, "SITUACAO"), (std::vector<std::string>{"impresso", "impresso"})) << s.out;
  const std::string primeiro = Coluna(s.out, "ID").back();
  fs::remove(i.pasta / "saida.prn");
  s = i.Rodar("imprimir --formato 1 --campos 1 --repetir " + primeiro + " " + kPorta);
  ASSERT_EQ(s.status, 0) << s.err;
  EXPECT_EQ(s.out, "Impressão concluída: 6 carreiras e 6 etiquetas impressas de 6 registros marcados.\n");
  EXPECT_NE(i.Fluxo().find("7891234567888"), std::string::npos);  // today's bar code of product 5
}

// What reached the port is recorded, no more: the products stopped before stay on the list.
TEST(Historico, StoppedJobRecordsWhatReachedThePort) {
  Instalacao i;
  Processo p = i.Iniciar("imprimir --tela produtos --formato 4 --filtro todos "
                         "--porta FILE:saida.prn --pausa 400");
  ASSERT_TRUE(i.EsperarFormularios(3, std::chrono::seconds(30)));
  ASSERT_TRUE(p.EsperarSinalTratado(SIGINT, std::chrono::seconds(10)));
  p.Sinal(SIGINT);
  const Saida s = p.Esperar(std::chrono::seconds(30));
  ASSERT_EQ(s.status, 130) << s.err;
  const int impressos = i.Formularios();
  ASSERT_GE(impressos, 3);
  ASSERT_LT(impressos, 18);

  const Saida h = i.Rodar("historico");
  EXPECT_EQ(Coluna(h.out, "ETIQUETAS"), std::vector<std::string>{std::to_string(impressos)}) << h.out;
  EXPECT_EQ(Coluna(h.out, "SITUACAO"),
            std::vector<std::string>{"cancelado após " + std::to_string(impressos) + " carreiras"});
  // One shelf label a row: the rows printed are the first products of the list.
  const Saida nunca = i.Rodar("listar --tela produtos --filtro alterados --nunca-impressos");
  const Saida todos = i.Rodar("listar --tela produtos --filtro todos");
  const auto lista = Coluna(todos.out, "COD");
  const auto faltam = Coluna(nunca.out, "COD");
  ASSERT_EQ(faltam.size(), lista.size() - static_cast<std::size_t>(impressos)) << nunca.out;
  EXPECT_TRUE(std::equal(faltam.begin(), faltam.end(), lista.begin() + impressos));
}

TEST(Historico, UnreachableHistoryPrintsAndSaysSo) {
  Instalacao i;
  // A server that refuses at once: port 1 of this machine.
  std::ofstream(i.pasta / "dbxconnections.ini", std::ios::app | std::ios::binary)
      << "\r\n[HISTORICO]\r\nDatabase=127.0.0.1/1:/var/lib/etiquetas/HISTORICO.FDB\r\nUser_Name=SYSDBA\r\n";
  const Saida s = i.Rodar("imprimir " + kProdutos + "--filtro codigo --valor 3 " + kPorta);
  EXPECT_EQ(s.status, 0) << s.err;
  EXPECT_EQ(s.out, "Impressão concluída: 1 carreira e 1 etiqueta impressa de 1 registro marcado.\n");
  EXPECT_EQ(i.Formularios(), 1);
  EXPECT_NE(s.err.find("aviso: Esta impressão não foi registrada no histórico de impressões"),
            std::string::npos)
      << s.err;
  // The list that needs it says why it cannot be made.
  const Saida l = i.Rodar("listar --tela produtos --filtro alterados");
  EXPECT_EQ(l.status, 1);
  EXPECT_NE(l.err.find("127.0.0.1/1"), std::string::npos) << l.err;
}
