// The connection against the real Firebird server that scripts/services.sh starts on 127.0.0.1:
// a wrong password, a server that cannot be reached, one that goes away while connected, and
// the reconnect once it is back. "Down" is a loopback relay in front of the server being
// stopped: to the client that is the same refused or broken TCP connection, and the shared
// server stays up for everyone else.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

#include "PastaTeste.h"
#include "Rele.h"
#include "data/DmEtiquetas.h"
#include "etq/Cancelamento.h"

using namespace data;
using teste::Erro;
namespace fs = std::filesystem;

namespace {

std::string Ambiente(const char* nome) {
  const char* v = std::getenv(nome);
  return v ? v : "";
}

class Servidor : public ::testing::Test {
protected:
  void SetUp() override {
    senha_ = Ambiente("ETQ_FB_SENHA");
    banco_ = Ambiente("ETQ_TESTE_FB_BANCO");
    porta_ = std::atoi(Ambiente("ETQ_TESTE_FB_PORTA").c_str());
    ASSERT_TRUE(!senha_.empty() && !banco_.empty() && porta_ > 0)
        << "the Firebird test server is not set up: source scripts/services.sh first";
    // The connection file holds the real SYSDBA password: a folder and a file of our own.
    pasta_ = teste::NovaPasta("etq-servidor");
    fs::permissions(pasta_, fs::perms::owner_all);
  }
  void TearDown() override { fs::remove_all(pasta_); }

