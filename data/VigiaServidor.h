#pragma once
// Watches the attach or the query running on a connection from a thread of its own. When the
// server stays silent past the time-out, or a stop is asked, it breaks the call off. A stop is
// first asked of the server (fb_cancel_raise), which keeps the attachment; a frozen server
// never hears it, so after a second, and at once on a time-out, the link is cut
// (fb_cancel_abort shuts the client's socket down). An attach has no handle to cancel yet: the
// client bounds its first exchange (isc_dpb_connect_timeout) but neither the TCP connect nor
// the login after it, so the sockets the attach opened to the server are broken off from outside
// (SocketsDoCliente.h).

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "data/AlcaFirebird.h"
#include "data/SocketsDoCliente.h"

namespace etq {
class Cancelamento;
}

namespace data {

class VigiaServidor {
public:
  enum class Motivo { Nenhum, Tempo, Cancelado };
  struct Resultado {
    Motivo motivo = Motivo::Nenhum;
    bool abortado = false;  // the attachment's link was cut: it cannot be used again
  };

  VigiaServidor();
  ~VigiaServidor();
  VigiaServidor(const VigiaServidor&) = delete;
  VigiaServidor& operator=(const VigiaServidor&) = delete;

  // A call on the attachment `db` (Firebird's handle) starts; with no handle, an attach to
  // `porta` (the server's TCP port, 0 for a service name, -1 for a local file) that may open
  // sockets not in `antes`.
  void Comecar(AlcaFirebird db, std::chrono::milliseconds espera, const etq::Cancelamento* pedido,
               RetratoSockets antes = {}, int porta = -1);
  // The server answered: the silence is counted from now.
  void Avancou() { avancos_.fetch_add(1, std::memory_order_relaxed); }
  // The call returned: from here on the handle is left alone.
  Resultado Terminar();

private:
  void Laco();
  void Olhar();
  void Cancelar(unsigned short como);
  void Cortar();

  std::mutex m_;
  std::condition_variable cv_;
  bool fim_ = false;
  bool ativo_ = false;
  AlcaFirebird db_{};
  std::chrono::milliseconds espera_{};
  const etq::Cancelamento* pedido_ = nullptr;
  RetratoSockets antes_;
  int porta_ = -1;
  Resultado resultado_;
  std::atomic<std::uint64_t> avancos_{0};
  std::uint64_t visto_ = 0;
  std::chrono::steady_clock::time_point ultimoAvanco_, canceladoEm_;
  std::thread fio_;  // last: starts once everything above is ready
};

}  // namespace data
