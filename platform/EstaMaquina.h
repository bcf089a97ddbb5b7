#pragma once
// What this machine knows of its own names and addresses without asking the network: enough to
// tell whether a host named in a connection file is this machine.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// An IP address in 16 bytes: IPv6 as it is, IPv4 mapped into IPv6 (::ffff:a.b.c.d).
using EnderecoIp = std::array<unsigned char, 16>;

struct EstaMaquina {
  std::vector<std::string> nomes;    // its host names as the system gives them (short, full)
  std::vector<EnderecoIp> enderecos; // every address of its network interfaces
};

// Read from the system at each call (interfaces come and go). Never looks a name up: a resolver
// that does not answer would hold the program. What the system cannot tell is left out.
EstaMaquina LerEstaMaquina();

// The name the user logged in with; "" when the system does not say.
std::string NomeDoUsuario();

// The IPv6 literal `texto` ("::1", "fe80::1"), without brackets or zone; nothing when it is not
// one.
std::optional<EnderecoIp> LerIpv6(std::string_view texto);

}  // namespace platform
