// morvek-etiquetas-cli run as a user runs it: a folder with the connection and settings files and
// its own copy of the demo database, the program started there, its output, status and stream.
#include <sys/stat.h>

#include <algorithm>

#include "Instalacao.h"

using namespace teste;

TEST(Cli, CustomerLabelByCode) {
  Instalacao i;
  const Saida s = i.Rodar("imprimir --tela clientes --filtro codigo --valor 101 --formato 1 "
                          "--copias 2 " + kPorta);
  EXPECT_EQ(s.status, 0) << s.err;
  // The printer repeats the one label: two copies are two labels.
  EXPECT_EQ(s.out, "Impressão concluída: 1 carreira e 2 etiquetas impressas de 1 registro marcado.\n");
  // The single 100 x 40 customer label of the Argox profile, worked out from its table.
  EXPECT_EQ(i.Fluxo(),
            "<STX>L\n<STX>V0\n<STX>m\n<STX>Q\nH10\nD11\n"
            "121200003150050MARIA APARECIDA DA SILVA\n"
            "121200002450050RUA DAS FLORES\n"
            "121200002450600APTO 42 BLOCO B\n"
            "121200001750050N.: 120\n"
            "121200001750400BAIRRO: JARDIM PAULISTA\n"
            "121200001050050CEP: 01415000\n"
            "121200000350050SAO PAULO - SP\n"
            "Q0002\nE\n<STX>f820\n<STX>Q\n");
  EXPECT_NE(Ler(i.pasta / "etq.txt").find("ATIVAR"), std::string::npos);  // logged as the window
}

TEST(Cli, FreeTextLinesAreCutToTheFormat) {
  Instalacao i("Elgin L42");
  const Saida s = i.Rodar("imprimir --tela texto --formato 4 --linha 'PROMOÇÃO DE NATAL EM TODA A LOJA' "
                          "--linha 'LEVE 3' --copias 1 --inicio 3 " + kPorta);
  EXPECT_EQ(s.status, 0) << s.err;
  EXPECT_EQ(s.out, "Impressão concluída: 1 carreira e 1 etiqueta impressa.\n");
  EXPECT_NE(s.err.find("linha cortada em 28 caracteres"), std::string::npos);
  EXPECT_NE(i.Fluxo().find("PROMOCAO DE NATAL EM TODA A \n"), std::string::npos) << i.Fluxo();
}

// One job per filter of each screen, with what the demo database holds for it.
TEST(Cli, EveryFilterOfEveryScreen) {
  struct Caso {
    std::string args, resumo;
  };
  const std::string produtos = "imprimir --tela produtos --formato 3 --campos 1 --filtro ";
  const std::string clientes = "imprimir --tela clientes --formato 2 --copias 3 --inicio 2 --filtro ";
  const Caso casos[] = {
      {produtos + "codigo --valor 3", "Impressão concluída: 1 carreira e 1 etiqueta impressa de 1 registro marcado."},
      // QTD 10 gives rows of 3+3+3+1; 0 and NULL give nothing; two items of 3 a row each
      {produtos + "nota --valor 000123",
       "Impressão concluída: 6 carreiras e 16 etiquetas impressas de 5 registros marcados; ignorados: 2 sem cópias "
       "(quantidade 0 ou menos)."},
      {produtos + "descricao --valor café", "Impressão concluída: 1 carreira e 1 etiqueta impressa de 1 registro marcado."},
      {produtos + "barras --valor 7891234567895", "Impressão concluída: 1 carreira e 1 etiqueta impressa de 1 registro marcado."},
      {produtos + "fornecedor --valor YPÊ", "Impressão concluída: 4 carreiras e 4 etiquetas impressas de 4 registros marcados."},
      {produtos + "todos --marcar 3,7",
       "Impressão concluída: 2 carreiras e 2 etiquetas impressas de 2 registros marcados."},
      // typed wildcards are characters: "%" finds no product (all of them takes "todos")
      {produtos + "descricao --valor %", "Impressão concluída: 0 carreiras e 0 etiquetas impressas de 0 registros marcados."},
      // copies 3 from the second column: a row of 1 and a row of 2 per customer line
      {clientes + "codigo --valor 103", "Impressão concluída: 4 carreiras e 6 etiquetas impressas de 2 registros marcados."},
      {clientes + "cadastro --valor 10/05", "Impressão concluída: 6 carreiras e 9 etiquetas impressas de 3 registros marcados."},
      {clientes + "nascimento --valor 29/02", "Impressão concluída: 4 carreiras e 6 etiquetas impressas de 2 registros marcados."},
      {clientes + "nome --valor \"d'agua\"", "Impressão concluída: 2 carreiras e 3 etiquetas impressas de 1 registro marcado."},
      {clientes + "todos --marcar nenhum", "Impressão concluída: 0 carreiras e 0 etiquetas impressas de 0 "
                                           "registros marcados."},
  };
  Instalacao i;
  for (const auto& c : casos) {
    const Saida s = i.Rodar(c.args + " --porta NULL --pausa 0");
    EXPECT_EQ(s.status, 0) << c.args << "\n" << s.err;
    EXPECT_EQ(s.out, c.resumo + "\n") << c.args;
  }
  // A code that names no record shown is a wrong value: nothing is printed.
  fs::remove(i.pasta / "saida.prn");
  const Saida s = i.Rodar(produtos + "todos --marcar 3,7,999 " + kPorta);
  EXPECT_EQ(s.status, 2);
  EXPECT_EQ(s.out, "");
  EXPECT_EQ(s.err.substr(0, s.err.find('\n')),
            "morvek-etiquetas-cli: --marcar: código 999 não encontrado no filtro; nada foi impresso");
  EXPECT_FALSE(fs::exists(i.pasta / "saida.prn"));
}

