/*
 * Collects this machine's host name and interface addresses from POSIX calls without any name
 * lookup. Each address is stored as the 16-byte EnderecoIp, with IPv4 mapped into IPv6. The user
 * name comes from the account record, with $USER as a fallback.
 */
#include "platform/EstaMaquina.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace platform {

namespace {

EnderecoIp Ipv6(const in6_addr& a) {
  EnderecoIp ip{};
  std::memcpy(ip.data(), &a, ip.size());
  return ip;
}

EnderecoIp Ipv4(const in_addr& a) {
  EnderecoIp ip{};
  ip[10] = ip[11] = 0xff;
  std::memcpy(ip.data() + 12, &a, 4);
  return ip;
}

}  // namespace

EstaMaquina LerEstaMaquina() {
  EstaMaquina m;
  char nome[HOST_NAME_MAX + 1] = {};
  // One byte less than the array is passed, so the zeroed last byte keeps the name terminated even
  // if it is truncated.
  if (::gethostname(nome, sizeof nome - 1) == 0 && nome[0] != '\0') m.nomes.emplace_back(nome);
  // The kernel's list of the interfaces' addresses: no name is looked up.
  ifaddrs* lista = nullptr;
  if (::getifaddrs(&lista) == 0) {
    for (const ifaddrs* i = lista; i != nullptr; i = i->ifa_next) {
      if (i->ifa_addr == nullptr) continue;
      // Interfaces that have no address, or an address of another family such as a link-layer one,
      // add nothing.
      if (i->ifa_addr->sa_family == AF_INET)
        m.enderecos.push_back(Ipv4(reinterpret_cast<const sockaddr_in*>(i->ifa_addr)->sin_addr));
      else if (i->ifa_addr->sa_family == AF_INET6)
        m.enderecos.push_back(Ipv6(reinterpret_cast<const sockaddr_in6*>(i->ifa_addr)->sin6_addr));
    }
    ::freeifaddrs(lista);
  }
  return m;
}

std::optional<EnderecoIp> LerIpv6(std::string_view texto) {
  const std::string t(texto);
  in6_addr a{};
  // inet_pton returns 1 only for a complete IPv6 literal, so a bracket or a zone suffix fails.
  if (::inet_pton(AF_INET6, t.c_str(), &a) != 1) return std::nullopt;
  return Ipv6(a);
}

std::string NomeDoUsuario() {
  // The account's own record first: $USER is whatever the caller set.
  std::vector<char> buffer(16384);
  passwd pw{};
  passwd* r = nullptr;
  if (::getpwuid_r(::geteuid(), &pw, buffer.data(), buffer.size(), &r) == 0 && r != nullptr &&
      r->pw_name != nullptr)
    return r->pw_name;
  const char* v = std::getenv("USER");
  return v != nullptr ? v : "";
}

}  // namespace platform
