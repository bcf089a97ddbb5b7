// What every kind of port must do, on either system: deliver a job byte for byte, fail within
// its limit when the far end stops taking bytes, stop at once on a cancel, and say in the clerk's
// words why it cannot reach a printer. The far ends are real (ExtremosDePorta.h says which, per
// system); a file port's rules are held on real files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <future>
#include <thread>

#include "../ArquivosTeste.h"
#include "ExtremosDePorta.h"
#include "etq/MvkDevice.h"
#include "etq/MvkETQ.h"
#include "platform/Dispositivos.h"

using namespace etq;
using namespace teste;
using namespace std::chrono_literals;

namespace {

// The last line of a message: the system's own words, below the clerk's.
std::string Ultima(const std::string& m) { return m.substr(m.rfind('\n') + 1); }
std::string Primeira(const std::string& m) { return m.substr(0, m.find('\n')); }

// `ultima` is `prefixo` followed by the system's words for `causa`, where those are fixed.
void EsperarPalavrasDoSistema(const std::string& ultima, const std::string& prefixo, int causa) {
  EXPECT_EQ(ultima.substr(0, prefixo.size()), prefixo) << ultima;
  if (!PalavrasDoSistema(causa).empty()) {
    EXPECT_EQ(ultima, prefixo + PalavrasDoSistema(causa));
  }
}

std::string NomeDoTipo(const ::testing::TestParamInfo<TipoDePorta>& info) { return info.param.nome; }

class PortDelivers : public ::testing::TestWithParam<TipoDePorta> {};
class StalledPort : public ::testing::TestWithParam<TipoDePorta> {};

}  // namespace

// The far end gets every byte value exactly (nothing translated: LF, Ctrl+Z, XON and XOFF go as
// they are), and a queue is offered in the port list.
TEST_P(PortDelivers, EveryByteExactly) {
  std::string falta;
  const auto extremo = GetParam().criar(falta);
  if (!extremo) GTEST_SKIP() << falta;
  TMvkDevice d;
  d.SetPorta(extremo->Porta());
  d.Ativar();
  d.EnviaString(Trabalho());
  d.Desativar();
  EXPECT_EQ(extremo->Recebido(Trabalho().size()), Trabalho());
  if (!GetParam().fila.empty()) {
    const auto filas = FilasDeImpressao();
    EXPECT_NE(std::find(filas.begin(), filas.end(), GetParam().fila), filas.end());
  }
}

// The component's stream reaches the far end as the log shows it, each print a stream of its
// own (a network printer and a queue get one connection, one job, per stream).
TEST_P(PortDelivers, TheComponentsStreamsAsLogged) {
  std::string falta;
  const auto extremo = GetParam().criar(falta);
  if (!extremo) GTEST_SKIP() << falta;
  std::string registrado;
  TMvkETQ etq;
  etq.SetModelo(TMvkETQModelo::etqPpla);
  etq.SetPorta(extremo->Porta());
  etq.Ativar();
  etq.ImprimirTexto(TMvkETQOrientacao::orNormal, 2, 1, 2, 180, 50, "AÇÚCAR");
  etq.OnGravarLog = [&](const std::string& linha, bool&) {
    if (registrado.empty() && linha.rfind("[STX]", 0) == 0) registrado = linha;
  };
  etq.Imprimir(1, 600);
  etq.Imprimir(1, 0);
  etq.Desativar();
  EXPECT_EQ(registrado, "[STX]L[CR][STX]V0[CR][STX]m[CR][STX]Q[CR]H10[CR]D11[CR]"
                        "121200001800050ACUCAR[CR]Q0001[CR]E[CR][STX]f820[CR][STX]Q[CR]");
  const std::string esperado =
      "\x02L\r\x02V0\r\x02m\r\x02Q\rH10\rD11\r121200001800050ACUCAR\rQ0001\rE\r\x02" "f820\r\x02Q\r"
      "\x02L\r\x02V0\r\x02m\r\x02Q\rH10\rD11\rQ0001\rE\r\x02" "f220\r\x02Q\r";
  EXPECT_EQ(extremo->Recebido(esperado.size()), esperado);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PortDelivers, ::testing::ValuesIn(TiposQueEntregam()), NomeDoTipo);