TEST(Cli, ElginShelfLabelsSkipCodesThatAreNoEan) {
  Instalacao i("Elgin L42");
  const Saida s = i.Rodar("imprimir --tela produtos --filtro todos --formato 4 --porta NULL --pausa 0");
  EXPECT_EQ(s.status, 0) << s.err;
  EXPECT_EQ(s.out, "Impressão concluída: 14 carreiras e 14 etiquetas impressas de 18 registros marcados; ignorados: 4 com "
                   "código de barras sem 13 ou 8 caracteres.\n");
}

TEST(Cli, ExitStatuses) {
  Instalacao i;
  // The job stops with the system's message; rows printed before stay printed.
  // A copies text that is no number is a wrong value, with the option named.
  Saida s = i.Rodar("imprimir --tela produtos --filtro todos --formato 1 --campos 1 --copias abc " + kPorta);
  EXPECT_EQ(s.status, 2);
  EXPECT_EQ(s.out, "");
  EXPECT_EQ(s.err.substr(0, s.err.find('\n')),
            "morvek-etiquetas-cli: --copias: 'abc' não é um número inteiro");
  EXPECT_NE(s.err.find("\n'abc' is not a valid integer value\n"), std::string::npos) << s.err;
  EXPECT_FALSE(fs::exists(i.pasta / "saida.prn"));

  s = i.Rodar("imprimir --tela clientes --filtro todos --formato 2 --copias 1 --avanco 900 " + kPorta);
  EXPECT_EQ(s.status, 1);
  EXPECT_EQ(s.err.substr(0, s.err.find('\n')), "Avanço de Etiquetas deve ser de 0 a 779");

  // The label placed in the row the port refused never reached the printer.
  s = i.Rodar("imprimir --tela clientes --filtro todos --formato 2 --copias 1 --pausa 0 --porta /dev/full");
  EXPECT_EQ(s.status, 1);
  EXPECT_NE(s.err.find("\nNada impresso: "), std::string::npos) << s.err;

  s = i.Rodar("imprimir --tela texto --formato 1 --porta RAW:fila-que-nao-existe");
  EXPECT_EQ(s.status, 1);
  EXPECT_NE(s.err.find("\nECupsError: Print queue \"fila-que-nao-existe\" not found"), std::string::npos) << s.err;

  s = i.Rodar("imprimir --tela clientes --filtro nascimento --valor 31/2x --formato 1 " + kPorta);
  EXPECT_EQ(s.status, 2);
  EXPECT_EQ(s.err.substr(0, s.err.find('\n')),
            "morvek-etiquetas-cli: --valor: '31/2x' não é um dia e mês; escreva dd/mm, como 29/02");
  EXPECT_NE(s.err.find("\n'2x' is not a valid integer value"), std::string::npos) << s.err;

  s = i.Rodar("imprimir --tela produtos --formato 9");
  EXPECT_EQ(s.status, 2);
  EXPECT_NE(s.err.find("--formato: valor inválido '9' (de 1 a 5)"), std::string::npos);
  EXPECT_NE(s.err.find("Uso:"), std::string::npos);

  fs::remove(i.pasta / "morvek-etiquetas.ini");
  s = i.Rodar("imprimir --tela texto --formato 1 " + kPorta);
  EXPECT_EQ(s.status, 2);
  EXPECT_NE(s.err.find("nenhum modelo de impressora"), std::string::npos);

  fs::remove(i.pasta / "dbxconnections.ini");
  s = i.Rodar("listar --tela clientes --filtro todos");
  EXPECT_EQ(s.status, 1);
  EXPECT_EQ(s.err, "Driver/Connection Registry File '" + (i.pasta / "dbxconnections.ini").string() +
                       "' not found\n");
}

