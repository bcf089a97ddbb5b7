// INI reading and writing with Windows profile semantics, on real files.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fcntl.h>

#include <filesystem>
#include <functional>
#include <future>
#include <fstream>
#include <sstream>

#include "settings/Configuracao.h"
#include "settings/IniFile.h"

namespace fs = std::filesystem;
using settings::IniFile;

namespace {

class Ini : public ::testing::Test {
protected:
  void SetUp() override {
    pasta_ = fs::temp_directory_path() /
             ("etq-ini-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(pasta_);
    fs::create_directories(pasta_);
  }
  void TearDown() override {
    fs::permissions(pasta_, fs::perms::owner_all);
    fs::remove_all(pasta_);
  }
  fs::path Gravar(const std::string& texto) {
    const auto p = pasta_ / "teste.ini";
    std::ofstream(p, std::ios::binary) << texto;
    return p;
  }
  static std::string Ler(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
  fs::path pasta_;
};

TEST_F(Ini, ReadsNamesWithoutCaseAndValuesAsWritten) {
  IniFile ini(Gravar("\xEF\xBB\xBF; comentario\r\n"
                     "[Outra]\r\nDatabase=errado\r\n"
                     "[ MorvekEmpresarial ]\r\n"
                     "  Database = host/3051:/dados/MORVEK.FDB  \r\n"
                     "user_name=SYSDBA\r\n"
                     "Password=\"Ab C\"\r\n"
                     "password=segunda\r\n"
                     "sem igual\r\n"
                     "Vazio=\r\n"
                     "[MORVEKEMPRESARIAL]\r\nDatabase=duplicada\r\n"));
  struct Caso { const char* secao; const char* chave; const char* esperado; };
  const Caso casos[] = {
      /*0*/ {"MORVEKEMPRESARIAL", "DATABASE", "host/3051:/dados/MORVEK.FDB"},
      /*1*/ {"morvekempresarial", "User_Name", "SYSDBA"},
      /*2*/ {"MORVEKEMPRESARIAL", "Password", "Ab C"},  // quotes dropped, first key wins
      /*3*/ {"MORVEKEMPRESARIAL", "Vazio", ""},
      /*4*/ {"MORVEKEMPRESARIAL", "Falta", "<padrao>"},
      /*5*/ {"Nenhuma", "Database", "<padrao>"},
      /*6*/ {"outra", "database", "errado"},
  };
  for (std::size_t i = 0; i < std::size(casos); ++i)
    EXPECT_EQ(ini.LerString(casos[i].secao, casos[i].chave, "<padrao>"), casos[i].esperado) << i;
  EXPECT_EQ(ini.LerSecao("MORVEKEMPRESARIAL").size(), 4u);
  EXPECT_FALSE(IniFile(pasta_ / "nao-existe.ini").ExisteSecao("X"));
  EXPECT_EQ(IniFile(pasta_ / "nao-existe.ini").LerString("X", "Y", "p"), "p");
}

TEST_F(Ini, WritingOneKeyKeepsTheRestOfTheFile) {
  const auto p = Gravar("; topo\r\n[Configuracao]\r\nPorta=LPT1\r\nDpi=1\r\n\r\n[Outra]\r\nX=1\r\n");
  IniFile ini(p);
  ini.EscreverString("CONFIGURACAO", "porta", "COM2");   // replaced in place
  ini.EscreverString("configuracao", "Avanco", "0600");  // added at the end of its section
  ini.EscreverString("Nova", "Chave", "Valor com = e ;");
  EXPECT_EQ(Ler(p),
            "; topo\r\n[Configuracao]\r\nporta=COM2\r\nDpi=1\r\nAvanco=0600\r\n\r\n[Outra]\r\nX=1\r\n"
            "\r\n[Nova]\r\nChave=Valor com = e ;\r\n");
  EXPECT_EQ(ini.LerString("nova", "chave"), "Valor com = e ;");
}

TEST_F(Ini, WritingCreatesTheFile) {
  IniFile ini(pasta_ / "novo.ini");
  ini.EscreverString("Configuracao", "Modelo", "0");
  EXPECT_EQ(Ler(pasta_ / "novo.ini"), "[Configuracao]\nModelo=0\n");
}

TEST_F(Ini, WriteFailureNamesTheFileAndKeepsItsContents) {
  const auto p = Gravar("[Configuracao]\nPorta=LPT1\n");
  IniFile ini(p);
  const auto falha = [&](const std::string& valor, const fs::path& caminho) {
    try {
      IniFile(caminho).EscreverString("Configuracao", "Porta", valor);
    } catch (const settings::EEscritaIni& e) {
      return std::string(e.what());
    }
    return std::string("nenhum erro");
  };
  EXPECT_EQ(falha("a\nb", p), "Unable to write to " + p.string());
  EXPECT_EQ(falha("COM1", pasta_ / "nao" / "existe.ini"),
            "Unable to write to " + (pasta_ / "nao" / "existe.ini").string());
  if (::geteuid() != 0) {  // root writes through missing permissions
    fs::permissions(pasta_, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(falha("COM1", p), "Unable to write to " + p.string());
  }
  EXPECT_EQ(Ler(p), "[Configuracao]\nPorta=LPT1\n");
}


// The window's save ("Salvar configurações") keeps what a settings file holds besides its own
// section, and nothing else. A link planted at the name is replaced without being read: one to a
// private file (another program's settings, a key) would otherwise have that file copied into
// the new, readable one. A file that does not read as settings is not carried over; a stray line
// in one that does costs nothing else. The new
// file is never more open than the one it replaces, and a brand-new one is 0644 and the umask.
TEST_F(Ini, SavingKeepsOnlySettingsAndNeverWidensTheFile) {
  const auto rw = fs::perms::owner_read | fs::perms::owner_write;
  const auto rwrr = rw | fs::perms::group_read | fs::perms::others_read;
  const mode_t umask = ::umask(0);
  ::umask(umask);
  const auto novo = fs::perms(0644 & ~umask);
  const std::string chave =
      "-----BEGIN OPENSSH PRIVATE KEY-----\nb3BlbnNzaC1rZXktdjEAAAAABG5vbmU=\n-----END OPENSSH PRIVATE KEY-----\n";
  enum class Antes { Link, Arquivo, Nada };
  struct Caso {
    const char* nome;
    Antes antes;
    std::string conteudo;  // the file at the name, or the one the link names
    fs::perms modo;
    std::string mantido;  // what the new file keeps ahead of the saved section
    fs::perms modoDepois;
  };
  const Caso casos[] = {
      {"link to a private file that reads as settings", Antes::Link,
       "[client]\npassword=segredo\n", rw, "", rw},
      {"link to a private key", Antes::Link, chave, rw, "", rw},
      {"a private key in place of the file", Antes::Arquivo, chave, rw, "", rw},
      {"another program's text", Antes::Arquivo, "Porta COM1 segredo\n[Janela]\nX=1\n", rwrr, "", rwrr},
      {"binary bytes", Antes::Arquivo, std::string("[Janela]\nX=1\n") + '\0' + "\x01segredo", rwrr, "", rwrr},
      {"the user's private settings", Antes::Arquivo, "; feito a mão\n[Janela]\n# x\nX=1\n\n", rw,
       "; feito a mão\n[Janela]\n# x\nX=1\n\n", rw},
      {"the user's settings", Antes::Arquivo, "[UltimoTrabalho]\r\nTela=2\r\n", rwrr,
       "[UltimoTrabalho]\r\nTela=2\r\n\r\n", rwrr},
      {"a typo in the user's settings", Antes::Arquivo, "[Janela]\nX=1\nTempoLimite 30\n", rwrr,
       "[Janela]\nX=1\nTempoLimite 30\n\n", rwrr},
      {"nothing there", Antes::Nada, "", rw, "", novo},
  };
  settings::Configuracao c;
  c.porta = "COM1";
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    const auto ini = pasta_ / "morvek-etiquetas.ini";
    const auto alvo = pasta_ / "alvo";
    fs::remove(ini);
    fs::remove(alvo);
    if (caso.antes != Antes::Nada) {
      const auto arquivo = caso.antes == Antes::Link ? alvo : ini;
      std::ofstream(arquivo, std::ios::binary) << caso.conteudo;
      fs::permissions(arquivo, caso.modo);
      if (caso.antes == Antes::Link) fs::create_symlink(alvo, ini);
    }
    settings::GravarConfiguracao(ini, c);

    ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(ini)));
    const std::string salvo = Ler(ini);
    EXPECT_EQ(salvo.rfind(caso.mantido + "[Configuracao]", 0), 0u) << salvo;
    EXPECT_NE(salvo.find("Porta=COM1"), std::string::npos) << salvo;
    EXPECT_EQ(salvo.find("segredo"), std::string::npos) << salvo;
    EXPECT_EQ(salvo.find("PRIVATE"), std::string::npos) << salvo;
    EXPECT_EQ(fs::symlink_status(ini).permissions(), caso.modoDepois);
    if (caso.antes == Antes::Link) {
      EXPECT_EQ(Ler(alvo), caso.conteudo);
      EXPECT_EQ(fs::status(alvo).permissions(), caso.modo);
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(pasta_), fs::directory_iterator{}),
              caso.antes == Antes::Link ? 2 : 1)
        << "no temporary file is left beside the new file";
  }
}

