// The command line as a Brazilian shop meets it on a fresh machine: prices whatever the locale, a
// first print with no settings file, the heat that reaches the printer, messages that say what
// to do, and two programs on one database file.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include "Instalacao.h"

using namespace teste;

namespace {

// A local TCP port nobody listens on: bound, then closed.
int PortaFechada() {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t n = sizeof a;
  ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
  ::close(s);
  return ntohs(a.sin_port);
}

std::string Linha(const std::string& texto, int n) {
  std::size_t ini = 0;
  for (int i = 0; i < n && ini != std::string::npos; ++i) {
    ini = texto.find('\n', ini);
    if (ini != std::string::npos) ++ini;
  }
  if (ini == std::string::npos) return "";
  return texto.substr(ini, texto.find('\n', ini) - ini);
}

Saida RodarCom(const Instalacao& i, const std::string& prefixo, const std::string& args) {
  const std::string comando = i.Comando(args);  // "exec <program> ...": the prefix runs it
  const std::string cmd = "cd " + Aspas(i.pasta.string()) + " && " + prefixo + " " +
                          (prefixo.empty() ? comando : comando.substr(5));
  const int r = std::system(cmd.c_str());
  Saida s;
  s.status = WIFEXITED(r) ? WEXITSTATUS(r) : -1;
  s.out = Ler(i.pasta / "out.txt");
  s.err = Ler(i.pasta / "err.txt");
  return s;
}

}  // namespace

// The price on the label is the shop's "1.234,50" under any locale of the process.
TEST(Loja, PrecoDaEtiquetaEmQualquerLocale) {
  Instalacao i;
  for (const char* locale : {"C", "C.UTF-8", "pt_BR.UTF-8"}) {
    SCOPED_TRACE(locale);
    if (std::string(locale) == "pt_BR.UTF-8") {
      ASSERT_EQ(std::system("locale -a 2>/dev/null | grep -qi '^pt_BR.utf8$'"), 0)
          << "pt_BR.UTF-8 missing: run scripts/install-deps.sh";
    }
    for (const auto& [codigo, preco] : {std::pair{"7", "R$ 1.234,50"}, std::pair{"1", "R$ 27,90"}}) {
      fs::remove(i.pasta / "saida.prn");
      const Saida s = RodarCom(i, std::string("LC_ALL=") + locale,
                               std::string("imprimir --tela produtos --filtro codigo --valor ") + codigo +
                                   " --formato 1 --campos 1 " + kPorta);
      ASSERT_EQ(s.status, 0) << s.err;
      EXPECT_NE(i.Fluxo().find(std::string(preco) + "\n"), std::string::npos) << i.Fluxo();
    }
  }
}

// No settings file (a fresh install, a new clerk): the profile's defaults print at once; what the
// file holds otherwise reaches the printer, heat included.
TEST(Loja, PrimeiraImpressaoEATemperatura) {
  struct Caso {
    const char* ini;  // nullptr: no settings file
    int status;
    std::string esperado;  // in the stream, or the first line of the error
  };
  const Caso casos[] = {
      /* 0*/ {nullptr, 0, "<STX>m\n<STX>Q\nH10\nD11\n"},
      /* 1*/ {"[Configuracao]\r\nTemperatura=\r\nAvanco=\r\n", 0, "<STX>Q\nH10\nD11\n"},
      /* 2*/ {"[Configuracao]\r\nTemperatura=15\r\n", 0, "<STX>Q\nH15\nD11\n"},
      /* 3*/ {"[Configuracao]\r\nTemperatura=0\r\nLimparMemoria=\r\n", 0, "<STX>m\nD11\n"},
      /* 4*/ {"[Configuracao]\r\nAvanco=abc\r\n", 1, "Avanço: 'abc' não é um número inteiro"},
      /* 5*/ {"[Configuracao]\r\nTemperatura=quente\r\n", 1, "Temperatura: 'quente' não é um número inteiro"},
  };
  Instalacao i;
  for (const auto& c : casos) {
    SCOPED_TRACE(&c - casos);
    fs::remove(i.pasta / "saida.prn");
    fs::remove(i.pasta / "morvek-etiquetas.ini");
    if (c.ini) std::ofstream(i.pasta / "morvek-etiquetas.ini", std::ios::binary) << c.ini;
    const Saida s = i.Rodar("imprimir --impressora argox --porta FILE:saida.prn --tela texto --formato 1 "
                            "--linha A --pausa 0");
    ASSERT_EQ(s.status, c.status) << s.err;
    if (c.status == 0) {
      EXPECT_NE(i.Fluxo().find(c.esperado), std::string::npos) << i.Fluxo();
      EXPECT_NE(i.Fluxo().find("<STX>f820\n"), std::string::npos);  // the advance of 600
    } else {
      EXPECT_EQ(Linha(s.err, 0), c.esperado) << s.err;
      EXPECT_NE(Linha(s.err, 1).find("is not a valid integer value"), std::string::npos) << s.err;
    }
  }
}