TEST(Cli, WarnsBeforePrintingAndStopsWhenStrict) {
  Instalacao i;
  const std::string produtos =
      "imprimir --tela produtos --filtro todos --formato 1 --copias 2 " + kPorta + " --marcar ";
  const std::string codigo =
      "aviso: Produto 14: sem código de barras (EAN-13 precisa de 12 ou 13 dígitos)\n";
  const std::string nome =
      "aviso: Produto 6: texto \"ACHOCOLATADO EM PO NESCAU 2.0 LATA 400 G\" invade a etiqueta vizinha";

  // No one to ask: the list goes to stderr, once per record whatever its copies, and the job
  // goes on.
  // Under the sanitizers stderr also gets the leak report: look at the warnings only.
  const auto avisos = [](const std::string& err) {
    std::string r;
    for (std::size_t p = err.find("aviso: "); p != std::string::npos; p = err.find("aviso: ", p + 1))
      r += err.substr(p, err.find('\n', p) + 1 - p);
    return r;
  };
  // Products 3 and 12 have EAN-8 codes: they go out as EAN-8, with nothing to warn about.
  Saida s = i.Rodar(produtos + "1,3,12,14 --campos 1");
  EXPECT_EQ(s.status, 0) << s.err;
  EXPECT_EQ(avisos(s.err), codigo);
  EXPECT_TRUE(std::regex_search(i.Fluxo(), std::regex("\n1G\\d{13}78912342\n"))) << i.Fluxo();
  EXPECT_TRUE(std::regex_search(i.Fluxo(), std::regex("\n1G\\d{13}90020001\n"))) << i.Fluxo();

  fs::remove(i.pasta / "saida.prn");
  s = i.Rodar(produtos + "14,6 --campos 2 --estrito");
  EXPECT_EQ(s.status, 1);
  EXPECT_EQ(s.out, "");
  EXPECT_NE(s.err.find(codigo), std::string::npos) << s.err;
  EXPECT_NE(s.err.find(nome), std::string::npos) << s.err;
  EXPECT_NE(s.err.find("--estrito: há avisos, nada foi impresso\n"), std::string::npos) << s.err;
  EXPECT_EQ(i.Fluxo(), "");

  // What prints as the data says but not as expected is named as in the window, the bytes as
  // they are: product 7's UPC-A, customer 110 without district and postal code.
  fs::remove(i.pasta / "saida.prn");
  s = i.Rodar(produtos + "7 --campos 1");
  EXPECT_EQ(s.status, 0) << s.err;
  EXPECT_EQ(avisos(s.err), "aviso: Produto 7: código de barras 012345678905 tem 12 dígitos e é um UPC-A: sai "
                           "como o EAN-13 0123456789050, que não lê como este produto. Um UPC-A se grava com 13 "
                           "dígitos, um 0 na frente (0012345678905); corrija no cadastro do produto\n");
  EXPECT_NE(i.Fluxo().find("012345678905\n"), std::string::npos) << i.Fluxo();
  s = i.Rodar("imprimir --tela clientes --filtro codigo --valor 110 --formato 1 " + kPorta + " --marcar 110");
  EXPECT_EQ(s.status, 0) << s.err;
  EXPECT_EQ(avisos(s.err), "aviso: Cliente 110: sem bairro e sem CEP: as linhas \"BAIRRO:\" e \"CEP:\" saem sem "
                           "nada depois; complete o endereço no cadastro do cliente\n");

  // Strict with nothing to warn about prints as usual.
  s = i.Rodar(produtos + "1 --campos 1 --estrito");
  EXPECT_EQ(s.status, 0) << s.err;
  EXPECT_EQ(avisos(s.err), "");
  EXPECT_NE(i.Fluxo().find("Cod.1"), std::string::npos);
}

// --continuar: three products of one copy each on a two-column roll take two rows, not three.
TEST(Cli, ContinuingRowsOnRequestOnly) {
  Instalacao i;
  const std::string produtos = "imprimir --tela produtos --filtro todos --formato 1 --campos 1 " +
                               kPorta + " --marcar 1,5,8";
  for (const auto& [opcao, carreiras] : {std::pair{"", 3}, std::pair{" --continuar", 2}}) {
    fs::remove(i.pasta / "saida.prn");
    const Saida s = i.Rodar(produtos + opcao);
    EXPECT_EQ(s.status, 0) << s.err;
    EXPECT_EQ(i.Formularios(), carreiras) << opcao;
    EXPECT_EQ(s.out, "Impressão concluída: " + std::to_string(carreiras) +
                         " carreiras e 3 etiquetas impressas de 3 registros marcados.\n");
  }
}

