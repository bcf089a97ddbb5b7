// morvek-etiquetas-cli over the real Firebird server, reached through a loopback relay the test
// can cut or freeze while the program runs.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <memory>

#include "../db/Rele.h"
#include "Instalacao.h"

using namespace teste;

namespace {

std::string Ambiente(const char* nome) {
  const char* v = std::getenv(nome);
  return v ? v : "";
}

class CliServidor : public ::testing::Test {
protected:
  void SetUp() override {
    senha_ = Ambiente("ETQ_FB_SENHA");
    banco_ = Ambiente("ETQ_TESTE_FB_BANCO");
    const int porta = std::atoi(Ambiente("ETQ_TESTE_FB_PORTA").c_str());
    ASSERT_TRUE(!senha_.empty() && !banco_.empty() && porta > 0)
        << "the Firebird test server is not set up: source scripts/services.sh first";
    rele_ = std::make_unique<Rele>(porta);
    rele_->Iniciar();
    // The password only in a file of the owner's, in a folder of the owner's.
    fs::permissions(i_.pasta, fs::perms::owner_all, fs::perm_options::replace);
    i_.Conexao("Database=127.0.0.1/" + std::to_string(rele_->Porta()) + ":" + banco_);
    std::string conexoes = Ler(i_.pasta / "dbxconnections.ini");
    conexoes = std::regex_replace(conexoes, std::regex("Password=[^\r\n]*"), "Password=" + senha_);
    const auto arquivo = i_.pasta / "dbxconnections.ini";
    std::ofstream(arquivo, std::ios::binary | std::ios::trunc) << conexoes;
    fs::permissions(arquivo, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace);
  }

  Instalacao i_;
  std::unique_ptr<Rele> rele_;
  std::string senha_, banco_;
};

// Every row reached the port and only the refresh read failed: nothing was lost, so exit 0 with
// a warning (a wrapper that retries on failure would print everything twice).
TEST_F(CliServidor, RefreshFailureAfterEveryRowIsAWarning) {
  Processo p = i_.Iniciar("imprimir --tela clientes --filtro codigo --valor 101 --formato 1 "
                          "--copias 2 --porta FILE:saida.prn --pausa 3000");
  ASSERT_TRUE(i_.EsperarFormularios(1, std::chrono::seconds(30)));
  rele_->Parar();  // the server goes away during the pause after the last row
  const Saida s = p.Esperar(std::chrono::seconds(30));
  EXPECT_EQ(s.status, 0) << s.err;
  EXPECT_EQ(s.out, "1 carreira impressa, 2 etiquetas; 1 registro marcado\n");  // two copies
  EXPECT_NE(s.err.find("aviso: todas as etiquetas foram enviadas"), std::string::npos) << s.err;
  EXPECT_EQ(i_.Formularios(), 1);
}

// A server that stops answering ends the read at the time-out, and a Ctrl+C ends it at once.
TEST_F(CliServidor, AFrozenServerEndsTheReadWithTheMessageOrAtCtrlC) {
  rele_->Congelar();
  const Saida s = i_.Rodar("listar --tela produtos --filtro todos --espera-banco 1");
  EXPECT_EQ(s.status, 1) << s.err;
  EXPECT_EQ(s.err, "O servidor do banco de dados não respondeu em 1 s (127.0.0.1/" +
                       std::to_string(rele_->Porta()) + ":" + banco_ + ").\n");
  EXPECT_EQ(s.out, "");

  // The default time-out is far longer than the test waits.
  Processo p = i_.Iniciar("listar --tela produtos --filtro todos");
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  p.Sinal(SIGINT);
  const Saida i = p.Esperar(std::chrono::seconds(20));
  EXPECT_EQ(i.status, 130) << i.err;
  EXPECT_EQ(i.err, "morvek-etiquetas-cli: interrompido por SIGINT\n");
}

}  // namespace
