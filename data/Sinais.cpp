#include "Sinais.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <thread>

namespace data {

namespace {

// Where the signal thread sends what it takes: process-wide, as the signals are.
std::atomic<etq::Cancelamento*> gPedido{nullptr};
std::atomic<int> gAviso{-1};
std::atomic<int> gUltimo{0};

sigset_t Parada() {
  sigset_t s;
  sigemptyset(&s);
  sigaddset(&s, SIGINT);
  sigaddset(&s, SIGTERM);
  return s;
}

void Receber() {
  const sigset_t s = Parada();
  for (;;) {
    int sinal = 0;
    if (::sigwait(&s, &sinal) != 0) continue;
    gUltimo.store(sinal);
    if (auto* p = gPedido.load()) p->Pedir();
    if (const int fd = gAviso.load(); fd >= 0) {
      const char b = static_cast<char>(sinal);
      (void)!::write(fd, &b, 1);
    }
  }
}

}  // namespace

void SinaisDeParada::Instalar(etq::Cancelamento* pedido, int aviso) {
  gPedido.store(pedido);
  gAviso.store(aviso);
  static std::once_flag uma;
  std::call_once(uma, [] {
    const sigset_t s = Parada();
    ::pthread_sigmask(SIG_BLOCK, &s, nullptr);
    std::thread(Receber).detach();  // lives as long as the process
  });
}

int SinaisDeParada::Ultimo() noexcept { return gUltimo.load(); }

}  // namespace data
