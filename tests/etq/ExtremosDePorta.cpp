// What both systems' far ends share: a loopback listener (Winsock takes the same calls), the
// queue port whose device is such a listener, and the job every port must deliver whole.
#include "ExtremosDePorta.h"

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#include <atomic>
#include <chrono>
#include <fstream>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace teste {

namespace {

using namespace std::chrono_literals;

#ifdef _WIN32
using Soquete = SOCKET;
void Fechar(Soquete s) { ::closesocket(s); }
void IniciarRede() {
  // The static local makes WSAStartup run once per process, on the first call, however many
  // listeners are made.
  static const bool iniciada = [] {
    WSADATA w;
    return ::WSAStartup(MAKEWORD(2, 2), &w) == 0;
  }();
  (void)iniciada;
}
#else
using Soquete = int;
void Fechar(Soquete s) { ::close(s); }
void IniciarRede() {}
#endif

// Whether `s` has something to read within `ms`.
bool Pronto(Soquete s, int ms) {
  fd_set f;
  FD_ZERO(&f);
  FD_SET(s, &f);
  // The timeout is in microseconds, so 50 ms becomes {0, 50000}; select returns false both on
  // timeout and on error.
  timeval t{0, ms * 1000};
  return ::select(static_cast<int>(s) + 1, &f, nullptr, nullptr, &t) > 0;
}

class Ouvinte : public Extremo {
public:
  Ouvinte(std::string host, int porta, bool ler) : host_(std::move(host)) {
    IniciarRede();
    // The listener is bound to loopback only, whatever `host` says; `host` serves only to spell
    // the port name.
    s_ = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    int um = 1;
    ::setsockopt(s_, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const char*>(&um), sizeof um);
    if (!ler) {
      const int buffer = 4096;  // set before listen, so the accepted lines inherit it
      ::setsockopt(s_, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&buffer), sizeof buffer);
    }
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<unsigned short>(porta));
    if (::bind(s_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(s_, 8) != 0)
      throw std::runtime_error("listener: cannot listen on port " + std::to_string(porta));
    // When `porta` is 0 the system picks a free port, so the real number is read back here for
    // Porta() and Numero().
    socklen_t len = sizeof a;
    ::getsockname(s_, reinterpret_cast<sockaddr*>(&a), &len);
    porta_ = ntohs(a.sin_port);
    // The thread starts last, once the socket is listening and every field it touches has been
    // built.
    servico_ = std::thread([this, ler] { Servir(ler); });
  }
  ~Ouvinte() override {
    // The flag is set before the join because Servir checks it at most every 50 ms, so the join
    // waits about that long; sockets are closed only after the thread is done with them.
    parar_ = true;
    servico_.join();
    for (const Soquete c : abertas_) Fechar(c);
    Fechar(s_);
  }
  std::string Porta() const override { return "TCP:" + host_ + ":" + std::to_string(porta_); }
  int Numero() const { return porta_; }
  std::string Recebido(std::size_t n) override { return chegada_.Esperar(n); }

private:
  void Servir(bool ler) {
    while (!parar_) {
      // The 50 ms poll keeps accept from blocking, so the stop flag is seen even if no connection
      // ever comes.
      if (!Pronto(s_, 50)) continue;
      const Soquete c = ::accept(s_, nullptr, nullptr);
      // Without reading, each accepted socket stays open and unread, so the sender's writes pile
      // up against the small buffer.
      if (!ler) {
        abertas_.push_back(c);
        continue;
      }
      char buf[4096];
      // One connection is drained until its peer closes (recv returns 0) or fails; only then is
      // the next accepted, so jobs arrive whole and in order.
      while (!parar_) {
        if (!Pronto(c, 50)) continue;
        const int n = static_cast<int>(::recv(c, buf, sizeof buf, 0));
        if (n <= 0) break;
        chegada_.Juntar(buf, static_cast<std::size_t>(n));
      }
      Fechar(c);
    }
  }

  std::string host_;
  Soquete s_;
  int porta_ = 0;
  std::atomic<bool> parar_{false};
  std::vector<Soquete> abertas_;
  Chegada chegada_;
  std::thread servico_;
};

class Fila : public Extremo {
public:
  Fila(std::string porta, int portaTcp)
      : porta_(std::move(porta)), ouvinte_("127.0.0.1", portaTcp, true) {}
  std::string Porta() const override { return porta_; }
  std::string Recebido(std::size_t n) override { return ouvinte_.Recebido(n); }

private:
  std::string porta_;
  Ouvinte ouvinte_;
};

// A golden file back into the bytes the printer got: a command a line, [STX] for 0x02, each
// command ended by CR; "#" lines head each job.
std::string Fluxo(const std::string& arquivo) {
  std::ifstream f(PastaDosFluxos() + "/" + arquivo, std::ios::binary);
  if (!f) throw std::runtime_error("no golden stream " + PastaDosFluxos() + "/" + arquivo);
  std::string linha, bytes;
  while (std::getline(f, linha)) {
    if (linha.empty() || linha[0] == '#') continue;
    // Every [STX] on the line is replaced, so "[STX]L" becomes 0x02 'L', and then CR is added.
    for (std::size_t p; (p = linha.find("[STX]")) != std::string::npos;) linha.replace(p, 5, "\x02");
    bytes += linha + "\r";
  }
  return bytes;
}

}  // namespace

void Chegada::Juntar(const char* bytes, std::size_t n) {
  {
    std::lock_guard<std::mutex> l(m_);
    dados_.append(bytes, n);
  }
  // The lock is released before notifying, so a woken waiter can take it at once.
  mudou_.notify_all();
}

std::string Chegada::Esperar(std::size_t n) {
  std::unique_lock<std::mutex> l(m_);
  // After 30 s the wait ends even with fewer than `n` bytes; the whole buffer is returned, which
  // may hold more than `n`.
  mudou_.wait_for(l, 30s, [&] { return dados_.size() >= n; });
  return dados_;
}

std::unique_ptr<Extremo> OuvinteTcp(const std::string& host, int porta, bool ler) {
  return std::make_unique<Ouvinte>(host, porta, ler);
}

std::unique_ptr<Extremo> FilaQueEntregaEm(const std::string& porta, int portaTcp) {
  return std::make_unique<Fila>(porta, portaTcp);
}

const std::string& Trabalho() {
  // The job is built once, on the first call, and shared by every later call.
  static const std::string bytes = [] {
    std::string s = Fluxo("labels-argox.ppla") + Fluxo("labels-elgin.ppla");
    // Each of the 256 byte values is appended once, from 0 to 255.
    for (int i = 0; i < 256; ++i) s += static_cast<char>(i);
    return s;
  }();
  return bytes;
}

}  // namespace teste
