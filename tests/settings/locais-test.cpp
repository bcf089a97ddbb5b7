// Where the program's files are found: beside the executable first, then the user's XDG folders,
// /etc and the install's data folder.
#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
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

// An "etq.txt" in the current folder that cannot be the user's own log (another user put it in a
// folder others write to, or anyone may change it) is never chosen: the records would reach them.
// The log goes to the state folder, the file is left as it is, and the clerk is told.
TEST_F(Arvore, LogAlheioNaPastaAtualVaiParaAPastaDeEstado) {
  const passwd* nobody = ::getpwnam("nobody");
  ASSERT_NE(nobody, nullptr);
  const fs::path plantado = raiz / "etq.txt";
  const fs::path estado = casa / ".local/state/morvek-etiquetas/etq.txt";
  struct Caso {
    const char* nome;
    bool deNobody;  // owned by the real user nobody (root only can give it away)
    unsigned modo;
    bool link;
    const char* recusa;  // nullptr: the file serves as the log
  };
  const Caso casos[] = {
      {"nobody's, open to all", true, 0666, false, "pertence ao usuário nobody"},
      {"nobody's, read by all", true, 0644, false, "pertence ao usuário nobody"},
      {"the user's, open to all", false, 0666, false,
       "pode ser alterado por outros usuários (permissões 0666)"},
      {"the user's, open to the group", false, 0620, false,
       "pode ser alterado por outros usuários (permissões 0620)"},
      {"a link to a file of the user's", false, 0600, true, "é um link"},
      {"the user's, read by all", false, 0644, false, nullptr},  // narrowed when first written
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    if (c.deNobody && ::geteuid() != 0) continue;
    fs::remove(plantado);
    fs::remove(raiz / "alvo");
    const fs::path arquivo = c.link ? raiz / "alvo" : plantado;
    std::ofstream(arquivo) << "plantado\n";
    ASSERT_EQ(::chmod(arquivo.c_str(), c.modo), 0);
    if (c.deNobody) {
      ASSERT_EQ(::chown(arquivo.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    }
    if (c.link) fs::create_symlink(arquivo, plantado);

    std::string aviso = "antigo";
    const fs::path log = ArquivoLog(l, raiz, &aviso);
    if (c.recusa == nullptr) {
      EXPECT_EQ(log, "etq.txt");
      EXPECT_EQ(aviso, "");
    } else {
      EXPECT_EQ(log, estado);
      EXPECT_EQ(aviso, "O registro de impressão não usa '" + plantado.string() + "', que " + c.recusa +
                           ": os registros vão para '" + estado.string() + "'. Para registrar de novo em '" +
                           plantado.string() + "', apague-o ou renomeie-o; o programa cria um novo, só seu.");
    }
    struct stat st {};
    ASSERT_EQ(::stat(arquivo.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, c.modo);
    EXPECT_EQ(st.st_uid, c.deNobody ? nobody->pw_uid : ::geteuid());
    std::ifstream f(arquivo);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(f), {}), "plantado\n");
  }
}
