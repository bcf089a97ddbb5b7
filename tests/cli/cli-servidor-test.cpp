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
  EXPECT_EQ(s.out, "Impressão concluída: 1 carreira e 2 etiquetas impressas de 1 registro marcado.\n");  // two copies
  EXPECT_NE(s.err.find("aviso: todas as etiquetas foram enviadas"), std::string::npos) << s.err;
  EXPECT_EQ(i_.Formularios(), 1);
}

// A server that stops answering ends the read at the time-out, and a Ctrl+C ends it at once.
TEST_F(CliServidor, AFrozenServerEndsTheReadWithTheMessageOrAtCtrlC) {
  rele_->Congelar();
  const Saida s = i_.Rodar("listar --tela produtos --filtro todos --espera-banco 1");
  EXPECT_EQ(s.status, 1) << s.err;
  // The first line: the leak checker of a sanitizer build may add its summary after it.
  EXPECT_EQ(s.err.substr(0, s.err.find('\n') + 1),
            "O servidor do banco de dados não respondeu em 1 s (127.0.0.1/" +
                std::to_string(rele_->Porta()) + ":" + banco_ + ").\n");
  EXPECT_EQ(s.out, "");

  // The default time-out is far longer than the test waits.
  Processo p = i_.Iniciar("listar --tela produtos --filtro todos");
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  p.Sinal(SIGINT);
  const Saida i = p.Esperar(std::chrono::seconds(20));
  EXPECT_EQ(i.status, 130) << i.err;
  EXPECT_EQ(i.err.substr(0, i.err.find('\n') + 1), "morvek-etiquetas-cli: interrompido por SIGINT\n");
}

}  // namespace

// Two PCs print at once into one history on the shop's server: every label of both jobs is there.
TEST(HistoricoNoServidor, TwoJobsAtOnceLoseNoRow) {
  const std::string senha = Ambiente("ETQ_FB_SENHA"), banco = Ambiente("ETQ_TESTE_FB_BANCO");
  ASSERT_TRUE(!senha.empty() && !banco.empty()) << "source scripts/services.sh first";
  const std::string historico = (fs::path(banco).parent_path() /
                                 ("etq-historico-" + std::to_string(::getpid()) + ".fdb")).string();
  const std::string secao = "\r\n[HISTORICO]\r\nDatabase=127.0.0.1/" + Ambiente("ETQ_TESTE_FB_PORTA") +
                            ":" + historico + "\r\nUser_Name=SYSDBA\r\nPassword=" + senha + "\r\n";
  Instalacao a, b;
  for (const Instalacao* i : {&a, &b}) {
    const auto arquivo = i->pasta / "dbxconnections.ini";
    std::ofstream(arquivo, std::ios::app | std::ios::binary) << secao;
    fs::permissions(arquivo, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace);
  }
  // The same products on both, many rows each, so that both write the same last labels at once.
  const std::string job = "imprimir --tela produtos --filtro todos --formato 1 --campos 1 --copias 40 "
                          "--limite 0 --porta FILE:saida.prn --pausa 0";
  Processo pa = a.Iniciar(job), pb = b.Iniciar(job);
  const Saida sa = pa.Esperar(std::chrono::seconds(90)), sb = pb.Esperar(std::chrono::seconds(90));
  ASSERT_EQ(sa.status, 0) << sa.err;
  ASSERT_EQ(sb.status, 0) << sb.err;
  EXPECT_EQ(sa.err.find("não foi registrada"), std::string::npos) << sa.err;
  EXPECT_EQ(sb.err.find("não foi registrada"), std::string::npos) << sb.err;

  // Each job's labels, counted row by row in the history itself.
  const fs::path consulta = a.pasta / "contagem.sql";
  std::ofstream(consulta) << "SET HEADING OFF;\nSELECT COUNT(*) || ' ' || SUM(COPIAS) FROM ETIQUETA GROUP BY "
                             "TRABALHO ORDER BY TRABALHO;\n";
  const std::string cmd = "ISC_PASSWORD=" + Aspas(senha) + " isql-fb -q -user SYSDBA -i " +
                          Aspas(consulta.string()) + " " +
                          Aspas("127.0.0.1/" + Ambiente("ETQ_TESTE_FB_PORTA") + ":" + historico) +
                          " > " + Aspas((a.pasta / "contagem.txt").string());
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  std::istringstream contagem(Ler(a.pasta / "contagem.txt"));
  std::vector<std::string> totais;
  for (std::string linha; contagem >> linha;) totais.push_back(linha);
  // "18 carreiras..., 720 etiquetas; ..." from each job's summary.
  const auto etiquetas = [](const std::string& resumo) {
    const auto fim = resumo.find(" etiquetas");
    return resumo.substr(resumo.rfind(' ', fim - 1) + 1, fim - resumo.rfind(' ', fim - 1) - 1);
  };
  ASSERT_EQ(totais.size(), 4u) << Ler(a.pasta / "contagem.txt");
  EXPECT_EQ(etiquetas(sa.out), "720") << sa.out;
  EXPECT_EQ(totais[1], etiquetas(sa.out));
  EXPECT_EQ(totais[3], etiquetas(sb.out));
  std::error_code ec;
  fs::remove(historico, ec);
}