TEST(Cli, NumbersAreDecimalOnly) {
  Instalacao i;
  struct Caso {
    std::string args, texto;
    int status;
    std::string opcao;  // named before the message when the command line's value is wrong
  };
  const std::string texto = "imprimir --tela texto --formato 2 --linha OFERTA ";
  const std::string uso = "morvek-etiquetas-cli: ";
  const Caso casos[] = {
      /* 0*/ {texto + "--copias '$10' " + kPorta, "$10", 2, uso + "--copias: "},
      /* 1*/ {texto + "--copias 0x10 " + kPorta, "0x10", 2, uso + "--copias: "},
      /* 2*/ {texto + "--copias 1 --avanco '$1F' " + kPorta, "$1F", 2, uso + "--avanco: "},
      /* 3*/ {texto + "--copias -2147483649 " + kPorta, "-2147483649", 2, uso + "--copias: "},
      /* 4*/ {"listar --tela produtos --filtro codigo --valor 0x0E", "0x0E", 2, uso + "--valor: "},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.args);
    fs::remove(i.pasta / "saida.prn");
    const Saida s = i.Rodar(c.args);
    EXPECT_EQ(s.status, c.status);
    EXPECT_EQ(s.out, "");
    // The option is named first, then the platform's words.
    EXPECT_EQ(s.err.substr(0, c.opcao.size()), c.opcao) << s.err;
    EXPECT_NE(s.err.find("'" + c.texto + "' is not a valid integer value\n"), std::string::npos) << s.err;
    EXPECT_EQ(i.Fluxo(), "");  // nothing reached the port
  }
}

TEST(Cli, ListsRowsAsTheSourceHoldsThem) {
  Instalacao i;
  const Saida s = i.Rodar("listar --tela produtos --filtro codigo --valor 7");
  EXPECT_EQ(s.status, 0) << s.err;
  EXPECT_EQ(s.out,
            "COD\tPRODUTO_NOME\tPRECO\tCODIGO_BARRA\tREFERENCIA\tFORNECEDOR\tTARCALC_STATUSINSERCAO\n"
            "7\tJOGO DE PANELAS ANTIADERENTE 10 PEÇAS\t1234.5000\t012345678905\t"
            "PANELA-10PÇ-ANTIADER\tTRAMONTINA UTILIDADES DOMÉSTICAS LTDA\tF\n");
}

TEST(Cli, PicturesInsteadOfPaper) {
  Instalacao i;
  Saida s = i.Rodar("imprimir --tela texto --formato 2 --linha OFERTA --copias 3 --porta VER:fotos --pausa 0");
  EXPECT_EQ(s.status, 0) << s.err;
  EXPECT_TRUE(fs::exists(i.pasta / "fotos" / "etiqueta-0001.png"));
  EXPECT_TRUE(fs::exists(i.pasta / "fotos" / "etiqueta-0002.png"));

  std::ofstream(i.pasta / "arroz.prn", std::ios::binary)
      << "\x02L\r\x02V0\r\x02m\r\x02Q\rH10\rD11\r121200001800050ARROZ\r"
         "1F33070002000707891234567895\rQ0001\rE\r\x02" "f820\r\x02Q\r";
  s = i.Rodar("ver arroz.prn --saida pasta-ver");
  EXPECT_EQ(s.status, 0) << s.err;
  EXPECT_TRUE(fs::exists(i.pasta / "pasta-ver" / "etiqueta-0001.png"));
  EXPECT_EQ(i.Rodar("ver nada.prn --saida x").status, 1);
}

// A runaway job is refused before the port is opened; --limite moves the bar or lifts it.
TEST(Cli, LimitRefusesRunawayJobsBeforeAnythingIsSent) {
  struct Caso {
    std::string args;
    int status;
    std::string resumo;  // for the jobs that run
  };
  const Caso casos[] = {
      /*0*/ {"--copias 2147483647", 2, ""},  // 700 million rows in two columns
      /*1*/ {"--copias 10001", 2, ""},       // the default limit
      /*2*/ {"--copias 5 --limite 4", 2, ""},
      /*3*/ {"--copias 4 --limite 4", 0, "Impressão concluída: 2 carreiras e 4 etiquetas impressas de 1 registro marcado.\n"},
      /*4*/ {"--copias 10001 --limite 0", 0,
             "Impressão concluída: 5.001 carreiras e 10.001 etiquetas impressas de 1 registro marcado.\n"},
  };
  Instalacao i;
  for (const Caso& c : casos) {
    SCOPED_TRACE(&c - casos);
    fs::remove(i.pasta / "saida.prn");
    const Saida s = i.Rodar("imprimir --tela produtos --filtro codigo --valor 3 --formato 1 --campos 1 " +
                            c.args + " " + kPorta);
    EXPECT_EQ(s.status, c.status) << s.err;
    EXPECT_EQ(s.out, c.resumo);
    if (c.status == 2) {
      EXPECT_NE(s.err.find("o trabalho tem mais de "), std::string::npos) << s.err;
      EXPECT_FALSE(fs::exists(i.pasta / "saida.prn"));  // the port was never opened
    }
  }
}

