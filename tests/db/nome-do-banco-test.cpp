// The connection file's Database read as Firebird's client reads it, and whether the host it
// names is this machine: the file it names must be guarded from the ports however it is written.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "data/ConexaoFirebird.h"
#include "data/NomeDoBanco.h"

using data::ArquivoDoBanco;
using data::EhEstaMaquina;
using data::LerNomeDoBanco;
namespace fs = std::filesystem;

namespace {

platform::EnderecoIp Ip(const std::string& ipv6) { return *platform::LerIpv6(ipv6); }

// A shop's PC as its system describes itself: a short name and a full one, a LAN address and a
// link-local one.
const platform::EstaMaquina kCaixa{{"Caixa1", "pdv.loja.local"},
                                   {Ip("::ffff:192.168.0.10"), Ip("fe80::1234")}};

std::string NomeDoComputador() {
#ifdef _WIN32
  const char* nome = std::getenv("COMPUTERNAME");
  return nome ? nome : "";
#else
  char nome[256] = {};
  return ::gethostname(nome, sizeof nome - 1) == 0 ? nome : "";
#endif
}

}  // namespace

TEST(NomeDoBanco, EveryFormTheClientTakes) {
  struct Caso {
    std::string database, host, caminho;
  };
  const Caso casos[] = {
      /* 0*/ {"/dados/MORVEK.FDB", "", "/dados/MORVEK.FDB"},
      /* 1*/ {"MORVEK.FDB", "", "MORVEK.FDB"},
      /* 2*/ {"C:\\Dados\\MORVEK.FDB", "", "C:\\Dados\\MORVEK.FDB"},  // a drive, not host "C"
      /* 3*/ {"c:/Dados/MORVEK.FDB", "", "c:/Dados/MORVEK.FDB"},
      /* 4*/ {"/dados/loja:1.fdb", "", "/dados/loja:1.fdb"},  // an absolute path, colon or not
      /* 5*/ {"servidor:/dados/MORVEK.FDB", "servidor", "/dados/MORVEK.FDB"},
      /* 6*/ {"servidor:C:\\Dados\\MORVEK.FDB", "servidor", "C:\\Dados\\MORVEK.FDB"},
      /* 7*/ {"servidor/3051:/dados/MORVEK.FDB", "servidor", "/dados/MORVEK.FDB"},
      /* 8*/ {"servidor/gds_db:employee", "servidor", "employee"},
      /* 9*/ {"[::1]:/dados/MORVEK.FDB", "::1", "/dados/MORVEK.FDB"},
      /*10*/ {"[fe80::1%eth0]/3051:/dados/MORVEK.FDB", "fe80::1%eth0", "/dados/MORVEK.FDB"},
      /*11*/ {"inet://servidor/C:\\Dados\\MORVEK.FDB", "servidor", "C:\\Dados\\MORVEK.FDB"},
      /*12*/ {"inet://servidor//dados/MORVEK.FDB", "servidor", "/dados/MORVEK.FDB"},
      // The URL's path without its second slash still means the absolute path.
      /*13*/ {"inet://servidor/dados/MORVEK.FDB", "servidor", "/dados/MORVEK.FDB"},
      /*14*/ {"inet://servidor/employee", "servidor", "employee"},
      /*15*/ {"INET4://servidor:3051//dados/MORVEK.FDB", "servidor", "/dados/MORVEK.FDB"},
      /*16*/ {"inet6://[::1]:3051//dados/MORVEK.FDB", "::1", "/dados/MORVEK.FDB"},
      /*17*/ {"inet6://::1//dados/MORVEK.FDB", "::1", "/dados/MORVEK.FDB"},
      // No host: the local server.
      /*18*/ {"inet://employee", "localhost", "employee"},
      /*19*/ {"inet:///dados/MORVEK.FDB", "localhost", "/dados/MORVEK.FDB"},
      /*20*/ {"wnet://servidor/C:\\Dados\\MORVEK.FDB", "servidor", "C:\\Dados\\MORVEK.FDB"},
      /*21*/ {"wnet://C:\\Dados\\MORVEK.FDB", "localhost", "C:\\Dados\\MORVEK.FDB"},
      /*22*/ {"\\\\servidor\\C:\\Dados\\MORVEK.FDB", "servidor", "C:\\Dados\\MORVEK.FDB"},
      /*23*/ {"\\\\.\\C:\\Dados\\MORVEK.FDB", ".", "C:\\Dados\\MORVEK.FDB"},
      /*24*/ {"XNET://C:\\Dados\\MORVEK.FDB", "", "C:\\Dados\\MORVEK.FDB"},
      /*25*/ {"", "", ""},
  };
  for (std::size_t i = 0; i < std::size(casos); ++i) {
    const auto nome = LerNomeDoBanco(casos[i].database);
    EXPECT_EQ(nome.host, casos[i].host) << i << ": " << casos[i].database;
    EXPECT_EQ(nome.caminho, casos[i].caminho) << i << ": " << casos[i].database;
  }
}

