#pragma once
// The TCP sockets the database client opens while it attaches. Until the attach returns there is
// no handle to cancel, and the client bounds neither the TCP connect nor the login after its
// first exchange: a watch that gives up on a silent server breaks those sockets off from
// outside, and the client's waiting call fails. Only sockets opened since a snapshot and going
// to the server's port are touched, never one of the program's own (a printer's, say).

#include <cstdint>
#include <set>

namespace data {

// The process's sockets at one moment.
using RetratoSockets = std::set<std::uint64_t>;
RetratoSockets SocketsAbertos();

// Breaks off every TCP socket of the process not in `antes` that is connected, or connecting, to
// the remote port `porta` (any port when 0): a call waiting on it returns with an error. The
// socket itself stays open for its owner to close.
void CortarSocketsNovos(const RetratoSockets& antes, int porta);

}  // namespace data