// A far end that holds the line and reads nothing: the row fails within the port's limit, naming
// the port and how long it waited (more than the far end's system would take unread).
TEST_P(StalledPort, FailsWithinItsLimitNamingThePort) {
  std::string falta;
  const auto extremo = GetParam().criar(falta);
  if (!extremo) GTEST_SKIP() << falta;
  TMvkDevice d;
  d.TimeOut = 500;
  d.DeadLockTimeOut = 0;
  d.TempoLimitePorta = 500;
  d.SetPorta(extremo->Porta());
  d.Ativar();
  const auto inicio = std::chrono::steady_clock::now();
  const std::string msg = Erro([&] { d.EnviaString(std::string(8 << 20, 'x')); });
  EXPECT_LT(std::chrono::steady_clock::now() - inicio, 20s) << "the wait has a bound";
  const char* const espera[] = {
      "Tempo esgotado: a porta não recebeu os dados",  // a serial line's own time-out
      "Tempo esgotado: a porta não recebeu os dados em 1 s",
      "Tempo esgotado: a impressora não recebeu os dados em 1 s",
  };
  EXPECT_EQ(msg, "EWriteError: Unable to write to " + extremo->Porta() + ". " +
                     espera[static_cast<int>(GetParam().espera)]);
  d.Desativar();
}

// With a limit far away, only the cancel can end the wait, and it does at once.
TEST_P(StalledPort, CancelEndsTheWait) {
  std::string falta;
  const auto extremo = GetParam().criar(falta);
  if (!extremo) GTEST_SKIP() << falta;
  Cancelamento cancelar;
  TMvkDevice d;
  d.TimeOut = 600000;
  d.TempoLimitePorta = 600000;
  d.SetPorta(extremo->Porta());
  d.SetCancelamento(&cancelar);
  d.Ativar();
  auto pedido = std::async(std::launch::async, [&] {
    std::this_thread::sleep_for(200ms);
    cancelar.Pedir();
  });
  const auto inicio = std::chrono::steady_clock::now();
  EXPECT_EQ(Erro([&] { d.EnviaString(std::string(8 << 20, 'x')); }), "Impressão cancelada");
  EXPECT_LT(std::chrono::steady_clock::now() - inicio, 10s);
  pedido.get();
}

INSTANTIATE_TEST_SUITE_P(Kinds, StalledPort, ::testing::ValuesIn(TiposParados()), NomeDoTipo);

TEST(PortNames, ActivationRules) {
  TMvkDevice d;
  EXPECT_EQ(Erro([&] { d.Ativar(); }), "Porta não definida");
  d.SetPorta("Impressora");
  EXPECT_EQ(Erro([&] { d.Ativar(); }), "Porta não definida");
  d.SetPorta("DLL32");
  EXPECT_EQ(Erro([&] { d.Ativar(); }), "Porta DLL32: portas do tipo DLL não existem neste sistema");
  d.SetPorta("nullx");  // a mistyped NULL must not discard a job in silence
  EXPECT_EQ(Erro([&] { d.Ativar(); }), "Porta não definida");
  d.SetPorta("NULL");
  d.Ativar();
  d.EnviaString("nada");
  d.SetPorta("NULL");  // the same name again does nothing
  EXPECT_EQ(Erro([&] { d.SetPorta("LPT1"); }),
            "Não é possível mudar a Porta com o Dispositivo Ativo");
  d.Desativar();
  d.SetPorta("LPT1");
  EXPECT_EQ(d.Porta(), "LPT1");
}

// A device that is not there asks whether the printer is on, naming the device and the port,
// with the system's words below.
TEST(MissingDevice, AsksWhetherThePrinterIsOn) {
  for (const auto& a : DispositivosAusentes()) {
    SCOPED_TRACE(a.porta);
    TMvkDevice d;
    d.SetPorta(a.porta);
    const std::string m = Erro([&] { d.Ativar(); });
    EXPECT_EQ(Primeira(m), "Impressora não encontrada em " + a.caminho + " (Porta " + a.porta +
                               "): confira se ela está ligada e com o cabo conectado a este "
                               "computador.");
    EsperarPalavrasDoSistema(Ultima(m),
                             "EFOpenError: Cannot open file \"" + a.caminho + "\" (Porta: " +
                                 a.porta + "). ",
                             ENOENT);
    EXPECT_FALSE(d.Ativo());
  }
}