// A FIFO (or a device) where a settings or connection file should be never holds the program:
// it is refused at once, reading or saving, and its writer is never waited for.
TEST_F(Ini, WhatIsNoFileIsRefusedWithoutWaiting) {
  const auto fifo = pasta_ / "morvek-etiquetas.ini";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  auto ler = std::async(std::launch::async, [&] {
    std::string erros;
    for (const auto& f : std::vector<std::function<void()>>{
             [&] { IniFile(fifo).Ler(); },
             [&] { IniFile(fifo).EscreverString("Configuracao", "Porta", "LPT1"); }}) {
      try {
        f();
      } catch (const std::exception& e) {
        erros += std::string(e.what()) + "\n";
      }
    }
    return erros;
  });
  if (ler.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
    // Unblock the reader the old way round, so the test fails instead of hanging.
    for (int i = 0; i < 2; ++i) ::close(::open(fifo.c_str(), O_WRONLY | O_NONBLOCK));
    ADD_FAILURE() << "waited for a writer on the FIFO";
  }
  const std::string recusa =
      "'" + fifo.string() + "' é um FIFO, não um arquivo; apague-o ou troque-o por um arquivo comum\n";
  EXPECT_EQ(ler.get(), recusa + recusa);
  EXPECT_TRUE(IniFile(fifo).Existe());
}

// Many lookups from one reading; repeated keys and sections keep their first occurrence.
TEST_F(Ini, OneReadingAnswersEveryLookup) {
  const auto p = Gravar("[A]\nk=1\nK=2\n[b]\nx=3\n[a]\nk=4\nnova=5\n");
  const auto lido = IniFile(p).Ler();
  fs::remove(p);
  EXPECT_EQ(lido.LerString("a", "K"), "1");
  EXPECT_EQ(lido.LerString("B", "X"), "3");
  EXPECT_EQ(lido.LerString("A", "nova", "padrao"), "padrao");
  EXPECT_EQ(lido.LerSecao("A"), (std::vector<std::pair<std::string, std::string>>{{"k", "1"}}));
  EXPECT_FALSE(lido.ExisteSecao("C"));
}

}  // namespace