TEST(NomeDoBanco, ThisMachineByAnyOfItsNamesAndNoOther) {
  const char* estaMaquina[] = {
      "localhost", "LocalHost", "localhost.", "localhost.localdomain", "ip6-localhost",
      "banco.localhost", "127.0.0.1", "127.0.0.2", "127.255.255.254", "0.0.0.0",
      // the short forms the resolver reads as 127.0.0.1 and 0.0.0.0
      "127.1", "0x7f.0.0.1", "0177.0.0.1", "2130706433", "0",
      "::1", "[::1]", "0:0:0:0:0:0:0:1", "::", "::ffff:127.0.0.1", "::FFFF:7f00:2",
      "caixa1", "CAIXA1.", "caixa1.loja.local", "PDV", "pdv.loja.local",  // its names
      "192.168.0.10", "::ffff:192.168.0.10", "fe80::1234", "fe80::1234%eth0", "[FE80::1234]",
  };
  for (const char* h : estaMaquina) EXPECT_TRUE(EhEstaMaquina(h, kCaixa)) << h;

  const char* outra[] = {
      "servidor", "caixa10", "xcaixa1", "notlocalhost", "localhost.loja.local", "",
      "128.0.0.1", "126.255.255.255", "192.168.0.11", "10.0.0.1", "127.0.0.256", "1.2.3.4.5",
      "::2", "fe80::1235", "::ffff:10.0.0.1",
  };
  for (const char* h : outra) EXPECT_FALSE(EhEstaMaquina(h, kCaixa)) << h;
}

TEST(NomeDoBanco, TheFileGuardedIsTheOneThisMachineOpens) {
  struct Caso {
    std::string database;
    std::optional<std::string> arquivo;
  };
  const Caso casos[] = {
      /* 0*/ {"/dados/MORVEK.FDB", "/dados/MORVEK.FDB"},
      /* 1*/ {"LOCALHOST:/dados/MORVEK.FDB", "/dados/MORVEK.FDB"},
      /* 2*/ {"127.0.0.2/3050:/dados/MORVEK.FDB", "/dados/MORVEK.FDB"},
      /* 3*/ {"caixa1:C:\\Dados\\MORVEK.FDB", "C:\\Dados\\MORVEK.FDB"},
      /* 4*/ {"inet://localhost/dados/MORVEK.FDB", "/dados/MORVEK.FDB"},
      /* 5*/ {"[::1]:/dados/MORVEK.FDB", "/dados/MORVEK.FDB"},
      /* 6*/ {"\\\\.\\C:\\Dados\\MORVEK.FDB", "C:\\Dados\\MORVEK.FDB"},
      /* 7*/ {"xnet://C:\\Dados\\MORVEK.FDB", "C:\\Dados\\MORVEK.FDB"},
      /* 8*/ {"servidor:/dados/MORVEK.FDB", std::nullopt},
      /* 9*/ {"inet://servidor//dados/MORVEK.FDB", std::nullopt},
      /*10*/ {"\\\\servidor\\C:\\Dados\\MORVEK.FDB", std::nullopt},
      // An alias only the server's databases.conf resolves: the header check guards it.
      /*11*/ {"localhost:employee", std::nullopt},
      /*12*/ {"inet://employee", std::nullopt},
      /*13*/ {"localhost:", std::nullopt},
      /*14*/ {"", std::nullopt},
  };
  for (std::size_t i = 0; i < std::size(casos); ++i)
    EXPECT_EQ(ArquivoDoBanco(casos[i].database, kCaixa), casos[i].arquivo)
        << i << ": " << casos[i].database;
}

// This machine as its system describes it, through the connection file: its own host name in
// any case, and the loopback interface among its addresses.
TEST(NomeDoBanco, TheConnectionFileNamingThisMachineGuardsTheDatabase) {
  const std::string nome = NomeDoComputador();
  ASSERT_FALSE(nome.empty());
  std::string maiusculas = nome;
  for (char& c : maiusculas) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));

  // Removed however the test ends.
  struct Pasta {
    fs::path p;
    ~Pasta() { fs::remove_all(p); }
  } pasta{fs::temp_directory_path() / ("etq-nome-do-banco-" + std::to_string(::getpid()))};
  fs::create_directories(pasta.p);
  for (const std::string& host : {nome, maiusculas}) {
    std::ofstream(pasta.p / "dbxconnections.ini", std::ios::binary)
        << "[MORVEKEMPRESARIAL]\r\nDatabase=" << host << ":/dados/MORVEK.FDB\r\n";
    const auto locais = data::ConexaoFirebird(pasta.p).ArquivosLocais();
    ASSERT_EQ(locais.size(), 2u) << host;
    EXPECT_EQ(locais[1].caminho, fs::path("/dados/MORVEK.FDB")) << host;
    EXPECT_EQ(locais[1].descricao, "o banco de dados");
  }
#ifndef _WIN32
  const auto maquina = platform::LerEstaMaquina();
  EXPECT_NE(std::find(maquina.enderecos.begin(), maquina.enderecos.end(), Ip("::ffff:127.0.0.1")),
            maquina.enderecos.end());
#endif
}
