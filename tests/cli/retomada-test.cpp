// `imprimir ... --retomar`: a job stopped in the middle of a record prints only its rest, and
// only the same job over the same records may go on. Run as a clerk runs it, over a copy of the
// demo database, stopped by a real signal.
#include "Instalacao.h"
#include "cli/Retomada.h"
#include "settings/ArquivosDoPrograma.h"

using namespace teste;

namespace {

// Products 3 and 7, 300 labels each on a roll of two: 150 rows a record.
const std::string kTrabalho = "imprimir --tela produtos --filtro todos --marcar 3,7 --formato 1 "
                              "--campos 1 --copias 300 --porta FILE:saida.prn";

}  // namespace

TEST(Retomar, ImprimeSoORestoDoTrabalhoInterrompido) {
  Instalacao i;
  const fs::path nota = i.Estado() / "morvek-etiquetas" / cli::kArquivoRetomada;
  int feitas = 0;  // labels of product 7 out before the stop
  {
    // Stopped once the second record has begun.
    Processo p = i.Iniciar(kTrabalho + " --pausa 20");
    ASSERT_TRUE(i.EsperarFormularios(160, std::chrono::seconds(60)));
    p.Sinal(SIGINT);
    const Saida s = p.Esperar(std::chrono::seconds(15));
    ASSERT_EQ(s.status, 130) << s.err;
    std::smatch m;
    ASSERT_TRUE(std::regex_match(s.out, m, std::regex("Impressão cancelada na carreira \\d+ de \\d+: "
                                                      "\\d+ carreiras e \\d+ etiquetas impressas; "
                                                      "Produto 7: (\\d+) de 300 etiquetas impressas,"
                                                      "[^\n]*\n")))
        << s.out;
    feitas = std::stoi(m[1]);
    ASSERT_TRUE(fs::exists(nota));
  }
  fs::rename(i.pasta / "saida.prn", i.pasta / "parte1.prn");

  // Another job is refused with what differs, nothing sent, and the note kept for the right one.
  struct Caso {
    std::string args, diferenca;
  };
  const Caso outros[] = {
      {"--copias 30", "--copias: '300' no trabalho interrompido, '30' agora"},
      {"--inicio 2", "--inicio: '1' no trabalho interrompido, '2' agora"},
      {"--impressora elgin",
       "--impressora: 'Argox OS-214 Plus ppla' no trabalho interrompido, 'Elgin L42' agora"},
  };
  for (const auto& c : outros) {
    const Saida s = i.Rodar(kTrabalho + " " + c.args + " --pausa 0 --retomar");
    EXPECT_EQ(s.status, 2) << c.args;
    EXPECT_EQ(s.out, "");
    EXPECT_NE(s.err.find("--retomar: este não é o trabalho interrompido; nada foi impresso:\n  " +
                         c.diferenca + "\n"),
              std::string::npos)
        << s.err;
    EXPECT_FALSE(fs::exists(i.pasta / "saida.prn") || fs::exists(i.pasta / "outra.prn")) << c.args;
  }

  // The same job over records changed since: refused too.
  fs::copy_file(i.pasta / "MORVEK.FDB", i.pasta / "MORVEK.FDB.antes");
  std::ofstream(i.pasta / "mudar.sql")
      << "UPDATE emp_produto SET prd_nomecont = 'PALITO' WHERE prd_id = 14;\nCOMMIT;\n";
  ASSERT_EQ(std::system(("cd " + Aspas(i.pasta.string()) +
                         " && isql-fb -q -user SYSDBA -i mudar.sql MORVEK.FDB")
                            .c_str()),
            0);
  Saida s = i.Rodar(kTrabalho + " --pausa 0 --retomar");
  EXPECT_EQ(s.status, 2);
  EXPECT_EQ(s.out, "");
  EXPECT_NE(s.err.find("--retomar: os registros lidos do banco de dados mudaram desde a "
                       "interrupção (os mesmos 18, com dados alterados); nada foi impresso"),
            std::string::npos)
      << s.err;
  EXPECT_FALSE(fs::exists(i.pasta / "saida.prn"));
  fs::rename(i.pasta / "MORVEK.FDB.antes", i.pasta / "MORVEK.FDB");

  // The same job: the rest of product 7 only, product 3 left out as printed; on another printer
  // too (the one that failed may be the reason to resume): the port is no part of the job.
  s = i.Rodar(kTrabalho + " --porta FILE:outra.prn --pausa 0 --retomar");
  ASSERT_EQ(s.status, 0) << s.err;
  EXPECT_EQ(s.out, "Impressão concluída: " + std::to_string((300 - feitas) / 2) + " carreiras e " +
                       std::to_string(300 - feitas) + " etiquetas impressas de 1 registro marcado.\n");
  EXPECT_NE(s.err.find("retomando o trabalho interrompido: Produto 7 a partir da etiqueta " +
                       std::to_string(feitas + 1) + " de 300, 1 registro já impresso fica de fora"),
            std::string::npos)
      << s.err;
  EXPECT_FALSE(fs::exists(nota));  // a job that finished leaves nothing to resume
  EXPECT_FALSE(fs::exists(i.pasta / "saida.prn"));
  const std::string partes = Ler(i.pasta / "parte1.prn") + Ler(i.pasta / "outra.prn");

  // Both parts are, byte for byte, the job run once without a stop.
  s = i.Rodar(kTrabalho + " --pausa 0");
  ASSERT_EQ(s.status, 0) << s.err;
  EXPECT_EQ(partes, Ler(i.pasta / "saida.prn"));

  // Nothing noted: refused, nothing sent.
  fs::remove(i.pasta / "saida.prn");
  s = i.Rodar(kTrabalho + " --pausa 0 --retomar");
  EXPECT_EQ(s.status, 2);
  EXPECT_EQ(s.out, "");
  EXPECT_NE(s.err.find("--retomar: não há trabalho interrompido a retomar"), std::string::npos) << s.err;
  EXPECT_FALSE(fs::exists(i.pasta / "saida.prn"));
}