// Ctrl+C, kill or the terminal closed (SIGHUP, taken as SIGTERM) with the database attached: the
// job stops at the next row boundary, the stream holds whole forms only, the summary says what
// reached the port.
TEST(Cli, SignalsStopTheJobBetweenRows) {
  for (const auto& [sinal, status] :
       {std::pair{SIGINT, 130}, std::pair{SIGTERM, 143}, std::pair{SIGHUP, 143}}) {
    SCOPED_TRACE(sinal);
    Instalacao i;
    Processo p = i.Iniciar("imprimir --tela produtos --filtro codigo --valor 3 --formato 1 --campos 1 "
                           "--copias 2000 --porta FILE:saida.prn --pausa 20");
    ASSERT_TRUE(i.EsperarFormularios(3, std::chrono::seconds(30)));
    p.Sinal(sinal);
    const Saida s = p.Esperar(std::chrono::seconds(15));
    ASSERT_EQ(s.status, status) << s.err << s.out;
    std::smatch m;
    ASSERT_TRUE(std::regex_match(s.out, m, std::regex("Impressão cancelada na carreira \\d+ de 1\\.000: "
                                                      "(\\d+) carreiras e (\\d+) etiquetas impressas; "
                                                      "Produto 3: (\\d+) de 2\\.000 etiquetas impressas, "
                                                      "\"Imprimir\" continua com as [\\d.]+ restantes; "
                                                      "1 continua marcado\\.\n")))
        << s.out;
    EXPECT_EQ(m[3], m[2]);  // every label out is of the record cut in two
    const int carreiras = std::stoi(m[1]);
    EXPECT_LT(carreiras, 1000);
    EXPECT_EQ(carreiras, i.Formularios());
    EXPECT_EQ(std::stoi(m[2]), 2 * carreiras);
    const std::string fluxo = i.Fluxo();
    EXPECT_EQ(fluxo.substr(fluxo.size() - 7), "<STX>Q\n");
    EXPECT_NE(s.err.find("Impressão cancelada"), std::string::npos) << s.err;
  }
}

// A line break stored in the database or typed in a line would end the record on the wire and
// hand the rest to the printer as commands: here a quantity of 9,999.
TEST(Cli, LineBreaksInDataNeverReachThePrinterAsCommands) {
  Instalacao i;
  const std::string sql =
      "UPDATE emp_produto SET prd_nomecont = 'CAFE' || ASCII_CHAR(13) || 'Q9999' || "
      "ASCII_CHAR(13) || 'E', prd_nomecomp = prd_nomecont WHERE prd_id = 3;\nCOMMIT;\n";
  std::ofstream(i.pasta / "cr.sql") << sql;
  ASSERT_EQ(std::system(("isql-fb -q -user SYSDBA -i " + Aspas((i.pasta / "cr.sql").string()) +
                         " " + Aspas((i.pasta / "MORVEK.FDB").string()))
                            .c_str()),
            0);
  const std::string comandos[] = {
      "imprimir --tela produtos --filtro codigo --valor 3 --formato 3 --campos 1 ",
      "imprimir --tela texto --formato 1 --linha " + Aspas("CAFE\rQ9999\nE") + " ",
  };
  for (const auto& c : comandos) {
    fs::remove(i.pasta / "saida.prn");
    const Saida s = i.Rodar(c + kPorta);
    EXPECT_EQ(s.status, 0) << c << s.err;
    const std::string fluxo = i.Fluxo();
    EXPECT_NE(fluxo.find("CAFE Q9999"), std::string::npos) << c << fluxo;
    EXPECT_EQ(fluxo.find("\nQ9999"), std::string::npos) << c << fluxo;
  }
}