// The faults a shop meets, each caused for real: the first line says what happened, to what, and
// what to do; the system's own text follows.
TEST(Loja, MensagensDizemOQueFazer) {
  Instalacao i;
  const fs::path ausente = i.pasta / "NAO-EXISTE.FDB";
  const int fechada = PortaFechada();
  const std::string fb = std::getenv("ETQ_TESTE_FB_BANCO") ? std::getenv("ETQ_TESTE_FB_BANCO") : "";
  const std::string conexao = (i.pasta / "dbxconnections.ini").string();
  const std::string imprimir = "imprimir --tela texto --formato 1 --linha A --pausa 0 --porta ";
  const std::string listar = "listar --tela produtos --filtro codigo --valor 1";

  // A printer device that the clerk's user may not open: a character device of group lp.
  const fs::path dispositivo = i.pasta / "lp0";
  const bool root = ::geteuid() == 0;
  if (root) {
    ASSERT_EQ(::mknod(dispositivo.c_str(), S_IFCHR | 0660, ::makedev(1, 3)), 0);
    ASSERT_EQ(::chmod(dispositivo.c_str(), 0660), 0);  // as udev leaves a printer: crw-rw---- root lp
    ASSERT_EQ(std::system(("chgrp lp " + Aspas(dispositivo.string())).c_str()), 0);
  }
  // Readable by every user, writable by its owner only, as a shared folder often leaves it.
  fs::permissions(i.pasta / "MORVEK.FDB", fs::perms::owner_read | fs::perms::owner_write |
                                              fs::perms::group_read | fs::perms::others_read);
  const std::string comoNobody =
      "mkdir -p estado-nobody && chown nobody estado-nobody && XDG_STATE_HOME=$PWD/estado-nobody "
      "HOME=$PWD/estado-nobody setpriv --reuid=nobody --regid=nogroup --clear-groups";

  struct Caso {
    std::string nome, conexao, prefixo, args;
    std::string primeira, segunda;  // the second line's start
  };
  const std::vector<Caso> casos = {
      {"USB printer missing", "", "", imprimir + "USB7",
       "Impressora não encontrada em /dev/usb/lp6 (Porta USB7): confira se ela está ligada e com o "
       "cabo conectado a este computador.",
       "EFOpenError: Cannot open file \"/dev/usb/lp6\" (Porta: USB7). No such file or directory"},
      {"parallel printer missing", "", "", imprimir + "LPT9",
       "Impressora não encontrada em /dev/lp8 (Porta LPT9): confira se ela está ligada e com o cabo "
       "conectado a este computador.",
       "EFOpenError: Cannot open file \"/dev/lp8\" (Porta: LPT9)."},
      {"device of a group the user is not in", "", comoNobody, imprimir + dispositivo.string(),
       "Sem permissão para usar " + dispositivo.string() + " (Porta " + dispositivo.string() +
           "): o usuário nobody precisa pertencer ao grupo lp (sudo adduser nobody lp; depois saia da "
           "sessão e entre de novo).",
       "EFOpenError: Cannot open file \"" + dispositivo.string() + "\". Permission denied"},
      {"CUPS queue unknown", "", "", imprimir + "RAW:fila-que-nao-existe",
       "A fila de impressão \"fila-que-nao-existe\" não existe neste computador (Porta "
       "RAW:fila-que-nao-existe): escolha uma das filas da lista de portas, ou instale a impressora "
       "no CUPS com esse nome.",
       "ECupsError: Print queue \"fila-que-nao-existe\" not found"},
      {"network printer refuses", "", "", imprimir + "TCP:127.0.0.1:" + std::to_string(fechada),
       "A impressora de rede 127.0.0.1:" + std::to_string(fechada) + " recusou a conexão (Porta TCP:127.0.0.1:" +
           std::to_string(fechada) + "): confira se o endereço e a porta (9100 para impressão direta) são os dela.",
       "ESocketError: Cannot connect to 127.0.0.1:" + std::to_string(fechada)},
      {"network printer name unknown", "", "", imprimir + "TCP:nao-existe.invalid",
       "O nome nao-existe.invalid não foi encontrado na rede (Porta TCP:nao-existe.invalid): confira o "
       "nome da impressora ou use o seu endereço IP.",
       "ESocketError: Cannot resolve nao-existe.invalid:9100"},
      {"database file missing", "Database=" + ausente.string(), "", listar,
       "O banco de dados '" + ausente.string() + "' não existe: confira o caminho na linha Database de " +
           conexao + ".",
       "I/O error during \"open\" operation for file \"" + ausente.string() + "\""},
      {"database server unreachable", "Database=127.0.0.1/" + std::to_string(fechada) + ":/banco.fdb", "", listar,
       "O servidor do banco de dados '127.0.0.1/" + std::to_string(fechada) +
           ":/banco.fdb' não atende: confira se o servidor está ligado e na rede e se o Firebird roda "
           "nele, e o endereço na linha Database de " + conexao + ".",
       "Unable to complete network request to host \"127.0.0.1\"."},
      {"database the user may read but not write", "", comoNobody, listar,
       "Sem permissão para gravar no banco de dados '" + (i.pasta / "MORVEK.FDB").string() +
           "': o Firebird grava no arquivo mesmo só para ler (registra cada leitura), e este usuário "
           "só pode lê-lo. Dê ao usuário permissão de gravação no arquivo (o dono dele, ou o seu "
           "grupo com permissão de gravação), ou leia o banco pelo servidor (Database=localhost:" +
           (i.pasta / "MORVEK.FDB").string() + " em " + conexao + ").",
       "no permission for read-write access to database"},
      {"wrong password", "Database=127.0.0.1:" + fb + "\r\nPassword=errada", "", listar,
       "O banco de dados '127.0.0.1:" + fb + "' recusou o usuário ou a senha: confira as linhas User_Name e "
       "Password de " + conexao + ".",
       "Your user name and password are not defined."},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    if (!root && !c.prefixo.empty()) continue;  // only root can make the device and be nobody
    if (c.nome == "wrong password" && fb.empty()) {
      ADD_FAILURE() << "the Firebird server is needed: source scripts/services.sh";
      continue;
    }
    i.Conexao(c.conexao.empty() ? "Database=" + (i.pasta / "MORVEK.FDB").string() : c.conexao);
    const Saida s = RodarCom(i, c.prefixo, c.args);
    EXPECT_EQ(s.status, 1) << s.err;
    EXPECT_EQ(Linha(s.err, 0), c.primeira) << s.err;
    EXPECT_EQ(Linha(s.err, 1).rfind(c.segunda, 0), 0u) << s.err;
  }

  // The database held by a program that does not share it (an engine in its exclusive mode).
  i.Conexao("Database=" + (i.pasta / "MORVEK.FDB").string());
  Processo dono(i.pasta, "(echo 'SELECT 1 FROM rdb$database;'; sleep 20) | isql-fb -q -user SYSDBA MORVEK.FDB "
                         ">/dev/null 2>&1");
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // let isql attach first
  Saida s;
  for (int tentativa = 0; tentativa < 50; ++tentativa) {  // until isql has attached
    s = i.Rodar(listar);
    if (s.status != 0) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_EQ(s.status, 1) << s.err;
  const std::string banco = (i.pasta / "MORVEK.FDB").string();
  EXPECT_EQ(Linha(s.err, 0), "O banco de dados '" + banco + "' está aberto por outro programa que não "
                             "o compartilha (o servidor Firebird, ou um programa de outro usuário): feche "
                             "esse programa, ou leia o banco pelo servidor (Database=localhost:" + banco + ").")
      << s.err;
  EXPECT_NE(s.err.find("Database already opened with engine instance, incompatible with current"),
            std::string::npos) << s.err;
}

// A print job holds the database while it prints; a listing of the same file reads meanwhile.
TEST(Loja, DoisProgramasNoMesmoBanco) {
  Instalacao i;
  Processo trabalho = i.Iniciar("imprimir --tela produtos --filtro codigo --valor 3 --formato 1 --campos 1 "
                                "--copias 2000 --porta FILE:saida.prn --pausa 20");
  ASSERT_TRUE(i.EsperarFormularios(3, std::chrono::seconds(30)));
  const std::string listar = "cd " + Aspas(i.pasta.string()) + " && exec " + Aspas(ETQ_CLI) +
                             " listar --tela produtos --filtro codigo --valor 7 --pasta . 2>&1";
  std::string lido;
  if (FILE* p = ::popen(listar.c_str(), "r")) {
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) lido.append(buf, n);
    EXPECT_EQ(::pclose(p), 0) << lido;
  }
  EXPECT_NE(lido.find("\n7\tJOGO DE PANELAS ANTIADERENTE 10 PEÇAS\t1234.5000\t"), std::string::npos) << lido;
  // The job was still running, attached, while the listing read.
  EXPECT_LT(i.Formularios(), 1000);
  trabalho.Sinal(SIGINT);
  EXPECT_EQ(trabalho.Esperar(std::chrono::seconds(15)).status, 130);
}

