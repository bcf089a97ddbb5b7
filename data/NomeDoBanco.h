#pragma once
// The connection file's Database read as Firebird's client reads it, to know which file of this
// machine it opens: a port must never write over that file, however the file names the machine.

#include <optional>
#include <string>
#include <string_view>

#include "platform/EstaMaquina.h"

namespace data {

struct NomeDoBanco {
  // The server's host, as written (without brackets, port or service); empty when no server is
  // named and the file is opened here (a plain path, a drive path, xnet://).
  std::string host;
  // The database's path, or an alias of the server's, as the server or the embedded engine
  // opens it.
  std::string caminho;
};

// Every form Firebird 3's client takes: "path", "C:\path", "host:path", "host/port:path",
// "[ipv6]:path", "[ipv6]/port:path", "inet://host[:port]/path" (also inet4://, inet6://, and with
// no host for the local server), "wnet://host/path", "\\host\path" and "xnet://path".
NomeDoBanco LerNomeDoBanco(std::string_view database);

// Whether `host` is this machine: localhost by any of its usual names, a loopback or "any"
// address, a name of `maquina` or the address of one of its interfaces. No name is looked up:
// any other name is taken for another machine.
bool EhEstaMaquina(std::string_view host, const platform::EstaMaquina& maquina);

// The file of this machine `database` opens; nothing when it is on another machine, or is an
// alias that only the server can resolve.
std::optional<std::string> ArquivoDoBanco(std::string_view database,
                                          const platform::EstaMaquina& maquina);

}  // namespace data