// Nobody listening, and a name the network does not know: the clerk's words first.
TEST(NetworkPort, RefusedAndUnknownNames) {
  std::string fechada;
  {
    const auto temporario = OuvinteTcp("127.0.0.1");
    fechada = temporario->Porta();
  }
  const std::string onde = fechada.substr(4);  // "127.0.0.1:<port>"
  TMvkDevice recusa;
  recusa.SetPorta(fechada);
  const std::string m = Erro([&] { recusa.Ativar(); });
  EXPECT_EQ(Primeira(m), "A impressora de rede " + onde + " recusou a conexão (Porta " + fechada +
                             "): confira se o endereço e a porta (9100 para impressão direta) são "
                             "os dela.");
  EsperarPalavrasDoSistema(Ultima(m),
                           "ESocketError: Cannot connect to " + onde + " (Porta: " + fechada + "). ",
                           ECONNREFUSED);

  TMvkDevice semNome;
  semNome.SetPorta("TCP:nao-existe.invalid:9100");
  const std::string nome = Erro([&] { semNome.Ativar(); });
  EXPECT_EQ(Primeira(nome), "O nome nao-existe.invalid não foi encontrado na rede (Porta "
                            "TCP:nao-existe.invalid:9100): confira o nome da impressora ou use o "
                            "seu endereço IP.");
  EXPECT_EQ(Ultima(nome).rfind("ESocketError: Cannot resolve nao-existe.invalid:9100 (Porta: "
                               "TCP:nao-existe.invalid:9100). ",
                               0),
            0u)
      << nome;
}

TEST(QueuePort, UnknownQueueInTheClerksWords) {
  if (!FaltaFila().empty()) GTEST_SKIP() << FaltaFila();
  TMvkDevice d;
  d.SetPorta("RAW:fila-que-nao-existe");
  const std::string m = Erro([&] { d.Ativar(); });
  EXPECT_EQ(Primeira(m), std::string("A fila de impressão \"fila-que-nao-existe\" não existe neste "
                                     "computador (Porta RAW:fila-que-nao-existe): escolha uma das "
                                     "filas da lista de portas, ou instale a impressora no ") +
                             platform::SistemaDeImpressao() + " com esse nome.");
  EXPECT_EQ(Ultima(m).rfind(FilaNaoExiste("fila-que-nao-existe"), 0), 0u) << m;
}

// ---- file ports ----

// Emptied at activation, then every write appended, byte for byte.
TEST(FilePort, EmptiedAtActivationThenAppended) {
  const auto pasta = PastaDoJose("etq-portas-");
  const auto arq = pasta / platform::CaminhoUtf8("saída.prn");
  std::ofstream(arq, std::ios::binary) << "job anterior";
  TMvkDevice d;
  d.SetPorta("FILE:" + Utf8(arq));
  d.Ativar();
  EXPECT_TRUE(fs::exists(arq));
  EXPECT_EQ(Ler(arq), "");
  d.EnviaString(Trabalho());
  d.EnviaString("fim\r");
  EXPECT_EQ(Ler(arq), Trabalho() + "fim\r");
  d.Desativar();
  fs::remove_all(pasta);
}

