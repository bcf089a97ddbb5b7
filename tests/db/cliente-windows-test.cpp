// The Windows build reaches Firebird through fbclient.dll, loaded when it first connects. On a PC
// without it (this test runs where no fbclient.dll exists: not beside it, not on the system's
// path, no Firebird installed) the connect fails with what to install, and nothing else breaks:
// the next connect looks for the library again.

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "data/ConexaoFirebird.h"
#include "platform/Pastas.h"

namespace {

namespace fs = std::filesystem;

std::string Erro(data::ConexaoFirebird& c) {
  try {
    c.Open();
  } catch (const data::EBancoDados& e) {
    return e.what();
  }
  return "(no error)";
}

std::string Utf8(const fs::path& p) {
  const auto u = p.u8string();
  return std::string(u.begin(), u.end());
}

TEST(ClienteFirebird, WithoutTheClientLibraryTheConnectSaysWhatToInstallAndTriesAgainLater) {
  ASSERT_EQ(::GetModuleHandleW(L"fbclient.dll"), nullptr);
  // A folder with an accent: the message names paths as the clerk reads them.
  const fs::path pasta = fs::temp_directory_path() / fs::path(u8"conexão-sem-cliente");
  fs::remove_all(pasta);
  fs::create_directories(pasta);
  std::ofstream(pasta / "dbxconnections.ini", std::ios::binary)
      << "[MORVEKEMPRESARIAL]\r\nDatabase=C:\\Dados\\MORVEK.FDB\r\nUser_Name=SYSDBA\r\n";
  data::ConexaoFirebird conexao(pasta);

  for (int tentativa = 0; tentativa < 2; ++tentativa) {
    const std::string erro = Erro(conexao);
    const std::string primeira = erro.substr(0, erro.find('\n'));
    EXPECT_EQ(primeira,
              "O cliente do Firebird (fbclient.dll) não foi encontrado, e sem ele o programa não lê o "
              "banco de dados: instale o cliente do Firebird para Windows 64 bits (o instalador do "
              "Firebird, com a opção de cliente), ou copie o fbclient.dll de 64 bits para a pasta do "
              "programa (" + Utf8(platform::PastaDoExecutavel()) + ").");
    // Below it, the system's own text about the library.
    ASSERT_NE(erro.find('\n'), std::string::npos) << erro;
    EXPECT_NE(erro.find("fbclient.dll: ", erro.find('\n')), std::string::npos) << erro;
    EXPECT_FALSE(conexao.Connected());
  }
  // A query (the grid's load) connects first and fails the same way.
  EXPECT_THROW(conexao.Executar("select 1 from rdb$database", {}), data::EBancoDados);
  conexao.Close();
  fs::remove_all(pasta);
}

}  // namespace
