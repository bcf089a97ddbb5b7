// Ports on real devices: files, a pseudo-terminal pair, a loopback TCP listener and a CUPS raw
// queue. Exact bytes at the far end, and clear errors when the far end fails.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <atomic>
#include <future>
#include <sstream>
#include <thread>

#include <cups/cups.h>

#include "etq/MvkDevice.h"
#include "etq/MvkETQ.h"

extern char** environ;

using namespace etq;
using T = TMvkDeviceType;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

std::string Erro(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

std::string Ler(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

fs::path PastaTemporaria(const std::string& nome) {
  auto p = fs::temp_directory_path() / ("etq-portas-" + std::to_string(::getpid()) + "-" + nome);
  fs::remove_all(p);
  fs::create_directories(p);
  return p;
}

// A loopback listener that takes `conexoes` connections one after the other and keeps what they
// send, in order.
class Ouvinte {
public:
  explicit Ouvinte(int porta = 0, int conexoes = 1, std::size_t lerAntesDeFechar = SIZE_MAX) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int um = 1;
    ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &um, sizeof um);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(porta));
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd_, 4) != 0)
      throw std::runtime_error("listener: cannot bind");
    socklen_t len = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    porta_ = ntohs(a.sin_port);
    recebido_ = std::async(std::launch::async, [this, conexoes, lerAntesDeFechar] {
      std::string dados;
      for (int i = 0; i < conexoes; ++i) {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, 60000) <= 0) break;
        const int c = ::accept(fd_, nullptr, nullptr);
        char buf[4096];
        std::size_t lidos = 0;
        while (lidos < lerAntesDeFechar) {
          const ssize_t n = ::recv(c, buf, std::min(sizeof buf, lerAntesDeFechar - lidos), 0);
          if (n <= 0) break;
          dados.append(buf, static_cast<std::size_t>(n));
          lidos += static_cast<std::size_t>(n);
        }
        ::close(c);
      }
      return dados;
    });
  }
  ~Ouvinte() { ::close(fd_); }
  int Porta() const { return porta_; }
  std::string Recebido() {
    if (recebido_.wait_for(90s) != std::future_status::ready) return "(nothing within 90 s)";
    return recebido_.get();
  }

private:
  int fd_ = -1;
  int porta_ = 0;
  std::future<std::string> recebido_;
};

// The stream of one label, as the program sends it.
std::string ImprimirUmaEtiqueta(const std::string& porta) {
  std::string enviado;
  TMvkETQ etq;
  etq.SetModelo(TMvkETQModelo::etqPpla);
  etq.SetPorta(porta);
  etq.Ativar();
  etq.ImprimirTexto(TMvkETQOrientacao::orNormal, 2, 1, 2, 180, 50, "AÇÚCAR");
  etq.OnGravarLog = [&](const std::string& linha, bool&) {
    if (linha.rfind("[STX]", 0) == 0) enviado = linha;
  };
  etq.Imprimir(1, 600);
  etq.Desativar();
  return enviado;  // as logged: control bytes by name
}

const std::string kEtiqueta = "\x02L\r\x02V0\r\x02m\r\x02Q\rH10\rD11\r121200001800050ACUCAR\r"
                              "Q0001\rE\r\x02" "f820\r\x02Q\r";

}  // namespace