// Two jobs on one file port: the second waits for the first, within the port's limit, and never
// empties the file under it; freed while it waits, it goes on with the file to itself.
TEST(FilePort, OneJobAtATime) {
  const auto pasta = PastaDoJose("etq-portas-");
  const std::string porta = "FILE:" + Utf8(pasta / "saida.prn");
  TMvkDevice primeiro, segundo;
  primeiro.SetPorta(porta);
  segundo.SetPorta(porta);
  segundo.TempoLimitePorta = 300;
  primeiro.Ativar();
  primeiro.EnviaString("primeiro");
  EXPECT_EQ(Erro([&] { segundo.Ativar(); }),
            "Porta " + porta + " em uso por outro trabalho de impressão (esperou 1 s)");
  primeiro.EnviaString(" inteiro");
  EXPECT_EQ(Ler(pasta / "saida.prn"), "primeiro inteiro");

  segundo.TempoLimitePorta = 30000;
  auto libera = std::async(std::launch::async, [&] {
    std::this_thread::sleep_for(200ms);
    primeiro.Desativar();
  });
  segundo.Ativar();
  libera.get();
  segundo.EnviaString("segundo");
  segundo.Desativar();
  EXPECT_EQ(Ler(pasta / "saida.prn"), "segundo");
  fs::remove_all(pasta);
}