// A port naming the program's own files (log, settings, the database and the connection file) is
// refused before anything is written, and the file stays whole.
TEST(Cli, PortNamingTheProgramsOwnFilesIsRefused) {
  Instalacao i;
  std::ofstream(i.pasta / "etq.txt", std::ios::binary) << "log de ontem\r\n";
  const std::string ini = Ler(i.pasta / "morvek-etiquetas.ini");
  const std::string conexoes = Ler(i.pasta / "dbxconnections.ini");
  struct Caso {
    std::string porta, mensagem;
  };
  const Caso casos[] = {
      {"etq.txt", "Porta etq.txt: \"etq.txt\" é o log de impressão do programa"},
      {"FILE:morvek-etiquetas.ini",
       "Porta FILE:morvek-etiquetas.ini: \"morvek-etiquetas.ini\" é o arquivo de configurações do "
       "programa"},
      {"./MORVEK.FDB", "Porta ./MORVEK.FDB: \"./MORVEK.FDB\" é o banco de dados do programa"},
      {"FILE:dbxconnections.ini",
       "Porta FILE:dbxconnections.ini: \"dbxconnections.ini\" é o arquivo de conexão do programa"},
  };
  for (const auto& c : casos) {
    const Saida s = i.Rodar("imprimir --tela texto --formato 1 --linha A --pausa 0 --porta " + c.porta);
    EXPECT_EQ(s.status, 1) << c.porta;
    EXPECT_EQ(s.err.rfind(c.mensagem, 0), 0u) << s.err;
  }
  EXPECT_EQ(Ler(i.pasta / "etq.txt").rfind("log de ontem\r\n", 0), 0u);
  EXPECT_EQ(Ler(i.pasta / "morvek-etiquetas.ini"), ini);
  EXPECT_EQ(Ler(i.pasta / "dbxconnections.ini"), conexoes);
  EXPECT_EQ(i.Rodar("listar --tela clientes --filtro codigo --valor 101").status, 0)
      << "the database is whole";
}

// The database named through a server on this machine, by any of its names, is no port's to
// write over; nor is any Firebird database, named by the connection file or not. The free-text
// job reads nothing from the database, so no server is needed for the refusal.
TEST(Cli, PortNamingADatabaseOfThisMachineIsRefused) {
  Instalacao i;
  const std::string banco = (i.pasta / "MORVEK.FDB").string();
  const std::string original = Ler(banco);
  ASSERT_GT(original.size(), 0u);
  char maquina[256] = {};
  ASSERT_EQ(::gethostname(maquina, sizeof maquina - 1), 0);
  const std::string imprimir = "imprimir --tela texto --formato 1 --linha A --pausa 0 --porta FILE:";

  const std::string databases[] = {
      std::string(maquina) + ":" + banco,
      "LOCALHOST:" + banco,
      "127.0.0.2:" + banco,
      "127.0.0.1/3050:" + banco,
      "inet://localhost/" + banco,  // Firebird's own form: the host's slash, then the path's
      "inet://localhost" + banco,   // as a URL is written
  };
  for (const auto& d : databases) {
    i.Conexao("Database=" + d);
    const Saida s = i.Rodar(imprimir + banco);
    EXPECT_EQ(s.status, 1) << d;
    EXPECT_EQ(s.err.rfind("Porta FILE:" + banco + ": \"" + banco + "\" é o banco de dados do programa "
                          "e não pode receber etiquetas", 0), 0u)
        << d << "\n" << s.err;
    EXPECT_EQ(s.out, "") << d;
  }
  EXPECT_EQ(Ler(banco), original);

  // Another database, that the connection file does not name: known by its header.
  const std::string outro = (i.pasta / "OUTRA-LOJA.FDB").string();
  fs::copy_file(banco, outro);
  i.Conexao("Database=" + banco);
  const Saida s = i.Rodar(imprimir + outro);
  EXPECT_EQ(s.status, 1);
  EXPECT_EQ(s.err.rfind("Porta FILE:" + outro + ": \"" + outro + "\" é um banco de dados Firebird e "
                        "não pode receber etiquetas", 0), 0u)
      << s.err;
  EXPECT_EQ(Ler(outro), original);
}

// Messages that name the real cause: a folder where a file belongs, a --pasta that is not there.
TEST(Cli, MessagesNameTheRealCause) {
  Instalacao i;
  fs::create_directories(i.pasta / "fluxos");
  Saida s = i.Rodar("ver fluxos --saida x");
  EXPECT_EQ(s.status, 1);
  EXPECT_NE(s.err.find("'fluxos' é uma pasta"), std::string::npos) << s.err;

  const std::string cmd = "cd " + Aspas(i.pasta.string()) + " && " + Aspas(ETQ_CLI) +
                          " imprimir --tela texto --formato 1 --pasta nao-existe 2>err.txt";
  EXPECT_EQ(WEXITSTATUS(std::system(cmd.c_str())), 2);
  EXPECT_NE(Ler(i.pasta / "err.txt").find("--pasta: a pasta 'nao-existe' não existe"), std::string::npos)
      << Ler(i.pasta / "err.txt");

  fs::remove(i.pasta / "morvek-etiquetas.ini");
  fs::create_directories(i.pasta / "morvek-etiquetas.ini");
  s = i.Rodar("imprimir --tela texto --formato 1 " + kPorta);
  EXPECT_EQ(s.status, 1);
  EXPECT_NE(s.err.find("é uma pasta, não um arquivo de configuração"), std::string::npos) << s.err;
}