  void Conexoes(const std::string& database, const std::string& senha) {
    const int fd = ::open((pasta_ / "dbxconnections.ini").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    ::close(fd);
    teste::EscreverConexoes(pasta_, "Database=" + database + "\r\nUser_Name=sysdba\r\nPassword=" + senha +
                                        "\r\nRole=RoleName\r\nSQLDialect=3\r\n");
  }

  std::string senha_, banco_;
  int porta_ = 0;
  fs::path pasta_;
};

TEST_F(Servidor, WrongPasswordGivesTheClientTextAndNoLogin) {
  ConexaoFirebird con(pasta_);
  TDm_Etiquetas dm(con);
  Conexoes("127.0.0.1/" + std::to_string(porta_) + ":" + banco_, senha_ + "x");
  // What to do first, then the client's own text.
  const std::string senha = Erro([&] { dm.DataModuleCreate(); });
  EXPECT_EQ(senha.substr(0, senha.find(": confira")),
            "O banco de dados '127.0.0.1/" + std::to_string(porta_) + ":" + banco_ +
                "' recusou o usuário ou a senha");
  EXPECT_EQ(senha.substr(senha.find('\n') + 1),
            "Your user name and password are not defined. Ask your database administrator to set up a "
            "Firebird login.");
  EXPECT_FALSE(con.Connected());
  EXPECT_FALSE(dm.Cds(Cds::GridProdAll).Active());

  Conexoes("127.0.0.1:" + banco_, senha_);
  EXPECT_EQ(fs::status(pasta_).permissions() & fs::perms::all, fs::perms::owner_all);
  EXPECT_EQ(fs::status(pasta_ / "dbxconnections.ini").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  dm.DataModuleCreate();
  EXPECT_TRUE(con.Connected());
  EXPECT_EQ(dm.Cds(Cds::GridProdAll).RecordCount(), 18u);
  EXPECT_EQ(dm.AplicarFiltro(0, 1, "000123", "").fonte->RecordCount(), 5u);
}

TEST_F(Servidor, ServerDownFailsWithTheClientTextAndReconnectsWhenBack) {
  teste::Rele rele(porta_);
  rele.Iniciar();
  rele.Parar();  // the port is known and nothing listens on it
  ConexaoFirebird con(pasta_);
  TDm_Etiquetas dm(con);
  Conexoes("127.0.0.1/" + std::to_string(rele.Porta()) + ":" + banco_, senha_);
  const auto erro = Erro([&] { dm.DataModuleCreate(); });
  EXPECT_EQ(erro.rfind("O servidor do banco de dados '127.0.0.1/", 0), 0u) << erro;
  EXPECT_EQ(erro.substr(erro.find('\n') + 1)
                .rfind("Unable to complete network request to host \"127.0.0.1\".\nFailed to establish a connection.", 0),
            0u)
      << erro;
  EXPECT_FALSE(con.Connected());

  rele.Iniciar();
  dm.DataModuleCreate();
  EXPECT_TRUE(con.Connected());
  EXPECT_EQ(dm.Cds(Cds::GridClienteAll).RecordCount(), 10u);
}

TEST_F(Servidor, ALostConnectionClosesAndTheNextOpenConnectsAgain) {
  teste::Rele rele(porta_);
  rele.Iniciar();
  ConexaoFirebird con(pasta_);
  TDm_Etiquetas dm(con);
  Conexoes("127.0.0.1/" + std::to_string(rele.Porta()) + ":" + banco_, senha_);
  dm.DataModuleCreate();
  auto& f = dm.Cds(Cds::GridProdAll);
  ASSERT_EQ(f.RecordCount(), 18u);

  rele.Parar();
  const auto erro = Erro([&] { f.Reabrir(); });
  EXPECT_NE(erro.find("connection"), std::string::npos) << erro;
  EXPECT_FALSE(f.Active());
  EXPECT_FALSE(con.Connected());
  // Still down: the next try fails the same way, nothing half-open.
  EXPECT_NE(Erro([&] { f.Open(); }).find("Unable to complete network request"), std::string::npos);

  rele.Iniciar();
  f.Reabrir();
  EXPECT_TRUE(con.Connected());
  EXPECT_EQ(f.RecordCount(), 18u);
}

// A server that stops answering: the relay holds every byte, as a stopped server process would.
class Congelado : public Servidor {
protected:
  void SetUp() override {
    Servidor::SetUp();
    rele = std::make_unique<teste::Rele>(porta_);
    rele->Iniciar();
    database_ = "127.0.0.1/" + std::to_string(rele->Porta()) + ":" + banco_;
    Conexoes(database_, senha_);
    con = std::make_unique<ConexaoFirebird>(pasta_);
    dm = std::make_unique<TDm_Etiquetas>(*con);
  }
  // The short time-out only while frozen: a loaded machine may well keep a live server busy
  // for a second.
  void Congelar(const std::function<void(teste::Rele&)>& como) {
    con->SetTempoEspera(std::chrono::seconds(1));
    como(*rele);
  }
  void Descongelar() {
    rele->Descongelar();
    con->SetTempoEspera(ConexaoFirebird::kEsperaPadrao);
  }
  std::string SemResposta() const {
    return "O servidor do banco de dados não respondeu em 1 s (" + database_ + ").";
  }

  std::unique_ptr<teste::Rele> rele;
  std::string database_;
  std::unique_ptr<ConexaoFirebird> con;
  std::unique_ptr<TDm_Etiquetas> dm;
};

TEST_F(Congelado, AStalledQueryFailsAtTheTimeOutAndTheNextOneReconnects) {
  dm->DataModuleCreate();
  auto& f = dm->Cds(Cds::GridProdAll);
  Congelar([](teste::Rele& r) { r.Congelar(); });
  EXPECT_EQ(Erro([&] { f.Reabrir(); }), SemResposta());
  EXPECT_FALSE(f.Active());
  EXPECT_FALSE(con->Connected());

  Descongelar();
  f.Reabrir();
  EXPECT_TRUE(con->Connected());
  EXPECT_EQ(f.RecordCount(), 18u);
}

// The client bounds its first exchange with the server itself, but not the login after it.
TEST_F(Congelado, AnAttachToASilentServerFailsAtTheTimeOut) {
  const std::vector<std::pair<const char*, std::function<void(teste::Rele&)>>> casos = {
      {"before the accept", [](teste::Rele& r) { r.Congelar(); }},
      {"after the accept", [](teste::Rele& r) { r.Congelar(true); }},
      {"during the login", [](teste::Rele& r) { r.CongelarDepoisDe(1); }},
  };
  for (const auto& [nome, congelar] : casos) {
    SCOPED_TRACE(nome);
    Congelar(congelar);
    EXPECT_EQ(Erro([&] { con->Open(); }), SemResposta());
    EXPECT_FALSE(con->Connected());
    Descongelar();
    con->Open();
    EXPECT_TRUE(con->Connected());
    con->Close();
  }
}

// A listener whose backlog is full drops the SYN: the client's connect() would wait for the
// kernel's two minutes.
TEST_F(Congelado, AnAttachWhoseConnectionIsNeverAcceptedFailsAtTheTimeOut) {
  const int ouvinte = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t n = sizeof a;
  ASSERT_EQ(::bind(ouvinte, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ASSERT_EQ(::listen(ouvinte, 0), 0);
  ::getsockname(ouvinte, reinterpret_cast<sockaddr*>(&a), &n);
  std::vector<int> fila;
  for (int i = 0; i < 3; ++i) {
    fila.push_back(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0));
    ::connect(fila.back(), reinterpret_cast<sockaddr*>(&a), sizeof a);
  }
  database_ = "127.0.0.1/" + std::to_string(ntohs(a.sin_port)) + ":" + banco_;
  Conexoes(database_, senha_);
  con->SetTempoEspera(std::chrono::seconds(1));
  EXPECT_EQ(Erro([&] { con->Open(); }), SemResposta());
  EXPECT_FALSE(con->Connected());
  for (int fd : fila) ::close(fd);
  ::close(ouvinte);
}

TEST_F(Congelado, AStopRequestBreaksOffAFrozenQueryAtOnce) {
  etq::Cancelamento pedido;
  con->SetCancelamento(&pedido);
  dm->DataModuleCreate();  // the default time-out: only the request can end it in time
  auto& f = dm->Cds(Cds::GridClienteAll);
  rele->Congelar();
  pedido.Pedir();
  EXPECT_THROW(f.Reabrir(), etq::Cancelado);
  EXPECT_FALSE(f.Active());

  pedido.Limpar();
  rele->Descongelar();
  f.Reabrir();
  EXPECT_EQ(f.RecordCount(), 10u);
}

// A live server hears the cancel: the query stops and the attachment stays.
TEST_F(Congelado, AStopRequestCancelsALongQueryOnALiveServerAndKeepsTheConnection) {
  etq::Cancelamento pedido;
  con->SetCancelamento(&pedido);
  con->Open();
  pedido.Pedir();
  EXPECT_THROW(con->Executar("select count(*) from rdb$fields a, rdb$fields b, rdb$fields c", {}),
               etq::Cancelado);
  EXPECT_TRUE(con->Connected());
  pedido.Limpar();
  EXPECT_EQ(con->Executar("select 1 from rdb$database", {}).Linhas(), 1u);
}

}  // namespace
