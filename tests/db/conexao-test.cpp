// The connection file is taken from the first folder that holds it (beside the executable, the
// user's config folder, /etc), looked up again at every connect until one succeeds; a query that
// fails gives back what it held on the server.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "PastaTeste.h"
#include "data/ConexaoFirebird.h"

using data::ConexaoFirebird;
using teste::Erro;
namespace fs = std::filesystem;

namespace {

struct Pastas : ::testing::Test {
  fs::path raiz = teste::NovaPasta("etq-conexao");
  fs::path banco = raiz / "MORVEK.FDB";
  std::vector<fs::path> pastas = {raiz / "bin", raiz / "config", raiz / "etc"};

  Pastas() {
    fs::copy_file(ETQ_BANCO_DEMO, banco);
    for (const auto& p : pastas) fs::create_directories(p);
  }
  ~Pastas() override { fs::remove_all(raiz); }

  void Boa(const fs::path& p) const {
    teste::EscreverConexoes(p, "Database=" + banco.string() + "\r\nUser_Name=sysdba\r\n");
  }
  // A file that fails if read, naming itself.
  static void Ruim(const fs::path& p) { teste::EscreverConexoes(p, "User_Name=sysdba\r\n"); }
};

}  // namespace

TEST_F(Pastas, OPrimeiroArquivoNaOrdemVence) {
  struct Caso { int vencedora; std::vector<int> ruins; };
  const Caso casos[] = {
      /*0*/ {0, {1, 2}},  // beside the executable wins over the user's and the system's
      /*1*/ {1, {2}},     // the user's over the system's
      /*2*/ {2, {}},      // the system's when nothing else is there
  };
  for (std::size_t i = 0; i < std::size(casos); ++i) {
    for (const auto& p : pastas) fs::remove(p / "dbxconnections.ini");
    Boa(pastas[casos[i].vencedora]);
    for (const int r : casos[i].ruins) Ruim(pastas[r]);
    ConexaoFirebird c(pastas);
    EXPECT_EQ(Erro([&] { c.Open(); }), "(no error)") << i;
    EXPECT_TRUE(c.Connected()) << i;
    EXPECT_EQ(c.Pasta(), pastas[casos[i].vencedora]) << i;
  }
  // A file that is there but wrong is not skipped: its own error names it.
  Ruim(pastas[0]);
  ConexaoFirebird c(pastas);
  EXPECT_EQ(Erro([&] { c.Open(); }),
            "O arquivo de conexão '" + (pastas[0] / "dbxconnections.ini").string() +
                "' ainda não diz qual é o banco de dados da loja. Abra-o num editor de texto e, na "
                "seção [MORVEKEMPRESARIAL], preencha Database (onde o servidor guarda o banco, por "
                "exemplo servidor:C:\\Morvek\\MorvekEmpresarial\\DB\\MORVEK.FDB), User_Name e "
                "Password (um usuário do Firebird que possa ler o banco); depois abra o programa de "
                "novo. Para conhecer o programa com o banco de demonstração, rode "
                "\"morvek-etiquetas-cli demo\" na pasta do programa.");
}

TEST_F(Pastas, SemArquivoAMensagemNomeiaCadaCaminhoEOProximoConnectProcuraDeNovo) {
  ConexaoFirebird c(pastas);
  const auto arq = [&](int i) { return (pastas[i] / "dbxconnections.ini").string(); };
  EXPECT_EQ(Erro([&] { c.Open(); }),
            "Driver/Connection Registry File '" + arq(0) + "' not found; também procurado em '" +
                arq(1) + "' e '" + arq(2) + "'");
  // The demo set up while the program runs is found at the next connect.
  Boa(pastas[1]);
  c.Open();
  EXPECT_EQ(c.Pasta(), pastas[1]);
}

// Whatever step of a run fails (the prepare, the binding, a column it cannot read, the fetch, a
// later statement of a batch), the run gives back its statements and its transaction: a long
// session of failed queries leaves the attachment as it found it, and still connected.
TEST_F(Pastas, ConsultasQueFalhamNaoDeixamNadaAbertoNoServidor) {
  using data::ValorParametro;
  Boa(pastas[0]);
  ConexaoFirebird c(pastas);
  struct Caso {
    const char* passo;
    std::function<void()> falhar;
  };
  const Caso casos[] = {
      /*0*/ {"prepare", [&] { c.Executar("SELEC 1 FROM RDB$DATABASE", {}); }},
      /*1*/ {"bind", [&] { c.Executar("SELECT 1 FROM RDB$DATABASE WHERE 1 = ?", {}); }},
      /*2*/ {"column", [&] { c.Executar("SELECT CAST(1 AS DOUBLE PRECISION) FROM RDB$DATABASE", {}); }},
      /*3*/ {"fetch", [&] { c.Executar("SELECT 1 / (RDB$RELATION_ID - RDB$RELATION_ID) FROM RDB$DATABASE", {}); }},
      /*4*/ {"batch", [&] {
               c.ExecutarEmTransacao({{"EXECUTE BLOCK AS BEGIN END", {}}, {"SELEC 1", {ValorParametro::Int(1)}}});
             }},
  };
  for (int vez = 0; vez < 20; ++vez)
    for (std::size_t i = 0; i < std::size(casos); ++i)
      ASSERT_NE(Erro(casos[i].falhar), "(no error)") << casos[i].passo;
  ASSERT_TRUE(c.Connected());
  // Only the transaction and the statement asking are there.
  const auto t = c.Executar(
      "SELECT (SELECT COUNT(*) FROM MON$TRANSACTIONS WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION), "
      "(SELECT COUNT(*) FROM MON$STATEMENTS WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION) FROM RDB$DATABASE",
      {});
  ASSERT_EQ(t.Linhas(), 1u);
  EXPECT_EQ(t.Numero(0, 0), 1);
  EXPECT_EQ(t.Numero(0, 1), 1);
}
