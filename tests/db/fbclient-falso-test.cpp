// The Windows build with an fbclient.dll beside the program (here a stand-in, the machine has no
// real one): the library is loaded from there, the program's calls reach it with their
// arguments (the variadic isc_start_transaction as isc_start_multiple with one database), and a
// Windows error code in its answer gives the clerk the same message as on Linux.

#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>

#include "ClienteWindows.h"
#include "data/ClienteFirebird.h"
#include "platform/Pastas.h"

namespace {

using teste::ErroBanco;

std::string Chamadas() {
  const HMODULE m = ::GetModuleHandleW(L"fbclient.dll");
  if (m == nullptr) return "(not loaded)";
  const FARPROC f = ::GetProcAddress(m, "falso_chamadas");
  const char* (*chamadas)() = nullptr;
  static_assert(sizeof f == sizeof chamadas);
  std::memcpy(&chamadas, &f, sizeof f);
  return chamadas ? chamadas() : "(no log)";
}

TEST(ClienteFalso, TheLibraryBesideTheProgramTakesEveryCallWithItsArguments) {
  const auto pasta = teste::PastaComConexao("C:\\Dados\\EXISTE.FDB");
  data::ConexaoFirebird conexao(pasta);
  EXPECT_EQ(ErroBanco([&] { conexao.Executar("select 1 from rdb$database", {}); }),
            "codigo 335544382 falso: select 1 from rdb$database");
  // The query failed, the attachment did not.
  EXPECT_TRUE(conexao.Connected());
  conexao.Close();
  // TPB: version 3, read, read committed, record version, wait.
  EXPECT_EQ(Chamadas(),
            "attach C:\\Dados\\EXISTE.FDB;start 1 7 5 3;allocate 7;prepare 9 11 3;free 11;rollback 9;detach 7;");
  std::error_code ec;
  EXPECT_TRUE(std::filesystem::equivalent(data::ArquivoDoClienteFirebird(),
                                          platform::PastaDoExecutavel() / "fbclient.dll", ec));
}

TEST(ClienteFalso, AMissingDatabaseFileIsNamedAsOnLinux) {
  const auto pasta = teste::PastaComConexao("C:\\Dados\\MORVEK.FDB");
  data::ConexaoFirebird conexao(pasta);
  const std::string erro = ErroBanco([&] { conexao.Open(); });
  EXPECT_EQ(teste::PrimeiraLinha(erro), "O banco de dados 'C:\\Dados\\MORVEK.FDB' não existe: confira o caminho na "
                                        "linha Database de " + (pasta / "dbxconnections.ini").string() + ".");
  EXPECT_NE(erro.find("codigo 335544344 CreateFile (open) C:\\Dados\\MORVEK.FDB"), std::string::npos) << erro;
  EXPECT_FALSE(conexao.Connected());
}

}  // namespace
