// Engines of two lock folders must never meet on one database file: each program marks the file
// for its folder and is refused when another folder's mark is there. Marks of one process stand
// for other programs here: the kernel keeps them apart by open, as it does between processes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "PastaTeste.h"
#include "data/ConexaoFirebird.h"
#include "data/MotorEmbutido.h"

using data::MarcaDoBanco;
using teste::Erro;
namespace fs = std::filesystem;

namespace {

struct Marcas : ::testing::Test {
  fs::path raiz = teste::NovaPasta("etq-marcas");
  std::string banco = (raiz / "MORVEK.FDB").string();
  fs::path a = raiz / "travas-a", b = raiz / "travas-b";

  Marcas() {
    fs::copy_file(ETQ_BANCO_DEMO, banco);
    fs::create_directories(a);
    fs::create_directory_symlink(a, raiz / "link-a");
  }
  ~Marcas() override { fs::remove_all(raiz); }
};

}  // namespace

TEST_F(Marcas, SoUmaPastaDeTravasPorArquivo) {
  MarcaDoBanco primeira;
  ASSERT_FALSE(primeira.Tomar(banco, a).recusado);
  MarcaDoBanco outra;
  EXPECT_TRUE(outra.Tomar(banco, b).recusado);
  // Every spelling of the first folder shares the file, and the refused mark above held nothing
  // that would stop them.
  for (const fs::path& mesma : {a, fs::path(a.string() + "/"), raiz / "link-a", a / ".." / "travas-a"}) {
    SCOPED_TRACE(mesma);
    MarcaDoBanco m;
    EXPECT_FALSE(m.Tomar(banco, mesma).recusado);
  }
  // Let go, the file is free for the other folder, which then keeps the first out.
  primeira.Soltar();
  ASSERT_FALSE(outra.Tomar(banco, b).recusado);
  EXPECT_TRUE(primeira.Tomar(banco, a).recusado);
  // A file that is not there is not marked: the attach says what is wrong.
  EXPECT_FALSE(primeira.Tomar((raiz / "NAO-EXISTE.FDB").string(), a).recusado);
  EXPECT_FALSE(fs::exists(raiz / "NAO-EXISTE.FDB"));
}

// The connection holds its mark from before the attach to the detach, and is refused, closed,
// while another folder's mark is on the file.
TEST_F(Marcas, AConexaoMarcaEnquantoLigada) {
  teste::EscreverConexoes(raiz, "Database=" + banco + "\r\nUser_Name=sysdba\r\n");
  const fs::path travas = data::PrepararMotorEmbutido(banco).travas;
  const fs::path outraPasta = travas == a ? b : a;
  data::ConexaoFirebird c(raiz);
  c.Open();
  MarcaDoBanco outra;
  EXPECT_TRUE(outra.Tomar(banco, outraPasta).recusado);
  c.Close();
  ASSERT_FALSE(outra.Tomar(banco, outraPasta).recusado);
  const std::string erro = Erro([&] { c.Open(); });
  EXPECT_EQ(erro.rfind("O banco de dados '" + banco + "' está aberto por um programa de outro usuário que "
                       "não compartilha com este as travas do Firebird", 0), 0u) << erro;
  EXPECT_NE(erro.find("(Database=localhost:" + banco + " em " + (raiz / "dbxconnections.ini").string() + ")"),
            std::string::npos) << erro;
  EXPECT_FALSE(c.Connected());
  outra.Soltar();
  EXPECT_EQ(Erro([&] { c.Open(); }), "(no error)");
}
