#pragma once
// Printers that misbehave for real, for the window's tests and pictures: a FIFO drained slowly
// and a raw TCP printer that goes away in the middle of a job.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

namespace teste {

// A FIFO the test reads slowly, as a printer that takes its time: the job waits on it.
class PortaLenta {
public:
  explicit PortaLenta(const std::filesystem::path& caminho) : caminho_(caminho) {
    ::mkfifo(caminho.c_str(), 0600);
    // Read and write: the pipe never reports an end while the port opens and closes it per row.
    fd_ = ::open(caminho.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    ::fcntl(fd_, F_SETPIPE_SZ, 4096);
    leitor_ = std::thread([this] {
      while (!parar_) {
        Ler(256);
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
      }
    });
  }
  ~PortaLenta() {
    Parar();
    ::close(fd_);
  }
  // Stops draining slowly and takes whatever is still in the pipe.
  std::string Tudo() {
    Parar();
    while (Ler(65536) > 0) {
    }
    std::lock_guard trava(m_);
    return lido_;
  }

private:
  void Parar() {
    parar_ = true;
    if (leitor_.joinable()) leitor_.join();
  }
  ssize_t Ler(std::size_t n) {
    std::string b(n, '\0');
    const ssize_t r = ::read(fd_, b.data(), n);
    if (r > 0) {
      std::lock_guard trava(m_);
      lido_.append(b.data(), static_cast<std::size_t>(r));
    }
    return r;
  }

  std::filesystem::path caminho_;
  int fd_ = -1;
  std::atomic<bool> parar_{false};
  std::mutex m_;
  std::string lido_;
  std::thread leitor_;
};

// A raw TCP printer that takes `conexoes` connections and then goes away.
class ImpressoraQueSome {
public:
  explicit ImpressoraQueSome(int conexoes) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t n = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &n);
    porta_ = ntohs(a.sin_port);
    ::listen(fd_, 4);
    servidor_ = std::thread([this, conexoes] {
      for (int i = 0; i < conexoes; ++i) {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, 10000) <= 0) break;
        const int c = ::accept(fd_, nullptr, nullptr);
        // Gone before the last row it takes is over: the next one finds nobody.
        if (i == conexoes - 1) {
          ::close(fd_);
          fd_ = -1;
        }
        char b[4096];
        while (true) {
          pollfd q{c, POLLIN, 0};
          if (::poll(&q, 1, 10000) <= 0) break;
          const ssize_t r = ::recv(c, b, sizeof b, 0);
          if (r <= 0) break;
          recebido_.append(b, static_cast<std::size_t>(r));
        }
        ::close(c);
      }
      if (fd_ >= 0) ::close(fd_);
    });
  }
  ~ImpressoraQueSome() {
    if (servidor_.joinable()) servidor_.join();
  }
  std::string Porta() const { return "TCP:127.0.0.1:" + std::to_string(porta_); }
  std::string Recebido() {
    servidor_.join();
    return recebido_;
  }

private:
  int fd_ = -1;
  int porta_ = 0;
  std::string recebido_;
  std::thread servidor_;
};

}  // namespace teste
