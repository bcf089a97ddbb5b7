/*
 * Stop requests from the system layer reach a flag and a callback held in atomics, so Instalar can
 * retarget them while the receiving thread reads them.
 */
#include "Sinais.h"

#include <atomic>
#include <mutex>

#include "platform/PedidosDeParada.h"

namespace data {

namespace {

// Where the requests go: process-wide, as the requests are.
std::atomic<etq::Cancelamento*> gPedido{nullptr};
std::atomic<void (*)(int)> gAviso{nullptr};
std::atomic<int> gUltimo{0};

void Receber(int sinal) {
  // Stored first, so an aviso can already read it through Ultimo.
  gUltimo.store(sinal);
  if (auto* p = gPedido.load()) p->Pedir();
  if (auto* a = gAviso.load()) a(sinal);
}

}  // namespace

void SinaisDeParada::Instalar(etq::Cancelamento* pedido, void (*aviso)(int sinal)) {
  gPedido.store(pedido);
  gAviso.store(aviso);
  static std::once_flag uma;
  std::call_once(uma, [] { platform::ReceberPedidosDeParada(Receber); });
}

int SinaisDeParada::Ultimo() noexcept { return gUltimo.load(); }

}  // namespace data