// What a file port must never wipe: a read-only file (a copy of the database, say) and the
// program's own log, by its own name or another that names the same file. All are refused
// before anything is sent, and left whole.
TEST(FilePort, RefusesFilesItMustNotDestroy) {
  const auto pasta = PastaDoJose("etq-portas-");
  const std::string somenteLeitura = Utf8(pasta / "MORVEK-COPIA.FDB");
  std::ofstream(pasta / "MORVEK-COPIA.FDB") << "banco";
  fs::permissions(pasta / "MORVEK-COPIA.FDB",
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const std::string log = Utf8(pasta / "ETQ.TXT");

  struct Caso {
    std::string porta, mensagem;
  };
  const Caso casos[] = {
      {"FILE:" + somenteLeitura, "Porta FILE:" + somenteLeitura + ": o arquivo \"" + somenteLeitura +
                                     "\" é somente leitura e não será apagado"},
      {log, "Porta " + log + ": \"" + log +
                "\" é o log de impressão do programa e não pode receber etiquetas"},
      {"FILE:" + OutroNome(log), "Porta FILE:" + OutroNome(log) + ": \"" + OutroNome(log) +
                                     "\" é o log de impressão do programa e não pode receber "
                                     "etiquetas"},
      {"   ", "Porta não definida"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.porta);
    TMvkETQ etq;
    etq.SetArqLOG(log);
    etq.SetModelo(TMvkETQModelo::etqPpla);
    etq.SetPorta(c.porta);
    EXPECT_EQ(Ultima(Erro([&] { etq.Ativar(); })), c.mensagem);
    EXPECT_FALSE(etq.Ativo());
    EXPECT_EQ(Erro([&] { etq.Imprimir(1, 0); }), c.mensagem) << "nothing is sent anywhere";
  }
  EXPECT_EQ(Ler(pasta / "MORVEK-COPIA.FDB"), "banco");
  const std::string registro = Ler(pasta / "ETQ.TXT");
  EXPECT_NE(registro.find("ATIVAR"), std::string::npos);
  EXPECT_EQ(registro.find("[STX]L[CR]", registro.find("ATIVAR")), std::string::npos);
  fs::permissions(pasta / "MORVEK-COPIA.FDB", fs::perms::owner_all);
  fs::remove_all(pasta);
}

// A Firebird database is known by its header page, whatever the connection file names: such a
// file is refused and kept whole. Whatever only looks alike (another page size, InterBase's ODS
// without Firebird's flag, a later ODS, a file too short) is an ordinary file and is emptied.
TEST(FilePort, RefusesAFirebirdDatabaseByItsHeader) {
  const auto pasta = PastaDoJose("etq-portas-");
  struct Caso {
    unsigned char tipo;
    unsigned tamanhoPagina, ods;
    std::size_t bytes;
    bool banco;
  };
  const Caso casos[] = {
      /*0*/ {1, 8192, 0x800c, 8192, true},   // Firebird 3
      /*1*/ {1, 4096, 0x800b, 4096, true},   // Firebird 2
      /*2*/ {1, 32768, 0x800d, 64, true},    // Firebird 4 and 5, the largest page
      /*3*/ {1, 1024, 0x800a, 20, true},     // Firebird 1, the smallest page, no byte more
      /*4*/ {1, 8192, 0x000c, 8192, false},  // no Firebird flag
      /*5*/ {1, 8192, 0x800e, 8192, false},  // an ODS Firebird never wrote
      /*6*/ {1, 8192, 0x8007, 8192, false},
      /*7*/ {1, 512, 0x800c, 8192, false},   // page sizes Firebird never uses
      /*8*/ {1, 3072, 0x800c, 8192, false},
      /*9*/ {2, 8192, 0x800c, 8192, false},  // not a header page
      /*10*/ {1, 8192, 0x800c, 19, false},   // cut short
  };
  for (std::size_t i = 0; i < std::size(casos); ++i) {
    const auto& c = casos[i];
    std::string pagina(c.bytes, '\0');
    const unsigned char cabecalho[] = {c.tipo, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                       static_cast<unsigned char>(c.tamanhoPagina & 0xff),
                                       static_cast<unsigned char>(c.tamanhoPagina >> 8),
                                       static_cast<unsigned char>(c.ods & 0xff),
                                       static_cast<unsigned char>(c.ods >> 8)};
    pagina.replace(0, std::min(pagina.size(), sizeof cabecalho),
                   reinterpret_cast<const char*>(cabecalho), std::min(pagina.size(), sizeof cabecalho));
    const auto arq = pasta / ("caso" + std::to_string(i) + ".dat");
    std::ofstream(arq, std::ios::binary) << pagina;
    TMvkDevice d;
    d.SetPorta("FILE:" + Utf8(arq));
    const std::string m = Erro([&] { d.Ativar(); });
    d.Desativar();
    if (c.banco) {
      EXPECT_EQ(m, "Porta FILE:" + Utf8(arq) + ": \"" + Utf8(arq) +
                       "\" é um banco de dados Firebird e não pode receber etiquetas")
          << i;
      EXPECT_EQ(Ler(arq), pagina) << i;
    } else {
      EXPECT_EQ(m, "") << i;
      EXPECT_EQ(Ler(arq), "") << i;
    }
  }
  fs::remove_all(pasta);
}

// A link as the port is opened as itself and refused (one planted in a shared folder would have
// the victim's file emptied); what it names stays whole.
TEST(FilePort, RefusesALinkAndKeepsWhatItNames) {
  const auto pasta = PastaDoJose("etq-portas-");
  const auto vitima = pasta / "bashrc";
  std::ofstream(vitima) << "da vitima";
  if (!CriarLink(vitima, pasta / "saida.prn"))
    GTEST_SKIP() << "this system or its user makes no links";
  const std::string c = Utf8(pasta / "saida.prn");
  TMvkDevice d;
  d.SetPorta("FILE:" + c);
  EXPECT_EQ(Erro([&] { d.Ativar(); }),
            "Porta FILE:" + c + ": \"" + c +
                "\" é um link simbólico; informe o caminho do próprio arquivo ou dispositivo");
  EXPECT_FALSE(d.Ativo());
  EXPECT_EQ(Ler(vitima), "da vitima");
  fs::remove_all(pasta);
}

// A file port makes its file, so only a missing folder stops it: the folder is named.
TEST(FilePort, MissingFolderIsNamed) {
  const auto pasta = PastaDoJose("etq-portas-");
  const std::string falta = Utf8(pasta / "nao-existe");
  const std::string arq = Utf8(pasta / "nao-existe" / "x.prn");
  TMvkDevice d;
  d.SetPorta(arq);
  const std::string m = Erro([&] { d.Ativar(); });
  // The folder as this system writes one (Linux with a slash after it).
  EXPECT_EQ(Primeira(m).rfind("A pasta " + falta, 0), 0u) << m;
  const std::string resto = " não existe (Porta " + arq + "): confira o caminho digitado na porta.";
  EXPECT_EQ(Primeira(m).substr(Primeira(m).size() - std::min(resto.size(), Primeira(m).size())),
            resto);
  EsperarPalavrasDoSistema(Ultima(m), "EFOpenError: Cannot open file \"" + arq + "\". ", ENOENT);
  EXPECT_FALSE(fs::exists(pasta / "nao-existe"));
  fs::remove_all(pasta);
}