// A clerk outside Firebird's group has a lock folder of their own: the shared mode only for a file
// no one else can change (their own demo database); a file others could write stays with one
// program at a time, and the second is told so.
TEST(Loja, OutroUsuarioSoCompartilhaOProprioArquivo) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  struct Caso {
    fs::perms modo;
    bool compartilha;
  };
  const Caso casos[] = {
      {fs::perms::owner_read | fs::perms::owner_write, true},
      {fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::group_write, false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.compartilha);
    Instalacao i;
    fs::permissions(i.pasta / "MORVEK.FDB", c.modo);
    ASSERT_EQ(std::system(("chown -R nobody " + Aspas(i.pasta.string())).c_str()), 0);
    const std::string comoNobody =
        "HOME=$PWD XDG_STATE_HOME=$PWD/estado setpriv --reuid=nobody --regid=nogroup --clear-groups ";
    // Started by exec all the way down, so the signal reaches the program itself.
    Processo trabalho(i.pasta, "exec env " + comoNobody + Aspas(ETQ_CLI) + " imprimir --tela produtos --filtro codigo --valor 3 --formato 1 "
                                    "--campos 1 --copias 2000 --porta FILE:saida.prn --pausa 20 --pasta . "
                                    ">out.txt 2>err.txt");
    ASSERT_TRUE(i.EsperarFormularios(3, std::chrono::seconds(30))) << Ler(i.pasta / "err.txt");
    const Saida s = RodarCom(i, comoNobody, "listar --tela produtos --filtro codigo --valor 7");
    if (c.compartilha) {
      EXPECT_EQ(s.status, 0) << s.err;
      EXPECT_NE(s.out.find("\n7\tJOGO DE PANELAS"), std::string::npos) << s.out;
    } else {
      EXPECT_EQ(s.status, 1);
      EXPECT_NE(Linha(s.err, 0).find("está aberto por outro programa que não o compartilha"), std::string::npos)
          << s.err;
    }
    trabalho.Sinal(SIGINT);
    EXPECT_EQ(trabalho.Esperar(std::chrono::seconds(15)).status, 130);
  }
}

