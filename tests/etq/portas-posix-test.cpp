// What only Linux's ports do, beyond the contract every port keeps (portas-test.cpp): its device
// names, a FIFO nobody opened, links to devices, a line dropped mid-stream, how a network
// printer's acknowledgement makes a row count, and a print server that never answers.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include <cups/cups.h>

#include "../ArquivosTeste.h"
#include "etq/MvkDevice.h"
#include "etq/MvkETQ.h"

using namespace etq;
using teste::Erro;
using teste::Ler;
using T = TMvkDeviceType;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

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

TEST(FilePort, Failures) {
  const auto pasta = PastaTemporaria("falhas");
  struct Caso {
    std::string porta, mensagem;
  };
  const Caso casos[] = {
      {"FILE:" + pasta.string(), "EFOpenError: Cannot open file \"" + pasta.string() +
                                     "\" (Porta: FILE:" + pasta.string() + "). Is a directory"},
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

TEST(SerialPort, NotATerminal) {
  TMvkDevice d;
  d.SetPorta("BTH:/dev/null");
  EXPECT_EQ(Erro([&] { d.Ativar(); }),
            "ESerialError: \"/dev/null\" (Porta: BTH:/dev/null) is not a serial port. "
            "Inappropriate ioctl for device");
}

// A printer that drops the line mid-stream (the first connection is the activation check).
TEST(TcpPort, LineDroppedMidStream) {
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
}

// A FIFO stands for a printer device that nobody opened: the port waits for a reader within its
// time-out, then names the port.
TEST(FilePort, FifoWithoutAReaderFailsWithinTheTimeOut) {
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
  fs::remove_all(pasta);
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

// A link as the last part of the path is refused whatever it names, a device or nothing at all
// (a link to a file is in the contract), and so is whatever is neither a file, a device nor a
// FIFO. A device named by its own path is written, never emptied.
TEST(FilePort, RefusesLinksAndWhatIsNoPrinter) {
  const auto pasta = PastaTemporaria("links");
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