namespace {
// The width in pixels of a PNG file, from its header.
std::uint32_t LarguraPng(const fs::path& p) {
  const std::string b = Ler(p);
  if (b.size() < 24) return 0;
  std::uint32_t w = 0;
  for (int k = 16; k < 20; ++k) w = (w << 8) | static_cast<unsigned char>(b[static_cast<std::size_t>(k)]);
  return w;
}
}  // namespace

TEST(Cli, ResolutionAndMemoryClearingAsTheSettingsTab) {
  Instalacao i;  // the file says dpi203 and memory clearing on
  Saida s = i.Rodar("imprimir --tela texto --formato 1 --linha A " + kPorta);
  ASSERT_EQ(s.status, 0) << s.err;
  EXPECT_EQ(i.Fluxo().substr(i.Fluxo().size() - 17), "<STX>f820\n<STX>Q\n");
  s = i.Rodar("imprimir --tela texto --formato 1 --linha A --limpar-memoria nao " + kPorta);
  ASSERT_EQ(s.status, 0) << s.err;
  EXPECT_EQ(i.Fluxo().substr(i.Fluxo().size() - 10), "<STX>f820\n");

  // The virtual printer draws at the resolution asked for: a 100 mm label is wider in dots.
  ASSERT_EQ(i.Rodar("imprimir --tela texto --formato 1 --linha A --porta VER:a203 --pausa 0").status, 0);
  ASSERT_EQ(i.Rodar("imprimir --tela texto --formato 1 --linha A --porta VER:a300 --pausa 0 --dpi 300").status, 0);
  const auto w203 = LarguraPng(i.pasta / "a203" / "etiqueta-0001.png");
  const auto w300 = LarguraPng(i.pasta / "a300" / "etiqueta-0001.png");
  EXPECT_NEAR(w203, 100 * 203 / 25.4, 2);
  EXPECT_NEAR(w300, 100 * 300 / 25.4, 2);

  s = i.Rodar("--help");
  for (const char* comando : {"cli imprimir ", "cli listar ", "cli ver "})
    EXPECT_NE(s.out.find(comando), std::string::npos) << comando;
}

namespace {
// Runs SQL on the test's own copy of the database.
void Sql(const Instalacao& i, const std::string& sql) {
  std::ofstream(i.pasta / "mudar.sql") << sql;
  ASSERT_EQ(std::system(("isql-fb -q -user SYSDBA -i " + Aspas((i.pasta / "mudar.sql").string()) +
                         " " + Aspas((i.pasta / "MORVEK.FDB").string()))
                            .c_str()),
            0);
}
}  // namespace

// Tabs and line breaks stored in a field would split a listed row: they are escaped, and so is
// the escape character. A terminal command stored in a field (ESC ] retitles the window, BEL
// ends it) reaches the terminal as text.
TEST(Cli, ListingEscapesTabsLineBreaksAndBackslashes) {
  Instalacao i;
  Sql(i, "UPDATE ent SET ent_nome = 'A' || ASCII_CHAR(9) || 'B' || ASCII_CHAR(13) || "
         "ASCII_CHAR(10) || 'C\\D' || ASCII_CHAR(27) || ']0;PWNED' || ASCII_CHAR(7) "
         "WHERE ent_id = 101;\nCOMMIT;\n");
  const Saida s = i.Rodar("listar --tela clientes --filtro codigo --valor 101");
  EXPECT_EQ(s.status, 0) << s.err;
  EXPECT_NE(s.out.find("\n101\tA\\tB\\r\\nC\\\\D\\x1b]0;PWNED\\x07\tRUA DAS FLORES\t"),
            std::string::npos)
      << s.out;
  EXPECT_EQ(std::count(s.out.begin(), s.out.end(), '\n'), 2);
}