TEST(PortNames, KindsInOrder) {
  struct Caso {
    std::string nome, porta;
    T tipo;
    std::string destino;
  };
  const Caso casos[] = {
      {"*", "*", T::dtRawPrinter, ""},
      {" null ", "null", T::dtNenhum, ""},
      {"NULL.TXT", "NULL.TXT", T::dtFile, "NULL.TXT"},  // only NULL itself discards
      {"nullx", "nullx", T::dtNenhum, ""},
      {"tcp:10.0.0.9:9101", "tcp:10.0.0.9:9101", T::dtTCP, "10.0.0.9:9101"},
      {"RAW:Argox_Loja", "RAW:Argox_Loja", T::dtRawPrinter, "Argox_Loja"},
      {"BTH:/dev/rfcomm0", "BTH:/dev/rfcomm0", T::dtBlueTooth, "/dev/rfcomm0"},
      {"Saida.txt", "Saida.txt", T::dtFile, "Saida.txt"},
      {"file:/tmp/Etq.prn", "file:/tmp/Etq.prn", T::dtFile, "/tmp/Etq.prn"},
      {"lpt2", "LPT2", T::dtParallel, "/dev/lp1"},
      {"LPT1.txt", "LPT1.TXT", T::dtFile, "LPT1.TXT"},  // upper-cased as an LPT name
      {"com3", "COM3", T::dtSerial, "/dev/ttyS2"},
      {"\\\\.\\COM10", "\\\\.\\COM10", T::dtSerial, "/dev/ttyS9"},
      {"/dev/ttyUSB0", "/dev/ttyUSB0", T::dtSerial, "/dev/ttyUSB0"},
      {"DLLImpressora", "DLLImpressora", T::dtHook, ""},
      {"USB", "USB", T::dtUSB, "/dev/usb/lp0"},
      {"usb2", "usb2", T::dtUSB, "/dev/usb/lp1"},
      {"/var/spool/etq/saida", "/var/spool/etq/saida", T::dtFile, "/var/spool/etq/saida"},
      {"\\\\servidor\\argox", "\\\\servidor\\argox", T::dtFile, "\\\\servidor\\argox"},
      {"Impressora", "Impressora", T::dtNenhum, ""},
  };
  for (const auto& c : casos) {
    TMvkDevice d;
    d.SetPorta(c.nome);
    EXPECT_EQ(d.Porta(), c.porta) << c.nome;
    EXPECT_EQ(d.Tipo(), c.tipo) << c.nome;
    EXPECT_EQ(d.Destino(), c.destino) << c.nome;
  }
}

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

TEST(FilePort, DeletedAtActivationThenAppended) {
  const auto pasta = PastaTemporaria("arquivo");
  const auto arq = pasta / "etiquetas.txt";
  std::ofstream(arq) << "antigo";
  TMvkDevice d;
  d.SetPorta(arq.string());
  d.Ativar();
  EXPECT_TRUE(fs::exists(arq));
  EXPECT_EQ(Ler(arq), "");
  d.EnviaString(std::string("um\r\0\xff", 5));
  d.EnviaString("dois");
  EXPECT_EQ(Ler(arq), std::string("um\r\0\xff", 5) + "dois");
  d.Desativar();
  fs::remove_all(pasta);
}

TEST(FilePort, Failures) {
  const auto pasta = PastaTemporaria("falhas");
  struct Caso {
    std::string porta, mensagem;
  };
  const Caso casos[] = {
      {(pasta / "nao-existe" / "x.txt").string(),
       "EFOpenError: Cannot open file \"" + (pasta / "nao-existe" / "x.txt").string() +
           "\". No such file or directory"},
      {"FILE:" + pasta.string(), "EFOpenError: Cannot open file \"" + pasta.string() +
                                     "\" (Porta: FILE:" + pasta.string() + "). Is a directory"},
      {"LPT9", "EFOpenError: Cannot open file \"/dev/lp8\" (Porta: LPT9). No such file or directory"},
      {"USB7", "EFOpenError: Cannot open file \"/dev/usb/lp6\" (Porta: USB7). No such file or directory"},
  };
  for (const auto& c : casos) {
    TMvkETQ etq;
    etq.SetModelo(TMvkETQModelo::etqPpla);
    etq.SetPorta(c.porta);
    const std::string m = Erro([&] { etq.Ativar(); });
    EXPECT_EQ(m.substr(m.rfind('\n') + 1), c.mensagem);  // the system's words, last
    EXPECT_FALSE(etq.Ativo());
  }
  fs::remove_all(pasta);
}

