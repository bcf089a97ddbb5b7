#pragma once
// SIGINT and SIGTERM in a program that talks to Firebird. On its first attach the client library
// installs its own handlers for both, which shut every attachment down from a thread of the
// library: the program never learns of the signal and its connection dies under it. A handler
// of ours in front of (or chained behind) the library's is not enough either: the signal then
// lands on any thread, the embedded engine's included, and one interrupted inside the engine
// can leave the attachment unable to detach, so the program hangs at exit. So the two signals
// are blocked in every thread and taken by one thread of ours with sigwait: no handler of
// anyone runs, no engine call is interrupted, and the program stops its work where it chooses.

#include "etq/Cancelamento.h"

namespace data {

class SinaisDeParada {
public:
  // Call first thing in main, before any thread starts (threads keep the signal mask they were
  // born with); later calls only change where requests go. Every SIGINT/SIGTERM sets `pedido`
  // (when given) and writes one byte to the descriptor `aviso` (when not -1), for an event loop.
  static void Instalar(etq::Cancelamento* pedido, int aviso = -1);
  // The last signal taken (SIGINT or SIGTERM), 0 when none came.
  static int Ultimo() noexcept;
};

}  // namespace data
