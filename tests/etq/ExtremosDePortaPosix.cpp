// The far ends on Linux: a pseudo-terminal for a serial line, a FIFO for a device written like a
// file, loopback listeners for network printers and the raw CUPS queue that scripts/services.sh
// makes, whose device is a socket this test listens on.
#include "ExtremosDePorta.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <thread>

namespace teste {

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Reads all that `fd` gives, from a thread, unless told to leave it unread.
class Leitor : public Extremo {
public:
  ~Leitor() override { Parar(); }
  std::string Recebido(std::size_t n) override { return chegada_.Esperar(n); }

protected:
  void Ler(int fd, bool ler) {
    fd_ = fd;
    if (!ler) return;
    leitura_ = std::thread([this] {
      char buf[65536];
      while (!parar_) {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0) continue;
        const ssize_t n = ::read(fd_, buf, sizeof buf);
        if (n > 0) {
          chegada_.Juntar(buf, static_cast<std::size_t>(n));
        } else {
          std::this_thread::sleep_for(20ms);  // a FIFO without a writer reads as its end at once
        }
      }
    });
  }
  void Parar() {
    parar_ = true;
    if (leitura_.joinable()) leitura_.join();
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

private:
  int fd_ = -1;
  std::atomic<bool> parar_{false};
  std::thread leitura_;
  Chegada chegada_;
};

// A pseudo-terminal: the port writes its terminal side as a serial line; this reads the other.
// The terminal side stays open here too, so the other never reads as ended between jobs.
class Terminal : public Leitor {
public:
  explicit Terminal(bool ler) {
    const int mestre = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (mestre < 0 || ::grantpt(mestre) != 0 || ::unlockpt(mestre) != 0)
      throw std::runtime_error(std::string("no pseudo-terminal: ") + std::strerror(errno));
    caminho_ = ::ptsname(mestre);
    terminal_ = ::open(caminho_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    Ler(mestre, ler);
  }
  ~Terminal() override {
    Parar();
    ::close(terminal_);
  }
  std::string Porta() const override { return "BTH:" + caminho_; }

private:
  std::string caminho_;
  int terminal_ = -1;
};

// A FIFO standing for a printer device; the reader opens it before the port does.
class Fifo : public Leitor {
public:
  explicit Fifo(bool ler) {
    static std::atomic<int> conta{0};
    pasta_ = fs::temp_directory_path() /
             ("etq-extremo-" + std::to_string(::getpid()) + "-" + std::to_string(conta++));
    fs::remove_all(pasta_);
    fs::create_directories(pasta_);
    const fs::path fifo = pasta_ / "impressora";
    if (::mkfifo(fifo.c_str(), 0600) != 0) throw std::runtime_error("no FIFO");
    caminho_ = fifo.string();
    Ler(::open(caminho_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC), ler);
  }
  ~Fifo() override {
    Parar();
    fs::remove_all(pasta_);
  }
  std::string Porta() const override { return "FILE:" + caminho_; }

private:
  fs::path pasta_;
  std::string caminho_;
};

std::string Ambiente(const char* nome) {
  const char* v = std::getenv(nome);
  return v ? v : "";
}

TipoDePorta Fila(const std::string& nome, const std::string& prefixo) {
  return {nome, Espera::Porta,
          [prefixo](std::string& falta) -> std::unique_ptr<Extremo> {
            falta = FaltaFila();
            if (!falta.empty()) return nullptr;
            return FilaQueEntregaEm(prefixo + Ambiente("ETQ_TESTE_FILA_CUPS"),
                                    std::atoi(Ambiente("ETQ_TESTE_PORTA_CUPS").c_str()));
          },
          Ambiente("ETQ_TESTE_FILA_CUPS")};
}

}  // namespace

std::vector<TipoDePorta> TiposQueEntregam() {
  return {
      {"serial_pseudo_terminal", Espera::Linha,
       [](std::string&) { return std::make_unique<Terminal>(true); }, ""},
      {"device_fifo", Espera::Porta, [](std::string&) { return std::make_unique<Fifo>(true); }, ""},
      {"tcp_by_address", Espera::Impressora,
       [](std::string&) { return OuvinteTcp("127.0.0.1"); }, ""},
      {"tcp_by_name", Espera::Impressora, [](std::string&) { return OuvinteTcp("localhost"); }, ""},
      Fila("queue_raw", "RAW:"),
      Fila("queue_by_name", ""),
  };
}

std::vector<TipoDePorta> TiposParados() {
  return {
      {"serial_pseudo_terminal", Espera::Linha,
       [](std::string&) { return std::make_unique<Terminal>(false); }, ""},
      {"device_fifo", Espera::Porta, [](std::string&) { return std::make_unique<Fifo>(false); }, ""},
      {"tcp", Espera::Impressora, [](std::string&) { return OuvinteTcp("127.0.0.1", 0, false); }, ""},
  };
}

std::string FaltaFila() {
  return Ambiente("ETQ_TESTE_FILA_CUPS").empty() || Ambiente("ETQ_TESTE_PORTA_CUPS").empty()
             ? "no test print queue (scripts/services.sh starts cupsd and creates one)"
             : "";
}

std::vector<Ausente> DispositivosAusentes() {
  const std::string sumiu = (fs::temp_directory_path() / "etq-terminal-que-sumiu").string();
  return {{"LPT9", "/dev/lp8"}, {"BTH:" + sumiu, sumiu}};
}

std::string OutroNome(const std::string& caminho) {
  const fs::path p(caminho);
  return (p.parent_path() / "." / p.filename()).string();
}

std::string PalavrasDoSistema(int causa) { return std::strerror(causa); }

std::string FilaNaoExiste(const std::string& fila) {
  return "ECupsError: Print queue \"" + fila + "\" not found";
}

std::string PastaDosFluxos() { return ETQ_FLUXOS; }

}  // namespace teste