// Root reads through Firebird's lock folder and a clerk outside its group through their own: two
// engines that do not see each other would hand out the same transaction numbers and break the
// file. Whichever program comes second is refused with what to do, and the first carries on.
TEST(Loja, DuasPastasDeTravasNuncaNoMesmoArquivo) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  const std::string comoNobody =
      "HOME=$PWD XDG_STATE_HOME=$PWD/estado setpriv --reuid=nobody --regid=nogroup --clear-groups ";
  // The header's count of attachments: fbstat reads it without attaching.
  const auto conexoes = [](const Instalacao& i) {
    const std::string cmd = "cd " + Aspas(i.pasta.string()) + " && env -u FIREBIRD fbstat -h MORVEK.FDB "
                            "| sed -n 's/^[[:space:]]*Next attachment ID[[:space:]]*//p' >fbstat.txt";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << "fbstat missing: run scripts/install-deps.sh";
    const std::string n = Ler(i.pasta / "fbstat.txt");
    return n.empty() ? -1L : std::stol(n);
  };
  struct Caso {
    const char* nome;
    std::string trabalho, listagem;  // as whom each runs: nobody's prefix, or root's ""
  };
  const Caso casos[] = {
      {"nobody prints, root lists", comoNobody, ""},
      {"root prints, nobody lists", "", comoNobody},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    Instalacao i;
    // nobody's own demo database, which nobody alone can change: nobody's engine shares it.
    fs::permissions(i.pasta / "MORVEK.FDB", fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_EQ(std::system(("chown -R nobody " + Aspas(i.pasta.string())).c_str()), 0);
    const long antes = conexoes(i);
    Processo trabalho(i.pasta, "exec env " + c.trabalho + Aspas(ETQ_CLI) + " imprimir --tela produtos --filtro "
                                   "codigo --valor 3 --formato 1 --campos 1 --copias 2000 --porta FILE:saida.prn "
                                   "--pausa 20 --pasta . >trabalho-out.txt 2>trabalho-err.txt");
    ASSERT_TRUE(i.EsperarFormularios(3, std::chrono::seconds(30))) << Ler(i.pasta / "trabalho-err.txt");
    const Saida s = RodarCom(i, c.listagem, "listar --tela produtos --filtro codigo --valor 7");
    EXPECT_EQ(s.status, 1) << s.out;
    const std::string banco = (i.pasta / "MORVEK.FDB").string();
    EXPECT_EQ(s.err, "O banco de dados '" + banco + "' está aberto por um programa de outro usuário que não "
                     "compartilha com este as travas do Firebird (um dos dois usuários está fora do grupo "
                     "firebird), e os dois juntos estragariam o banco: feche esse programa, leia o banco pelo "
                     "servidor (Database=localhost:" + banco + " em " + (i.pasta / "dbxconnections.ini").string() +
                     ") ou ponha o usuário nobody no grupo firebird (sudo adduser nobody firebird; depois saia "
                     "da sessão e entre de novo).\n");
    EXPECT_TRUE(i.EsperarFormularios(i.Formularios() + 2, std::chrono::seconds(30)))
        << Ler(i.pasta / "trabalho-err.txt");
    trabalho.Sinal(SIGINT);
    EXPECT_EQ(trabalho.Esperar(std::chrono::seconds(15)).status, 130) << Ler(i.pasta / "trabalho-err.txt");
    // The job's one attachment: the refused listing never reached the engine.
    EXPECT_EQ(conexoes(i), antes + 1);
  }
}

