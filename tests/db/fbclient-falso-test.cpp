// The Windows build with an fbclient.dll beside the program (here a stand-in, the machine has no
// real one): the library is loaded from there, the program's calls reach it with their
// arguments (the variadic isc_start_transaction as isc_start_multiple with one database), a
// Windows error code in its answer gives the clerk the same message as on Linux, and an attach
// left waiting by a silent server is given up as on Linux.

#include <gtest/gtest.h>
#include <winsock2.h>
#include <windows.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "ClienteWindows.h"
#include "data/ClienteFirebird.h"
#include "etq/Cancelamento.h"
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

// A server that took the connection and never answers: the client waits in recv() with no bound
// of its own, and there is no handle to cancel yet. The program's watch breaks its socket off,
// at the time-out or at once on a stop request.
class ServidorMudo : public ::testing::Test {
protected:
  void SetUp() override {
    WSADATA d;
    ASSERT_EQ(::WSAStartup(MAKEWORD(2, 2), &d), 0);
    ouvinte_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int n = sizeof a;
    ASSERT_EQ(::bind(ouvinte_, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ASSERT_EQ(::listen(ouvinte_, 8), 0);  // connections wait in the backlog, unanswered
    ::getsockname(ouvinte_, reinterpret_cast<sockaddr*>(&a), &n);
    banco_ = "127.0.0.1/" + std::to_string(ntohs(a.sin_port)) + ":C:\\Dados\\MORVEK.FDB";
  }
  void TearDown() override {
    ::closesocket(ouvinte_);
    ::WSACleanup();
  }

  SOCKET ouvinte_ = INVALID_SOCKET;
  std::string banco_;
};

TEST_F(ServidorMudo, TheAttachFailsAtTheTimeOut) {
  data::ConexaoFirebird conexao(teste::PastaComConexao(banco_));
  conexao.SetTempoEspera(std::chrono::seconds(1));
  EXPECT_EQ(ErroBanco([&] { conexao.Open(); }),
            "O servidor do banco de dados não respondeu em 1 s (" + banco_ + ").");
  EXPECT_FALSE(conexao.Connected());
}

TEST_F(ServidorMudo, AStopRequestBreaksTheAttachOff) {
  data::ConexaoFirebird conexao(teste::PastaComConexao(banco_));
  etq::Cancelamento pedido;
  conexao.SetCancelamento(&pedido);
  std::thread clerk([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    pedido.Pedir();
  });
  EXPECT_THROW(conexao.Open(), etq::Cancelado);
  clerk.join();
  EXPECT_FALSE(conexao.Connected());
}

}  // namespace
