// The window started as a clerk starts it, on a machine as a shop has it (no settings, no
// Portuguese locale), when its start stops on a box: a request to stop (a logout, `kill`, Ctrl+C)
// is honoured from the first instant, never left waiting behind the box.
#include <sys/stat.h>

#include "Instalacao.h"

using namespace teste;
using namespace std::chrono_literals;

namespace {

// The window's executable alone in a folder of its own, with empty user folders beside it.
struct JanelaSozinha {
  fs::path pasta;

  JanelaSozinha() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    pasta = fs::temp_directory_path() / ("janela-" + std::to_string(::getpid()) + "-" + info->name());
    fs::remove_all(pasta);
    fs::create_directories(pasta / "bin");
    fs::create_directories(pasta / "casa");
    fs::copy_file(ETQ_JANELA, pasta / "bin/morvek-etiquetas");
  }
  ~JanelaSozinha() { fs::remove_all(pasta); }

  Processo Iniciar() const {
    const std::string casa = Aspas((pasta / "casa").string());
    return Processo(pasta, "exec env -i PATH=/usr/bin:/bin HOME=" + casa + " XDG_CONFIG_HOME=" + casa +
                               "/config XDG_DATA_HOME=" + casa + "/dados XDG_STATE_HOME=" + casa +
                               "/estado QT_QPA_PLATFORM=offscreen bin/morvek-etiquetas >out.txt 2>err.txt");
  }
};

}  // namespace

TEST(JanelaInicio, PedidoDeParadaFechaACaixaDoInicio) {
  struct Caso {
    const char* nome;
    std::function<void(const fs::path& bin)> preparar;
    std::string causa;  // what the box said, on stderr
  };
  const Caso casos[] = {
      {"sem arquivo de conexão", [](const fs::path&) {}, "dbxconnections.ini"},
      {"banco que não existe",
       [](const fs::path& bin) {
         std::ofstream(bin / "dbxconnections.ini")
             << "[MORVEKEMPRESARIAL]\nDatabase=" << (bin / "NAO-EXISTE.FDB").string() << "\nUser_Name=SYSDBA\n";
       },
       "NAO-EXISTE.FDB"},
      {"configurações num FIFO",
       [](const fs::path& bin) {
         std::ofstream(bin / "dbxconnections.ini") << "[MORVEKEMPRESARIAL]\nDatabase=" << ETQ_BANCO_DEMO
                                                   << "\nUser_Name=SYSDBA\n";
         ASSERT_EQ(::mkfifo((bin / "morvek-etiquetas.ini").c_str(), 0600), 0);
       },
       "morvek-etiquetas.ini"},
  };
  for (const auto& c : casos) {
    for (const int sinal : {SIGTERM, SIGINT}) {
      SCOPED_TRACE(std::string(c.nome) + (sinal == SIGTERM ? " SIGTERM" : " SIGINT"));
      JanelaSozinha j;
      c.preparar(j.pasta / "bin");
      Processo janela = j.Iniciar();
      // Once the program takes the signal as a request, and a moment for the box to be up on an
      // idle machine; a request that comes before the box must work as well.
      ASSERT_TRUE(janela.EsperarSinalTratado(sinal, 60s));
      std::this_thread::sleep_for(1500ms);
      janela.Sinal(sinal);
      const Saida s = janela.Esperar(20s);
      EXPECT_EQ(s.status, 0) << s.err;
      EXPECT_NE(s.err.find(sinal == SIGTERM ? "SIGTERM recebido" : "SIGINT recebido"), std::string::npos) << s.err;
      EXPECT_NE(s.err.find(c.causa), std::string::npos) << s.err;
    }
  }
}