// Data the printer would not print as it stands is named by its record before anything is sent:
// control bytes in a bar code (printed as blanks), a text longer than the printer takes (the job
// would stop at it). --estrito stops on them.
TEST(Cli, DataThePrinterCannotTakeIsNamedBeforePrinting) {
  Instalacao i;
  Sql(i, "ALTER TABLE ent ALTER COLUMN ent_nome TYPE VARCHAR(400);\nCOMMIT;\n"
         "UPDATE ent SET ent_nome = ASCII_CHAR(27) || ']0;PWNED' || ASCII_CHAR(7) || LPAD('', 290, 'A') "
         "WHERE ent_id = 101;\n"
         "UPDATE emp_produto_fornecedor SET fpd_codbarra = '789' || ASCII_CHAR(2) || 'Q9999' || "
         "ASCII_CHAR(27) || 'E12' WHERE fpd_fkprd_id = 1;\nCOMMIT;\n");
  const std::string longo = "Cliente 101: texto \"?]0;PWNED?" + std::string(20, 'A') +
                            "…\" tem 300 caracteres; a impressora aceita até 255\n";
  const std::string clientes = "imprimir --tela clientes --filtro codigo --valor 101 --formato 1 ";

  Saida s = i.Rodar(clientes + "--estrito " + kPorta);
  EXPECT_EQ(s.status, 1);
  EXPECT_NE(s.err.find("aviso: " + longo), std::string::npos) << s.err;
  EXPECT_NE(s.err.find("--estrito: há avisos, nada foi impresso"), std::string::npos) << s.err;
  EXPECT_EQ(s.err.find_first_of("\x1B\x07"), std::string::npos) << s.err;
  EXPECT_EQ(i.Fluxo(), "");

  s = i.Rodar(clientes + kPorta);
  EXPECT_EQ(s.status, 1);
  EXPECT_NE(s.err.find("\n" + longo), std::string::npos) << s.err;  // the job's error names it
  EXPECT_NE(s.err.find("\nNada impresso: "), std::string::npos) << s.err;

  s = i.Rodar("imprimir --tela produtos --filtro codigo --valor 1 --formato 3 --campos 1 " + kPorta);
  EXPECT_EQ(s.status, 0) << s.err;
  EXPECT_NE(s.err.find("aviso: Produto 1: código de barras \"789?Q9999?E12\" tem caracteres de "
                       "controle (\"?\"), impressos como espaços\n"),
            std::string::npos)
      << s.err;
  EXPECT_NE(i.Fluxo().find("789 Q9999 E12\n"), std::string::npos) << i.Fluxo();
  EXPECT_EQ(i.Fluxo().find('\x1B'), std::string::npos);
}

// A FIFO where a settings or connection file belongs is refused at once: reading it would wait
// for a writer for good, deaf to Ctrl+C.
TEST(Cli, AFifoForASettingsFileIsRefusedAtOnce) {
  for (const char* arquivo : {"morvek-etiquetas.ini", "dbxconnections.ini"}) {
    SCOPED_TRACE(arquivo);
    Instalacao i;
    fs::remove(i.pasta / arquivo);
    ASSERT_EQ(::mkfifo((i.pasta / arquivo).c_str(), 0600), 0);
    Processo p = i.Iniciar("imprimir --tela clientes --filtro codigo --valor 101 --formato 1 " + kPorta);
    const Saida s = p.Esperar(std::chrono::seconds(20));
    EXPECT_EQ(s.status, 1) << s.err;
    EXPECT_NE(s.err.find("'" + (i.pasta / arquivo).string() + "' é um FIFO, não um arquivo"),
              std::string::npos)
        << s.err;
  }
}

// Ctrl+C while the job is checked before its first row: answered at once, and the summary still
// says what reached the port (nothing).
TEST(Cli, InterruptBeforeTheFirstRowStillSaysWhatWasPrinted) {
  Instalacao i;
  // Three columns of 3,000,000 copies: a million rows to check.
  Processo p = i.Iniciar("imprimir --tela produtos --filtro codigo --valor 3 --formato 3 --campos 1 "
                         "--copias 3000000 --limite 0 " + kPorta);
  std::this_thread::sleep_for(std::chrono::seconds(2));
  p.Sinal(SIGINT);
  const Saida s = p.Esperar(std::chrono::seconds(15));
  EXPECT_EQ(s.status, 130) << s.err;
  EXPECT_EQ(s.out, "Impressão cancelada na carreira 1: 0 carreiras e 0 etiquetas impressas.\n");
  EXPECT_NE(s.err.find("interrompido por SIGINT"), std::string::npos) << s.err;
  EXPECT_FALSE(fs::exists(i.pasta / "saida.prn"));
}

// An invoice quantity no label count can be (the database holds up to 18 digits) is listed as it
// is, and stops the job naming the record, in Portuguese, with nothing sent.
TEST(Cli, AnImpossibleQuantityNamesItsRecord) {
  Instalacao i;
  Sql(i, "UPDATE emp_entradai SET nfei_prdqtdemov = 3000000000 WHERE nfei_id = 6;\nCOMMIT;\n");
  Saida s = i.Rodar("listar --tela produtos --filtro nota --valor 004567");
  EXPECT_EQ(s.status, 0) << s.err;
  EXPECT_NE(s.out.find("\t3000000000\t"), std::string::npos) << s.out;
  s = i.Rodar("imprimir --tela produtos --filtro nota --valor 004567 --formato 1 --campos 1 " + kPorta);
  EXPECT_EQ(s.status, 1);
  EXPECT_NE(s.err.find("Produto 2: a quantidade da nota não é um número de etiquetas"), std::string::npos)
      << s.err;
  EXPECT_EQ(i.Fluxo(), "");
}
