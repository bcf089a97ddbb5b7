// The print log on either system: appended under a user folder with accents, moved aside over
// its older copy when full (which Windows' plain rename refuses) while others hold it open, never
// written through a link, and never held up by another program's lock.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../ArquivosTeste.h"
#include "etq/MvkETQ.h"
#include "platform/ChamadasDeArquivo.h"

namespace fs = std::filesystem;
using etq::TMvkETQ;

namespace {

using teste::CriarLink;
using teste::Ler;

struct Log : ::testing::Test {
  fs::path pasta, log;
  TMvkETQ etq;
  Log() {
    pasta = teste::PastaDoJose("etq-log-");
    log = pasta / "etq.txt";
    // As the programs hand it over: the path's UTF-8 text.
    etq.SetArqLOG(log.string());
  }
  ~Log() override {
    etq.SetArqLOG("");
    std::error_code ec;
    fs::remove_all(pasta, ec);
  }
};

TEST_F(Log, CheioVaiParaOPonto1PorCimaDoAntigoMesmoAberto) {
  etq.GravarLog("primeiro");
  EXPECT_NE(Ler(log).find("primeiro\r\n"), std::string::npos);

  std::ofstream(pasta / "etq.txt.1") << "mais antigo";
  std::ofstream(log, std::ios::binary | std::ios::app)
      << std::string(static_cast<std::size_t>(TMvkETQ::kLimiteLog) - 10, 'x');
  const std::string cheio = Ler(log);
  // Someone reading the log as it grows keeps it open.
  std::error_code erro;
  const platform::Arquivo leitor = platform::AbrirParaLer(log, erro);
  ASSERT_TRUE(leitor.Aberto()) << erro.message();

  etq.GravarLog("segundo");
  EXPECT_EQ(Ler(pasta / "etq.txt.1"), cheio);
  const std::string novo = Ler(log);
  EXPECT_LT(novo.size(), 100u);
  EXPECT_NE(novo.find("segundo\r\n"), std::string::npos) << novo;
  etq.GravarLog("terceiro");
  EXPECT_NE(Ler(log).find("segundo\r\n"), std::string::npos);
  EXPECT_NE(Ler(log).find("terceiro\r\n"), std::string::npos);
}

TEST_F(Log, OutroProgramaComATravaNaoImpedeORegistro) {
  etq.GravarLog("antes");
  std::error_code erro;
  const platform::Arquivo outro = platform::AbrirParaAcrescentar(log, 0600, erro);
  ASSERT_TRUE(outro.Aberto()) << erro.message();
  ASSERT_EQ(platform::TravarArquivo(outro, std::chrono::milliseconds(0), nullptr),
            platform::Trava::Obtida);
  etq.GravarLog("travado 1");
  etq.GravarLog("travado 2");
  const std::string texto = Ler(log);
  EXPECT_NE(texto.find("travado 1\r\n"), std::string::npos) << texto;
  EXPECT_NE(texto.find("travado 2\r\n"), std::string::npos) << texto;
}

TEST_F(Log, LinkNoNomeNaoRecebeRegistros) {
  const fs::path alvo = pasta / "alheio";
  std::ofstream(alvo) << "alheio";
  if (!CriarLink(alvo, log)) GTEST_SKIP() << "este sistema não cria links aqui";
  etq.GravarLog("pelo link");
  EXPECT_EQ(Ler(alvo), "alheio");
}

}  // namespace

namespace {

// A port name is typed by the user or read from the settings file: a line break or a terminal
// command in it is written by name, so it can never forge a line of the log.
TEST_F(Log, NomeDaPortaNaoForjaLinhas) {
  etq.SetPorta("FILE:" + (pasta / "saida.prn").string() + "\r\n-- 01/01 00:00:00 FORJADO\x1B]0;X\x07");
  try {
    etq.Ativar();
  } catch (const std::exception&) {
    // the port itself need not open: the record comes first
  }
  const std::string texto = Ler(log);
  EXPECT_EQ(texto.find("\n-- 01/01 00:00:00 FORJADO"), std::string::npos) << texto;
  EXPECT_NE(texto.find("[CR][LF]-- 01/01 00:00:00 FORJADO[ESC]]0;X[7]"), std::string::npos) << texto;
  EXPECT_EQ(texto.find('\x1B'), std::string::npos);
}

}  // namespace
