// Where the program's files are on Windows: beside the executable first (a portable copy), then
// %APPDATA%, %LOCALAPPDATA% and %PROGRAMDATA%, under a user folder with accents.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "platform/Ambiente.h"
#include "platform/ChamadasDeArquivo.h"
#include "platform/Pastas.h"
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

fs::path U(const std::string& utf8) { return platform::CaminhoUtf8(utf8); }

// A program folder and a user's profile, both under a temporary folder, the user named José.
struct Perfil : ::testing::Test {
  fs::path raiz, programa, roaming, local, comum;
  Ambiente ambiente;

  Perfil() {
    raiz = fs::temp_directory_path() /
           U(std::string("etq-locais-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(raiz);
    programa = raiz / "Program Files" / "Morvek Etiquetas";
    roaming = raiz / U("users/Jos\xC3\xA9/AppData/Roaming");
    local = raiz / U("users/Jos\xC3\xA9/AppData/Local");
    comum = raiz / "ProgramData";
    for (const auto& p : {programa, roaming, local, comum}) fs::create_directories(p);
    ambiente.v = {{"APPDATA", roaming.string()}, {"LOCALAPPDATA", local.string()},
                  {"PROGRAMDATA", comum.string()}};
  }
  ~Perfil() override {
    std::error_code ec;
    fs::remove_all(raiz, ec);
  }
  static void Criar(const fs::path& p) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << "[MORVEKEMPRESARIAL]\n";
  }
};

TEST_F(Perfil, ConfiguracaoNoAppDataSalvoUmaCopiaPortatil) {
  const Locais l = LocaisDoAmbiente(programa, ambiente);
  EXPECT_EQ(l.config, roaming / "Morvek Etiquetas");
  EXPECT_EQ(ArquivoConfiguracao(l), roaming / "Morvek Etiquetas" / "morvek-etiquetas.ini");
  EXPECT_TRUE(fs::is_directory(roaming / "Morvek Etiquetas"));
  // The program's folder with its connection file is a portable copy: its settings stay in it.
  Criar(programa / "dbxconnections.ini");
  EXPECT_EQ(ArquivoConfiguracao(l), programa / "morvek-etiquetas.ini");
}

// The window once kept its settings as "morvek-etiquetas.exe.ini": the first start after an
// upgrade carries them over to the file every program reads, and never over one already there.
TEST_F(Perfil, ConfiguracaoDaJanelaComONomeAntigoPassaAoNomeDeTodos) {
  const Locais l = LocaisDoAmbiente(programa, ambiente);
  const fs::path pasta = roaming / "Morvek Etiquetas";
  fs::create_directories(pasta);
  std::ofstream(pasta / "morvek-etiquetas.exe.ini") << "[Configuracao]\nPorta=Comercial\n";
  EXPECT_EQ(ArquivoConfiguracao(l), pasta / "morvek-etiquetas.ini");
  EXPECT_FALSE(fs::exists(pasta / "morvek-etiquetas.exe.ini"));
  std::ifstream lido(pasta / "morvek-etiquetas.ini");
  std::string linha;
  std::getline(lido, linha);
  std::getline(lido, linha);
  EXPECT_EQ(linha, "Porta=Comercial");

  std::ofstream(pasta / "morvek-etiquetas.exe.ini") << "[Configuracao]\nPorta=LPT1\n";
  EXPECT_EQ(ArquivoConfiguracao(l), pasta / "morvek-etiquetas.ini");
  EXPECT_TRUE(fs::exists(pasta / "morvek-etiquetas.exe.ini"));
}

TEST_F(Perfil, ConexaoAoLadoDoProgramaDepoisNoUsuarioDepoisNoProgramData) {
  const Locais l = LocaisDoAmbiente(programa, ambiente);
  EXPECT_EQ(PastasConexao(l), (std::vector<fs::path>{programa, roaming / "Morvek Etiquetas",
                                                      comum / "Morvek Etiquetas"}));
  EXPECT_NE(ListaCaminhos(PastasConexao(l)).find("Jos\xC3\xA9"), std::string::npos);
}

TEST_F(Perfil, LogEDadosNoLocalAppDataMesmoComAPastaAtualGravavel) {
  const Locais l = LocaisDoAmbiente(programa, ambiente);
  EXPECT_EQ(l.dados, local / "Morvek Etiquetas");
  // The folder a shortcut starts the program in is its install folder: never the log's.
  EXPECT_EQ(ArquivoLog(l, programa), local / "Morvek Etiquetas" / "etq.txt");
  EXPECT_TRUE(fs::is_directory(local / "Morvek Etiquetas"));
}

TEST_F(Perfil, FigurasAoLadoDoPrograma) {
  const Locais l = LocaisDoAmbiente(programa, ambiente);
  fs::create_directories(programa / "Recursos");
  EXPECT_EQ(PastaRecursos(l), programa);
}

TEST(Locais, SemAsVariaveisAsPastasQueOWindowsConhece) {
  for (const Ambiente& a : {Ambiente{}, Ambiente{{{"APPDATA", ""}, {"LOCALAPPDATA", "relativa"},
                                                  {"PROGRAMDATA", ""}}}}) {
    const Locais l = LocaisDoAmbiente("C:/Morvek", a);
    using platform::PastaConhecida;
    EXPECT_EQ(l.config, platform::Pasta(PastaConhecida::DadosDoUsuario) / "Morvek Etiquetas");
    EXPECT_EQ(l.dados, platform::Pasta(PastaConhecida::DadosLocais) / "Morvek Etiquetas");
    EXPECT_EQ(l.sistema, platform::Pasta(PastaConhecida::DadosComuns) / "Morvek Etiquetas");
    EXPECT_TRUE(l.config.is_absolute()) << l.config;
  }
}

// The running program reads the variables as the system holds them (wide), so an accented
// user folder arrives whole whatever the C runtime's code page.
TEST_F(Perfil, OProcessoLeAsVariaveisComAcentos) {
  for (const auto& [nome, valor] : ambiente.v) platform::DefinirVariavel(nome.c_str(), valor);
  const Locais l = LocaisDoProcesso();
  EXPECT_EQ(l.executavel, platform::PastaDoExecutavel());
  EXPECT_EQ(l.config, roaming / "Morvek Etiquetas");
  EXPECT_EQ(l.estado, local / "Morvek Etiquetas");
  EXPECT_EQ(l.sistema, comum / "Morvek Etiquetas");
  EXPECT_EQ(platform::LerVariavel("APPDATA"), roaming.string());
}

}  // namespace
