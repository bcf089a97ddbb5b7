// Where the program's files are found: beside the executable first, then the user's XDG folders,
// /etc and the install's data folder.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "settings/Locais.h"

using namespace settings;
namespace fs = std::filesystem;

namespace {

struct Ambiente {
  std::map<std::string, std::string> v;
  const char* operator()(const char* nome) const {
    const auto i = v.find(nome);
    return i == v.end() ? nullptr : i->second.c_str();
  }
};

// A temporary tree: an executable's folder and a home with empty XDG folders.
struct Arvore : ::testing::Test {
  fs::path raiz, bin, casa;
  Locais l;

  Arvore() {
    raiz = fs::temp_directory_path() /
           ("etq-locais-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(raiz);
    bin = raiz / "usr/bin";
    casa = raiz / "casa";
    fs::create_directories(bin);
    fs::create_directories(casa);
    l = LocaisDoAmbiente(bin, Ambiente{{{"HOME", casa.string()}}});
  }
  ~Arvore() override { fs::remove_all(raiz); }

  static void Criar(const fs::path& p) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << "[MORVEKEMPRESARIAL]\n";
  }
};

}  // namespace

TEST(Locais, PastasDoUsuarioVemDasVariaveisXdgOuDoPadraoSobHome) {
  struct Caso {
    std::map<std::string, std::string> ambiente;
    const char* config;
    const char* dados;
    const char* estado;
  };
  const Caso casos[] = {
      /*0*/ {{{"HOME", "/home/ana"}},
             "/home/ana/.config", "/home/ana/.local/share", "/home/ana/.local/state"},
      /*1*/ {{{"HOME", "/home/ana"}, {"XDG_CONFIG_HOME", "/x/c"}, {"XDG_DATA_HOME", "/x/d"},
              {"XDG_STATE_HOME", "/x/e"}},
             "/x/c", "/x/d", "/x/e"},
      // Empty and relative values are ignored, as the base directory rules say.
      /*2*/ {{{"HOME", "/home/ana"}, {"XDG_CONFIG_HOME", ""}, {"XDG_DATA_HOME", "rel/d"},
              {"XDG_STATE_HOME", "./e"}},
             "/home/ana/.config", "/home/ana/.local/share", "/home/ana/.local/state"},
  };
  for (std::size_t i = 0; i < std::size(casos); ++i) {
    const Locais l = LocaisDoAmbiente("/usr/bin", Ambiente{casos[i].ambiente});
    EXPECT_EQ(l.config, fs::path(casos[i].config) / "morvek-etiquetas") << i;
    EXPECT_EQ(l.dados, fs::path(casos[i].dados) / "morvek-etiquetas") << i;
    EXPECT_EQ(l.estado, fs::path(casos[i].estado) / "morvek-etiquetas") << i;
  }
}

TEST(Locais, SistemaEmEtcEDadosDaInstalacaoAPartirDoExecutavel) {
  const Locais usr = LocaisDoAmbiente("/usr/bin", Ambiente{{{"HOME", "/h"}}});
  EXPECT_EQ(usr.sistema, "/etc/morvek-etiquetas");
  EXPECT_EQ(usr.instalacao, "/usr/share/morvek-etiquetas");
  // Another prefix finds its own data folder.
  EXPECT_EQ(LocaisDoAmbiente("/opt/x/bin", Ambiente{{{"HOME", "/h"}}}).instalacao,
            "/opt/x/share/morvek-etiquetas");
}

TEST_F(Arvore, ConfiguracaoAoLadoDoExecutavelQuandoEstaLaOuAPastaEPortatil) {
  // Nothing beside: the user's folder, made so that saving finds it.
  EXPECT_EQ(ArquivoConfiguracao(l), casa / ".config/morvek-etiquetas/morvek-etiquetas.ini");
  EXPECT_TRUE(fs::is_directory(casa / ".config/morvek-etiquetas"));
  // A portable copy (its connection file beside it) keeps its settings beside it, saved or not.
  Criar(bin / "dbxconnections.ini");
  EXPECT_EQ(ArquivoConfiguracao(l), bin / "morvek-etiquetas.ini");
  fs::remove(bin / "dbxconnections.ini");
  // A settings file beside the executable wins over the user's.
  Criar(casa / ".config/morvek-etiquetas/morvek-etiquetas.ini");
  Criar(bin / "morvek-etiquetas.ini");
  EXPECT_EQ(ArquivoConfiguracao(l), bin / "morvek-etiquetas.ini");
}

TEST_F(Arvore, ConexaoProcuradaAoLadoDepoisNoUsuarioDepoisEmEtc) {
  EXPECT_EQ(PastasConexao(l),
            (std::vector<fs::path>{bin, casa / ".config/morvek-etiquetas", "/etc/morvek-etiquetas"}));
}

TEST_F(Arvore, FigurasAoLadoDoExecutavelSenaoNosDadosDaInstalacao) {
  EXPECT_EQ(PastaRecursos(l), raiz / "usr/share/morvek-etiquetas");
  fs::create_directories(bin / "Recursos");
  EXPECT_EQ(PastaRecursos(l), bin);
}

TEST_F(Arvore, LogNaPastaAtualSenaoNaPastaDeEstado) {
  EXPECT_EQ(ArquivoLog(l, raiz), "etq.txt");
  const fs::path estado = casa / ".local/state/morvek-etiquetas/etq.txt";
  EXPECT_EQ(ArquivoLog(l, "/"), estado);  // where a menu starts a program
  EXPECT_TRUE(fs::is_directory(estado.parent_path()));
  EXPECT_EQ(ArquivoLog(l, raiz / "nao-existe"), estado);
  if (::geteuid() != 0) {  // root writes through missing permissions
    fs::permissions(raiz, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(ArquivoLog(l, raiz), estado);
    fs::permissions(raiz, fs::perms::owner_all);
  }
}