// A pseudo-terminal pair made by socat: we print on one end and read the other.
TEST(SerialPort, PseudoTerminalReceivesExactBytes) {
  const auto pasta = PastaTemporaria("serial");
  const std::string a = (pasta / "a").string(), b = (pasta / "b").string();
  const std::string ladoA = "pty,raw,echo=0,link=" + a, ladoB = "pty,raw,echo=0,link=" + b;
  const char* argv[] = {"socat", ladoA.c_str(), ladoB.c_str(), nullptr};
  pid_t pid = 0;
  ASSERT_EQ(::posix_spawnp(&pid, "socat", nullptr, nullptr, const_cast<char**>(argv), environ), 0)
      << "socat is needed for this test (installed by scripts/install-deps.sh)";
  for (int i = 0; i < 100 && !(fs::exists(a) && fs::exists(b)); ++i) std::this_thread::sleep_for(50ms);
  ASSERT_TRUE(fs::exists(a) && fs::exists(b));

  const int leitor = ::open(b.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(leitor, 0);
  const std::string enviado = ImprimirUmaEtiqueta("BTH:" + a);
  EXPECT_EQ(enviado, "[STX]L[CR][STX]V0[CR][STX]m[CR][STX]Q[CR]H10[CR]D11[CR]"
                     "121200001800050ACUCAR[CR]Q0001[CR]E[CR][STX]f820[CR][STX]Q[CR]");
  std::string lido;
  const auto fim = std::chrono::steady_clock::now() + 10s;
  while (lido.size() < kEtiqueta.size() && std::chrono::steady_clock::now() < fim) {
    pollfd p{leitor, POLLIN, 0};
    if (::poll(&p, 1, 200) > 0) {
      char buf[512];
      const ssize_t n = ::read(leitor, buf, sizeof buf);
      if (n > 0) lido.append(buf, static_cast<std::size_t>(n));
    }
  }
  EXPECT_EQ(lido, kEtiqueta);
  ::close(leitor);
  ::kill(pid, SIGTERM);
  ::waitpid(pid, nullptr, 0);

  // The far end is gone: the device no longer exists.
  TMvkDevice d;
  d.SetPorta("BTH:" + a);
  const std::string m = Erro([&] { d.Ativar(); });
  EXPECT_EQ(m.substr(m.rfind('\n') + 1), "EFOpenError: Cannot open file \"" + a + "\" (Porta: BTH:" +
                                             a + "). No such file or directory");
  fs::remove_all(pasta);
}

TEST(SerialPort, NotATerminal) {
  TMvkDevice d;
  d.SetPorta("BTH:/dev/null");
  EXPECT_EQ(Erro([&] { d.Ativar(); }),
            "ESerialError: \"/dev/null\" (Porta: BTH:/dev/null) is not a serial port. "
            "Inappropriate ioctl for device");
}

TEST(TcpPort, LoopbackListenerReceivesExactBytes) {
  // Activation checks the printer with a connection of its own; each stream comes on its own.
  Ouvinte ouvinte(0, 3);
  const std::string nome = "TCP:localhost:" + std::to_string(ouvinte.Porta());
  TMvkETQ etq;
  etq.SetModelo(TMvkETQModelo::etqPpla);
  etq.SetPorta(nome);
  etq.Ativar();
  etq.ImprimirTexto(TMvkETQOrientacao::orNormal, 2, 1, 2, 180, 50, "AÇÚCAR");
  etq.Imprimir(1, 600);
  etq.Imprimir(1, 0);
  etq.Desativar();
  EXPECT_EQ(ouvinte.Recebido(),
            kEtiqueta + "\x02L\r\x02V0\r\x02m\r\x02Q\rH10\rD11\rQ0001\rE\r\x02" "f220\r\x02Q\r");
}

TEST(TcpPort, Failures) {
  // Nothing listens: refused at activation.
  int porta = 0;
  {
    Ouvinte temporario;
    porta = temporario.Porta();
    TMvkDevice d;
    d.SetPorta("TCP:127.0.0.1:" + std::to_string(porta));
    d.Ativar();  // the listener takes this connection and closes
  }
  TMvkDevice d;
  d.SetPorta("TCP:127.0.0.1:" + std::to_string(porta));
  const std::string recusa = Erro([&] { d.Ativar(); });
  EXPECT_EQ(recusa.substr(recusa.rfind('\n') + 1),
            "ESocketError: Cannot connect to 127.0.0.1:" + std::to_string(porta) +
                " (Porta: TCP:127.0.0.1:" + std::to_string(porta) + "). Connection refused");

  // A printer that drops the line mid-stream (the first connection is the activation check).
  Ouvinte interrompe(0, 2, 4);
  TMvkDevice e;
  e.SetPorta("TCP:127.0.0.1:" + std::to_string(interrompe.Porta()));
  const std::string grande(4 << 20, 'x');
  const std::string msg = Erro([&] { e.EnviaString(grande); });
  EXPECT_EQ(msg.rfind("EWriteError: Unable to write to TCP:127.0.0.1:", 0), 0u) << msg;
  EXPECT_TRUE(msg.find("Connection reset by peer") != std::string::npos ||
              msg.find("Broken pipe") != std::string::npos)
      << msg;
  EXPECT_EQ(interrompe.Recebido(), "xxxx");

  TMvkDevice f;
  f.SetPorta("TCP:nao-existe.invalid:9100");
  const std::string nome = Erro([&] { f.Ativar(); });
  EXPECT_EQ(nome.substr(nome.rfind('\n') + 1).rfind("ESocketError: Cannot resolve nao-existe.invalid:9100", 0),
            0u);
}

// A raw CUPS queue that the test script creates, pointing at a socket this test listens on.
TEST(CupsPort, RawQueueDeliversExactBytes) {
  const char* fila = std::getenv("ETQ_TESTE_FILA_CUPS");
  const char* porta = std::getenv("ETQ_TESTE_PORTA_CUPS");
  if (fila == nullptr || porta == nullptr)
    GTEST_SKIP() << "no test print queue (scripts/test.sh starts cupsd and creates one)";

  for (const std::string& nome : {"RAW:" + std::string(fila), std::string(fila)}) {
    Ouvinte ouvinte(std::atoi(porta));  // the queue's backend connects once
    TMvkDevice d;
    d.SetPorta(nome);
    EXPECT_EQ(d.Tipo(), T::dtRawPrinter) << nome;
    d.Ativar();
    d.EnviaString(kEtiqueta);
    d.Desativar();
    EXPECT_EQ(ouvinte.Recebido(), kEtiqueta) << nome;
  }

  TMvkDevice d;
  d.SetPorta("RAW:fila-que-nao-existe");
  const std::string msg = Erro([&] { d.Ativar(); });
  EXPECT_EQ(msg.substr(msg.rfind('\n') + 1).rfind("ECupsError: Print queue \"fila-que-nao-existe\" not found", 0),
            0u)
      << msg;
}

// What a file port must never wipe: a read-only file (a copy of the database, say) and the
// program's own log. Both are refused and left whole.
TEST(FilePort, RefusesFilesItMustNotDestroy) {
  const auto pasta = PastaTemporaria("protegidos");
  const auto somenteLeitura = pasta / "MORVEK-COPIA.FDB";
  std::ofstream(somenteLeitura) << "banco";
  fs::permissions(somenteLeitura, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const auto log = pasta / "etq.txt";

  struct Caso {
    std::string porta, mensagem;
  };
  const Caso casos[] = {
      {"FILE:" + somenteLeitura.string(),
       "Porta FILE:" + somenteLeitura.string() + ": o arquivo \"" + somenteLeitura.string() +
           "\" é somente leitura e não será apagado"},
      {log.string(), "Porta " + log.string() + ": \"" + log.string() +
                         "\" é o log de impressão do programa e não pode receber etiquetas"},
      {"   ", "Porta não definida"},
  };
  for (const auto& c : casos) {
    TMvkETQ etq;
    etq.SetArqLOG(log.string());
    etq.SetModelo(TMvkETQModelo::etqPpla);
    etq.SetPorta(c.porta);
    const std::string m = Erro([&] { etq.Ativar(); });
    EXPECT_EQ(m.substr(m.rfind('\n') + 1), c.mensagem);  // the system's words, last
    EXPECT_FALSE(etq.Ativo());
    EXPECT_EQ(Erro([&] { etq.Imprimir(1, 0); }), c.mensagem) << "nothing is sent anywhere";
  }
  EXPECT_EQ(Ler(somenteLeitura), "banco");
  EXPECT_NE(Ler(log).find("ATIVAR"), std::string::npos);
  EXPECT_EQ(Ler(log).find("[STX]L[CR]", Ler(log).find("ATIVAR")), std::string::npos);
  fs::remove_all(pasta);
}

// A Firebird database is known by its header page, whatever the connection file names: such a
// file is refused and kept whole. Whatever only looks alike (another page size, InterBase's ODS
// without Firebird's flag, a later ODS, a file too short) is an ordinary file and is emptied.
TEST(FilePort, RefusesAFirebirdDatabaseByItsHeader) {
  const auto pasta = PastaTemporaria("firebird");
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
    d.SetPorta("FILE:" + arq.string());
    const std::string m = Erro([&] { d.Ativar(); });
    if (c.banco) {
      EXPECT_EQ(m, "Porta FILE:" + arq.string() + ": \"" + arq.string() +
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

// Two jobs on one file port: the second waits for the first, within the port's time-out, and
// never empties the file under it.
TEST(FilePort, OneJobAtATime) {
  const auto pasta = PastaTemporaria("travada");
  const auto arq = pasta / "saida.prn";
  TMvkDevice primeiro, segundo;
  primeiro.SetPorta("FILE:" + arq.string());
  segundo.SetPorta("FILE:" + arq.string());
  segundo.TempoLimitePorta = 300;
  primeiro.Ativar();
  primeiro.EnviaString("primeiro");
  EXPECT_EQ(Erro([&] { segundo.Ativar(); }),
            "Porta FILE:" + arq.string() + " em uso por outro trabalho de impressão (esperou 1 s)");
  primeiro.EnviaString(" inteiro");
  EXPECT_EQ(Ler(arq), "primeiro inteiro");

  // Free again while the second waits: it goes on, with the file to itself.
  segundo.TempoLimitePorta = 30000;
  auto libera = std::async(std::launch::async, [&] {
    std::this_thread::sleep_for(200ms);
    primeiro.Desativar();
  });
  segundo.Ativar();
  libera.get();
  segundo.EnviaString("segundo");
  EXPECT_EQ(Ler(arq), "segundo");
  fs::remove_all(pasta);
}

// A FIFO stands for a printer device whose reader stops: no reader at all, then a reader that
// never reads. Both fail within the port's time-out, naming the port; a cancel stops the wait.
TEST(FilePort, StalledReaderFailsWithinTheTimeOut) {
  const auto pasta = PastaTemporaria("fifo");
  const auto fifo = pasta / "impressora";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string nome = "FILE:" + fifo.string();

  TMvkDevice d;
  d.SetPorta(nome);
  d.TempoLimitePorta = 300;
  EXPECT_EQ(Erro([&] { d.Ativar(); }), "EFOpenError: Cannot open file \"" + fifo.string() +
                                           "\" (Porta: " + nome +
                                           "). Tempo esgotado: nenhum programa lê a porta");

  const int leitor = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);  // opens, never reads
  ASSERT_GE(leitor, 0);
  d.Ativar();
  const std::string grande(1 << 20, 'x');  // more than the pipe holds
  EXPECT_EQ(Erro([&] { d.EnviaString(grande); }),
            "EWriteError: Unable to write to " + nome +
                ". Tempo esgotado: a porta não recebeu os dados em 1 s");
  d.Desativar();

  // With a time-out far away, only the cancel can end the wait.
  Cancelamento cancelar;
  d.TempoLimitePorta = 600000;
  d.SetCancelamento(&cancelar);
  d.Ativar();
  auto pede = std::async(std::launch::async, [&] {
    std::this_thread::sleep_for(200ms);
    cancelar.Pedir();
  });
  EXPECT_EQ(Erro([&] { d.EnviaString(grande); }), "Impressão cancelada");
  pede.get();
  d.Desativar();
  ::close(leitor);
  fs::remove_all(pasta);
}

// A TCP printer that accepts and then takes nothing: the cancel ends the stalled write at once.
TEST(TcpPort, CancelAbandonsAStalledWrite) {
  const int escuta = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(escuta, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ASSERT_EQ(::listen(escuta, 4), 0);  // never accepts: the connections wait in the backlog
  socklen_t len = sizeof a;
  ::getsockname(escuta, reinterpret_cast<sockaddr*>(&a), &len);

  Cancelamento cancelar;
  TMvkDevice d;
  d.SetPorta("TCP:127.0.0.1:" + std::to_string(ntohs(a.sin_port)));
  d.TimeOut = 600000;
  d.SetCancelamento(&cancelar);
  d.Ativar();
  auto pede = std::async(std::launch::async, [&] {
    std::this_thread::sleep_for(200ms);
    cancelar.Pedir();
  });
  EXPECT_EQ(Erro([&] { d.EnviaString(std::string(64 << 20, 'x')); }), "Impressão cancelada");
  pede.get();
  ::close(escuta);
}

// A print server that takes the connection and never answers (stopped, say): the port fails
// within its time-out naming the cause, or stops at once on a cancel.
TEST(CupsPort, SilentServerFailsWithinTheTimeOut) {
  const int escuta = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(escuta, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ASSERT_EQ(::listen(escuta, 8), 0);  // never accepts, never answers
  socklen_t len = sizeof a;
  ::getsockname(escuta, reinterpret_cast<sockaddr*>(&a), &len);
  ::cupsSetServer(("127.0.0.1:" + std::to_string(ntohs(a.sin_port))).c_str());

  TMvkDevice d;
  d.SetPorta("RAW:etq-teste");
  d.TempoLimitePorta = 300;
  const std::string msg = Erro([&] { d.Ativar(); });
  EXPECT_EQ(msg.rfind("ECupsError: O servidor de impressão (", 0), 0u) << msg;
  EXPECT_NE(msg.find(") não respondeu em 1 s (Porta: RAW:etq-teste)"), std::string::npos) << msg;

  Cancelamento cancelar;
  d.TempoLimitePorta = 600000;
  d.SetCancelamento(&cancelar);
  auto pede = std::async(std::launch::async, [&] {
    std::this_thread::sleep_for(200ms);
    cancelar.Pedir();
  });
  EXPECT_EQ(Erro([&] { d.Ativar(); }), "Impressão cancelada");
  pede.get();
  ::cupsSetServer(nullptr);
  ::close(escuta);
}

// A file port is judged on what it opened: a link as the last part of the path is refused (one
// planted in a shared folder would have the victim's file emptied), and so is whatever is
// neither a file, a device nor a FIFO. What the link names stays whole.
TEST(FilePort, RefusesLinksAndWhatIsNoPrinter) {
  const auto pasta = PastaTemporaria("links");
  const auto vitima = pasta / "bashrc";
  std::ofstream(vitima) << "da vitima";
  fs::create_symlink(vitima, pasta / "saida.prn");
  fs::create_symlink("/dev/null", pasta / "nulo.prn");
  fs::create_symlink(pasta / "nao-existe", pasta / "pendente.prn");

  const auto link = [&](const std::string& nome) {
    const std::string c = (pasta / nome).string();
    return "Porta FILE:" + c + ": \"" + c +
           "\" é um link simbólico; informe o caminho do próprio arquivo ou dispositivo";
  };
  struct Caso {
    std::string porta, mensagem;
  };
  std::vector<Caso> casos = {
      {"FILE:" + (pasta / "saida.prn").string(), link("saida.prn")},
      {"FILE:" + (pasta / "nulo.prn").string(), link("nulo.prn")},
      {"FILE:" + (pasta / "pendente.prn").string(), link("pendente.prn")},
  };
  // A disk as the port would be overwritten by labels (only root can open one).
  for (const auto& e : fs::directory_iterator("/dev")) {
    if (::geteuid() != 0 || !e.is_block_file()) continue;
    const std::string d = e.path().string();
    casos.push_back({"FILE:" + d, "Porta FILE:" + d + ": \"" + d +
                                      "\" não é um arquivo, um dispositivo nem um FIFO e não "
                                      "pode receber etiquetas"});
    break;
  }
  for (const auto& c : casos) {
    TMvkDevice d;
    d.SetPorta(c.porta);
    EXPECT_EQ(Erro([&] { d.Ativar(); }), c.mensagem);
    EXPECT_FALSE(d.Ativo());
  }
  EXPECT_EQ(Ler(vitima), "da vitima");
  EXPECT_FALSE(fs::exists(pasta / "nao-existe"));

  // A device named by its own path is written, never emptied.
  TMvkDevice nulo;
  nulo.SetPorta("FILE:/dev/null");
  nulo.Ativar();
  nulo.EnviaString("etiquetas");
  fs::remove_all(pasta);
}

// A network printer on loopback with a small receive buffer, as a printer's is: what it has not
// read it cannot take, so a row larger than the buffer is taken only as fast as it reads. Each
// connection gets one way of behaving; the printer keeps what every connection brought.
class ImpressoraDeRede {
public:
  enum class Modo {
    Normal,             // reads to the end and closes
    NuncaLe,            // accepts and never reads
    LeENaoFecha,        // reads everything and keeps the line open
    Lenta,              // reads 1 KB every 100 ms
    LeMetadeEFecha,     // reads half a row and closes, the rest unread
    Reinicia,           // reads 1 KB and resets the line
    FechaSemLer,        // closes its sending side at once and never reads
    Ocupada,            // reads a row, then prints it for 4 s before taking the next line
  };

  ImpressoraDeRede(Modo modo, std::size_t linha) : modo_(modo), linha_(linha) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int buffer = 4096;  // set before listen, so the accepted lines inherit it
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &buffer, sizeof buffer);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd_, 8) != 0)
      throw std::runtime_error("printer: cannot listen");
    socklen_t len = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    porta_ = ntohs(a.sin_port);
    servico_ = std::async(std::launch::async, [this] { Servir(); });
  }
  ~ImpressoraDeRede() { Parar(); }

  std::string Porta() const { return "TCP:127.0.0.1:" + std::to_string(porta_); }

  // What each line brought, once the printer has been stopped.
  std::vector<std::string> Parar() {
    fim_ = true;
    if (servico_.valid()) servico_.get();
    for (const int c : abertas_) ::close(c);
    abertas_.clear();
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    return recebido_;
  }

private:
  // Reads up to `quanto` bytes, at most `porVez` at a time with `pausa` between reads, until the
  // end, an error or the stop.
  std::string Ler(int c, std::size_t quanto, std::size_t porVez = 4096,
                  std::chrono::milliseconds pausa = 0ms) {
    std::string lido;
    char buf[4096];
    while (!fim_ && lido.size() < quanto) {
      pollfd p{c, POLLIN, 0};
      if (::poll(&p, 1, 50) <= 0) continue;
      const ssize_t n = ::recv(c, buf, std::min({sizeof buf, porVez, quanto - lido.size()}), 0);
      if (n <= 0) break;
      lido.append(buf, static_cast<std::size_t>(n));
      std::this_thread::sleep_for(pausa);
    }
    return lido;
  }

  void Servir() {
    while (!fim_) {
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 50) <= 0) continue;
      const int c = ::accept(fd_, nullptr, nullptr);
      if (c < 0) continue;
      std::string lido;
      switch (modo_) {
        case Modo::Normal:
          lido = Ler(c, SIZE_MAX);
          ::close(c);
          break;
        case Modo::NuncaLe:
          abertas_.push_back(c);
          break;
        case Modo::LeENaoFecha:
          lido = Ler(c, SIZE_MAX);
          abertas_.push_back(c);
          break;
        case Modo::Lenta:
          lido = Ler(c, SIZE_MAX, 1024, 100ms);
          ::close(c);
          break;
        case Modo::LeMetadeEFecha:
          lido = Ler(c, linha_ / 2);
          ::close(c);
          break;
        case Modo::Reinicia: {
          lido = Ler(c, 1024);
          const linger agora{1, 0};
          ::setsockopt(c, SOL_SOCKET, SO_LINGER, &agora, sizeof agora);
          ::close(c);
          break;
        }
        case Modo::FechaSemLer:
          ::shutdown(c, SHUT_WR);
          abertas_.push_back(c);
          break;
        case Modo::Ocupada:
          lido = Ler(c, SIZE_MAX);
          ::close(c);
          if (!lido.empty())
            for (int i = 0; i < 40 && !fim_; ++i) std::this_thread::sleep_for(100ms);
          break;
      }
      if (!lido.empty()) recebido_.push_back(lido);
    }
  }

  Modo modo_;
  std::size_t linha_;
  int fd_ = -1;
  int porta_ = 0;
  std::atomic<bool> fim_{false};
  std::vector<int> abertas_;
  std::vector<std::string> recebido_;
  std::future<void> servico_;
};