// A print log planted in the folder the clerk prints from (another user's, or one anyone may
// change) would hand them every customer's name and address: the records go to the user's state
// folder instead, the planted file is left as it was, and stderr says so once.
TEST(Loja, LogPlantadoNaPastaAtualNaoRecebeOsClientes) {
  const passwd* nobody = ::getpwnam("nobody");
  ASSERT_NE(nobody, nullptr);
  struct Caso {
    const char* nome;
    bool deNobody;  // owned by the real user nobody (root only can give it away)
    std::string recusa;
  };
  const Caso casos[] = {
      {"nobody's, open to all", true, "pertence ao usuário nobody"},
      {"the user's, open to all", false, "pode ser alterado por outros usuários (permissões 0666)"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    if (c.deNobody && ::geteuid() != 0) continue;
    Instalacao i;
    const fs::path plantado = i.pasta / "etq.txt";
    const fs::path log = i.pasta / "estado" / "morvek-etiquetas" / "etq.txt";
    std::ofstream(plantado) << "plantado\n";
    ASSERT_EQ(::chmod(plantado.c_str(), 0666), 0);
    if (c.deNobody) {
      ASSERT_EQ(::chown(plantado.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    }

    const Saida s = RodarCom(i, "XDG_STATE_HOME=" + Aspas((i.pasta / "estado").string()),
                             "imprimir --tela clientes --filtro codigo --valor 101 --formato 1 " + kPorta);
    ASSERT_EQ(s.status, 0) << s.err;
    EXPECT_EQ(s.err, "morvek-etiquetas-cli: O registro de impressão não usa '" + plantado.string() + "', que " +
                         c.recusa + ": os registros vão para '" + log.string() +
                         "'. Para registrar de novo em '" + plantado.string() +
                         "', apague-o ou renomeie-o; o programa cria um novo, só seu.\n");
    EXPECT_EQ(Ler(plantado), "plantado\n");
    struct stat st {};
    ASSERT_EQ(::stat(plantado.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0666u);
    EXPECT_EQ(st.st_uid, c.deNobody ? nobody->pw_uid : ::geteuid());
    EXPECT_NE(Ler(log).find("MARIA APARECIDA DA SILVA"), std::string::npos) << Ler(log);
    EXPECT_EQ(fs::status(log).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  }
}