// The note holds any text a record or a line may carry, and a damaged one is refused by name.
TEST(Retomar, AnotacaoGuardaQualquerTextoERecusaUmaDanificada) {
  const fs::path pasta = fs::temp_directory_path() / ("retomada-" + std::to_string(::getpid()));
  const fs::path arquivo = pasta / "nota.txt";
  cli::TrabalhoInterrompido t;
  t.identidade = {{"--valor", "a\\b\n=c\r\x1f\\x41"}, {"--linha 1", "AÇÚCAR\x7f"}, {"--porta", ""}};
  t.registros = {18, "00ff00ff00ff00ff"};
  t.concluidos = {0, 2, 13};
  t.parcial = labels::Interrupcao{14, "0/5/0/300\x1f" "12\x1fYPÊ\n", "Produto 12", 122, 300};
  cli::GravarTrabalhoInterrompido(arquivo, t);
  const auto lido = cli::LerTrabalhoInterrompido(arquivo);
  ASSERT_TRUE(lido.has_value());
  EXPECT_EQ(lido->identidade, t.identidade);
  EXPECT_EQ(lido->registros, t.registros);
  EXPECT_EQ(lido->concluidos, t.concluidos);
  EXPECT_EQ(lido->parcial, t.parcial);

  const std::string boa = Ler(arquivo);
  const std::string cabecalho = boa.substr(0, boa.find('\n') + 1);
  const std::pair<std::string, std::string> danificadas[] = {
      {"", "o arquivo está vazio"},
      {"[Configuracao]\nPorta=LPT1\n", "não foi gravado por esta versão do programa"},
      {cabecalho + "--valor=a\\q\n", "linha 2 danificada"},
      {cabecalho + "registros=dezoito\nresumo=\nconcluidos=\n", "'registros' não é um número"},
      {cabecalho + "registros=1\nresumo=\n", "falta 'concluidos'"},
  };
  for (const auto& [conteudo, motivo] : danificadas) {
    std::ofstream(arquivo, std::ios::binary | std::ios::trunc) << conteudo;
    try {
      cli::LerTrabalhoInterrompido(arquivo);
      ADD_FAILURE() << "aceitou: " << conteudo;
    } catch (const settings::EArquivo& e) {
      EXPECT_EQ(std::string(e.what()), "o registro do trabalho interrompido '" + arquivo.string() +
                                           "' não pôde ser lido: " + motivo);
    }
  }
  fs::remove(arquivo);
  EXPECT_FALSE(cli::LerTrabalhoInterrompido(arquivo).has_value());
  fs::remove_all(pasta);
}