// A row counts exactly when the printer took all of it, whether it then closes or not; a row it
// did not take within the time-out is abandoned with a reset, so it never arrives later, and a
// printer that stops reading fails the row, never passes it. Each printer gets two rows larger
// than its buffer; the rows the port counted are the rows the printer got whole, no more, no
// fewer.
TEST(TcpPort, ARowCountsWhenThePrinterTookAllOfIt) {
  using Modo = ImpressoraDeRede::Modo;
  struct Caso {
    Modo modo;
    const char* nome;
    int contadas;
  };
  const Caso casos[] = {
      {Modo::Normal, "normal", 2},
      {Modo::LeENaoFecha, "lê e não fecha", 2},
      {Modo::Lenta, "lenta", 2},
      {Modo::NuncaLe, "nunca lê", 0},
      {Modo::LeMetadeEFecha, "lê metade e fecha", 0},
      {Modo::Reinicia, "reinicia", 0},
      {Modo::FechaSemLer, "fecha sem ler", 0},
      {Modo::Ocupada, "ocupada 4 s por carreira", 1},
  };
  const std::size_t tamanho = 16 * 1024;
  const std::string linhas[] = {std::string(tamanho, 'a'), std::string(tamanho, 'b')};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    ImpressoraDeRede impressora(c.modo, tamanho);
    TMvkDevice d;
    d.SetPorta(impressora.Porta());
    d.TimeOut = 1000;
    d.Ativar();
    std::string contadas;  // each row by its letter
    for (const auto& l : linhas) {
      const std::string erro = Erro([&] { d.EnviaString(l); });
      if (erro.empty()) {
        contadas += l[0];
        continue;
      }
      EXPECT_EQ(erro.rfind("EWriteError: Unable to write to " + impressora.Porta() + ". ", 0), 0u)
          << erro;
      break;  // a job stops at its first failed row
    }
    EXPECT_EQ(contadas.size(), static_cast<std::size_t>(c.contadas)) << contadas;
    // A busy printer takes its waiting lines after its 4 s; a reset one must bring no whole row.
    if (c.modo == Modo::Ocupada) std::this_thread::sleep_for(4500ms);
    std::string inteiras;
    for (const auto& r : impressora.Parar())
      if (r == linhas[0] || r == linhas[1]) inteiras += r[0];
    EXPECT_EQ(inteiras, contadas);
  }
}

// A printer that stops taking bytes fails the row within the port's time-out, naming the port.
TEST(TcpPort, PeerThatStopsReadingFailsNamingThePort) {
  ImpressoraDeRede impressora(ImpressoraDeRede::Modo::NuncaLe, 0);
  TMvkDevice d;
  d.SetPorta(impressora.Porta());
  d.TimeOut = 300;
  d.Ativar();
  EXPECT_EQ(Erro([&] { d.EnviaString(std::string(64 * 1024, 'x')); }),
            "EWriteError: Unable to write to " + impressora.Porta() +
                ". Tempo esgotado: a impressora não recebeu os dados em 1 s");
}
