#include "platform/PedidosDeParada.h"

#include <pthread.h>
#include <signal.h>

#include <thread>

namespace platform {

namespace {

sigset_t Parada() {
  sigset_t s;
  sigemptyset(&s);
  sigaddset(&s, SIGINT);
  sigaddset(&s, SIGTERM);
  sigaddset(&s, SIGHUP);  // the terminal closed under the program: a request like SIGTERM
  return s;
}

}  // namespace

void ReceberPedidosDeParada(void (*receber)(int sinal)) {
  const sigset_t s = Parada();
  ::pthread_sigmask(SIG_BLOCK, &s, nullptr);
  std::thread([receber] {  // lives as long as the process
    const sigset_t s = Parada();
    for (;;) {
      int sinal = 0;
      if (::sigwait(&s, &sinal) == 0) receber(sinal == SIGHUP ? SIGTERM : sinal);
    }
  }).detach();
}

}  // namespace platform
