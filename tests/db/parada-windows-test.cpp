// The console's Ctrl+C reaches a Windows program as the same stop request SIGINT is on Linux: the
// request is set, the event loop's hook is called on the handler's thread, and the program goes
// on to stop where it chooses. (Wine generates Ctrl+C only: Ctrl+Break takes the same path.)

#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

#include "data/Sinais.h"

namespace {

etq::Cancelamento gPedido;
std::atomic<int> gAvisos{0};
std::atomic<int> gUltimoAviso{0};
std::atomic<DWORD> gFio{0};

void Aviso(int sinal) {
  gFio.store(::GetCurrentThreadId());
  gUltimoAviso.store(sinal);
  gAvisos.fetch_add(1);
}

bool Esperar(int avisos) {
  const auto fim = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (gAvisos.load() < avisos && std::chrono::steady_clock::now() < fim)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return gAvisos.load() >= avisos;
}

TEST(PedidosDeParada, CtrlCSetsTheRequestAndCallsTheHookTwice) {
  data::SinaisDeParada::Instalar(&gPedido, &Aviso);
  // A console of our own (the events go to every process on it), whatever the test was run from.
  ::FreeConsole();
  ASSERT_TRUE(::AllocConsole());
  for (int vez = 0; vez < 2; ++vez) {
    SCOPED_TRACE(vez);
    gPedido.Limpar();
    const int antes = gAvisos.load();
    ASSERT_TRUE(::GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0));
    ASSERT_TRUE(Esperar(antes + 1));
    EXPECT_TRUE(gPedido.Pedido());
    EXPECT_EQ(gUltimoAviso.load(), SIGINT);
    EXPECT_EQ(data::SinaisDeParada::Ultimo(), SIGINT);
    EXPECT_NE(gFio.load(), ::GetCurrentThreadId());
  }
}

}  // namespace
