// The Windows build reaches Firebird through fbclient.dll, loaded when it first connects. On a PC
// without it (this test runs where no fbclient.dll exists: not beside it, not on the system's
// path, no Firebird installed) the connect fails with what to install, and nothing else breaks:
// the next connect looks for the library again.

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ClienteWindows.h"
#include "platform/Pastas.h"

namespace {

namespace fs = std::filesystem;

TEST(ClienteFirebird, WithoutTheClientLibraryTheConnectSaysWhatToInstallAndTriesAgainLater) {
  ASSERT_EQ(::GetModuleHandleW(L"fbclient.dll"), nullptr);
  const fs::path pasta = teste::PastaComConexao("C:\\Dados\\MORVEK.FDB");
  data::ConexaoFirebird conexao(pasta);

  for (int tentativa = 0; tentativa < 2; ++tentativa) {
    const std::string erro = teste::ErroBanco([&] { conexao.Open(); });
    EXPECT_EQ(teste::PrimeiraLinha(erro),
              "O cliente do Firebird (fbclient.dll) não foi encontrado, e sem ele o programa não lê o "
              "banco de dados: instale o cliente do Firebird para Windows 64 bits (o instalador do "
              "Firebird, com a opção de cliente), ou copie o fbclient.dll de 64 bits para a pasta do "
              "programa (" + teste::Utf8(platform::PastaDoExecutavel()) + ").");
    // Below it, the system's own text about the library.
    ASSERT_NE(erro.find('\n'), std::string::npos) << erro;
    EXPECT_NE(erro.find("fbclient.dll: ", erro.find('\n')), std::string::npos) << erro;
    EXPECT_FALSE(conexao.Connected());
  }
  // A query (the grid's load) connects first and fails the same way.
  EXPECT_THROW(conexao.Executar("select 1 from rdb$database", {}), data::EBancoDados);
  conexao.Close();
}

// A port must never write over the database: on Windows a path with a drive letter is a file of
// this PC, not a server called "C".
TEST(ClienteFirebird, ADatabaseOnADriveIsALocalFile) {
  const fs::path pasta = teste::PastaComConexao("C:\\Dados\\MORVEK.FDB");
  const auto locais = data::ConexaoFirebird(pasta).ArquivosLocais();
  ASSERT_EQ(locais.size(), 2u);
  EXPECT_EQ(locais[1].caminho, fs::path("C:\\Dados\\MORVEK.FDB"));
}

}  // namespace
