#pragma once
// A loopback relay in front of the Firebird test server. "Down" is the relay stopped: to the
// client that is the same refused or broken TCP connection, and the shared server stays up for
// everyone else; "frozen" is the relay holding every byte, as a stopped server process would.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

namespace teste {

// Forwards every connection made to its loopback port to the server's port.
class Rele {
public:
  explicit Rele(int portaServidor) : portaServidor_(portaServidor) {}
  ~Rele() { Parar(); }

  int Porta() const { return porta_; }

  // Stops passing bytes either way while every connection stays open, and leaves new ones
  // unanswered: a server that froze. With `aceitar`, new connections are still accepted (and
  // made to the server) but get no byte either way: frozen after the accept.
  void Congelar(bool aceitar = false) {
    aceitarCongelado_ = aceitar;
    congelado_ = true;
    Acordar();
  }
  // Passes the server's next `respostas` reads to the client, then freezes: a server that stops
  // in the middle of an exchange.
  void CongelarDepoisDe(int respostas) { respostas_ = respostas; }
  // Passes bytes again, the held ones first.
  void Descongelar() {
    congelado_ = false;
    Acordar();
  }

  void Iniciar() {
    ouvinte_ = ::socket(AF_INET, SOCK_STREAM, 0);
    const int um = 1;
    ::setsockopt(ouvinte_, SOL_SOCKET, SO_REUSEADDR, &um, sizeof um);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<std::uint16_t>(porta_));
    if (::bind(ouvinte_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(ouvinte_, 8) != 0)
      throw std::runtime_error("relay: cannot listen");
    socklen_t n = sizeof a;
    ::getsockname(ouvinte_, reinterpret_cast<sockaddr*>(&a), &n);
    porta_ = ntohs(a.sin_port);
    if (::pipe(sinal_) != 0) throw std::runtime_error("relay: pipe");
    congelado_ = false;
    fio_ = std::thread([this] { Laco(); });
  }

  // Closes the listener and cuts every connection, as a server that dies would.
  void Parar() {
    if (!fio_.joinable()) return;
    const char c = 0;
    (void)!::write(sinal_[1], &c, 1);
    fio_.join();
    for (int fd : {ouvinte_, sinal_[0], sinal_[1]}) ::close(fd);
  }

private:
  // The loop takes up the new state now, not after bytes it is polling for.
  void Acordar() {
    const char c = 1;
    if (fio_.joinable()) (void)!::write(sinal_[1], &c, 1);
  }

  // Reads the signal byte: 0 stops the relay, 1 only wakes it.
  bool Parada(const pollfd& sinal) {
    if (!sinal.revents) return false;
    char c = 0;
    return ::read(sinal_[0], &c, 1) != 1 || c == 0;
  }

  void Aceitar(std::vector<std::pair<int, int>>& pares) {
    const int c = ::accept(ouvinte_, nullptr, nullptr);
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<std::uint16_t>(portaServidor_));
    if (c >= 0 && ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
      pares.emplace_back(c, s);
    } else {
      ::close(c);
      ::close(s);
    }
  }

  void Laco() {
    std::vector<std::pair<int, int>> pares;  // client, server
    for (;;) {
      std::vector<pollfd> fds{{sinal_[0], POLLIN, 0}, {ouvinte_, POLLIN, 0}};
      if (congelado_) {
        const nfds_t n = aceitarCongelado_ ? 2 : 1;
        if (::poll(fds.data(), n, 10000) < 0 || Parada(fds[0])) break;
        if (n == 2 && (fds[1].revents & POLLIN)) Aceitar(pares);
        continue;
      }
      for (auto [c, s] : pares) {
        fds.push_back({c, POLLIN, 0});
        fds.push_back({s, POLLIN, 0});
      }
      if (::poll(fds.data(), fds.size(), 10000) < 0) break;
      if (Parada(fds[0])) break;
      if (fds[0].revents) continue;  // woken by a thaw: poll the pairs again
      if (fds[1].revents & POLLIN) Aceitar(pares);
      // Only the pairs polled this round; one accepted just now waits for the next.
      const std::size_t polados = (fds.size() - 2) / 2;
      std::vector<std::pair<int, int>> vivos(pares.begin() + static_cast<std::ptrdiff_t>(polados), pares.end());
      for (std::size_t i = 0; i < polados; ++i) {
        bool vivo = true;
        for (int lado = 0; lado < 2 && vivo; ++lado) {
          const auto& p = fds[2 + 2 * i + static_cast<std::size_t>(lado)];
          if (!p.revents) continue;
          char buf[65536];
          const auto n = ::read(p.fd, buf, sizeof buf);
          const int destino = lado == 0 ? pares[i].second : pares[i].first;
          vivo = n > 0 && ::send(destino, buf, static_cast<std::size_t>(n), MSG_NOSIGNAL) == n;
          if (lado == 1 && respostas_ > 0 && --respostas_ == 0) congelado_ = true;
        }
        if (vivo) vivos.push_back(pares[i]);
        else { ::close(pares[i].first); ::close(pares[i].second); }
      }
      pares = vivos;
    }
    for (auto [c, s] : pares) {
      ::close(c);
      ::close(s);
    }
  }

  int portaServidor_;
  int porta_ = 0;
  int ouvinte_ = -1;
  int sinal_[2] = {-1, -1};
  std::thread fio_;
  std::atomic<bool> congelado_{false};
  std::atomic<bool> aceitarCongelado_{false};
  std::atomic<int> respostas_{0};
};

}  // namespace teste
