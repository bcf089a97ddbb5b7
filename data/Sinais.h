#pragma once
// The requests to stop from outside (SIGINT and SIGTERM on Linux; Ctrl+C, Ctrl+Break, the
// console closed, logoff and shutdown on Windows) in a program that talks to Firebird. On Linux,
// on its first attach the client library installs its own handlers for both signals, which shut
// every attachment down from a thread of the library: the program would never learn of the
// signal and its connection would die under it. A handler of ours in front of (or chained behind)
// the library's is not enough either: the signal then lands on any thread, the embedded engine's
// included, and one interrupted inside the engine can leave the attachment unable to detach, so
// the program hangs at exit. So the requests are taken by the system layer away from every
// thread of work (platform::ReceberPedidosDeParada), no engine call is interrupted, and the
// program stops its work where it chooses.

#include "etq/Cancelamento.h"

namespace data {

class SinaisDeParada {
public:
  // Call first thing in main, before any thread starts (threads keep the signal mask they were
  // born with); later calls only change where requests go. Every request sets `pedido` (when
  // given) and then calls `aviso` (when given) with SIGINT or SIGTERM, on the thread that took
  // it: for an event loop to be woken from there.
  static void Instalar(etq::Cancelamento* pedido, void (*aviso)(int sinal) = nullptr);
  // The last request taken (SIGINT or SIGTERM), 0 when none came.
  static int Ultimo() noexcept;
};

}  // namespace data
