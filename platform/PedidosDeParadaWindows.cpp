#include "platform/PedidosDeParada.h"

#include <windows.h>

#include <atomic>
#include <csignal>

namespace platform {

namespace {

std::atomic<void (*)(int)> gReceber{nullptr};

// Runs on a thread the system starts for each event.
BOOL WINAPI AoEvento(DWORD evento) {
  const auto receber = gReceber.load();
  switch (evento) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      if (receber) receber(SIGINT);
      return TRUE;  // handled: the program goes on and stops where it chooses
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      if (receber) receber(SIGTERM);
      // The process ends when this returns: it is held here until the program has stopped its
      // work and exited (which ends this thread too); the system gives up on it before this.
      ::Sleep(30000);
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

void ReceberPedidosDeParada(void (*receber)(int sinal)) {
  gReceber.store(receber);
  ::SetConsoleCtrlHandler(AoEvento, TRUE);
}

}  // namespace platform
