/*
 * Collects this machine's Windows names and its adapters' unicast addresses without any lookup. Up
 * to three computer names are gathered (DNS short, DNS full, NetBIOS); a failed query or an empty
 * result adds nothing. Addresses are converted into the same 16-byte EnderecoIp as on POSIX, with
 * IPv4 mapped into IPv6.
 */
#include "platform/EstaMaquina.h"

// winsock2.h before windows.h, which would otherwise bring the old winsock.h.
#include <winsock2.h>
#include <ws2tcpip.h>
#include <iphlpapi.h>
#include <windows.h>

#include <cstring>
#include <vector>

#include "platform/TextoWindows.h"

namespace platform {

namespace {

EnderecoIp Ipv6(const IN6_ADDR& a) {
  EnderecoIp ip{};
  std::memcpy(ip.data(), &a, ip.size());
  return ip;
}

EnderecoIp Ipv4(const IN_ADDR& a) {
  EnderecoIp ip{};
  ip[10] = ip[11] = 0xff;
  std::memcpy(ip.data() + 12, &a, 4);
  return ip;
}

void Nome(COMPUTER_NAME_FORMAT formato, std::vector<std::string>& nomes) {
  wchar_t nome[256] = {};
  DWORD n = 256;
  // A name longer than the 256-character buffer makes the call fail, and it is skipped. On success
  // n counts the characters without the terminator.
  if (::GetComputerNameExW(formato, nome, &n) && n > 0)
    nomes.push_back(Utf8(std::wstring_view(nome, n)));
}

}  // namespace

EstaMaquina LerEstaMaquina() {
  EstaMaquina m;
  // The DNS names, short and full, and the NetBIOS name named pipes reach it by.
  Nome(ComputerNameDnsHostname, m.nomes);
  Nome(ComputerNameDnsFullyQualified, m.nomes);
  Nome(ComputerNameNetBIOS, m.nomes);
  // The adapters' own addresses, as the system keeps them: no name is looked up.
  ULONG tamanho = 16 * 1024;
  std::vector<unsigned char> lista;
  ULONG r = ERROR_BUFFER_OVERFLOW;
  // On ERROR_BUFFER_OVERFLOW, GetAdaptersAddresses writes the size it needs into tamanho, so the
  // next pass resizes to that. Three passes allow for adapters added between calls.
  for (int tentativa = 0; tentativa < 3 && r == ERROR_BUFFER_OVERFLOW; ++tentativa) {
    lista.resize(tamanho);
    r = ::GetAdaptersAddresses(AF_UNSPEC,
                               GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST |
                                   GAA_FLAG_SKIP_DNS_SERVER,
                               nullptr, reinterpret_cast<IP_ADAPTER_ADDRESSES*>(lista.data()),
                               &tamanho);
  }
  // Any other result, including having no adapters at all, returns the names gathered so far and
  // no addresses.
  if (r != NO_ERROR) return m;
  const auto* primeiro = reinterpret_cast<const IP_ADAPTER_ADDRESSES*>(lista.data());
  for (auto* a = primeiro; a != nullptr; a = a->Next)
    for (auto* u = a->FirstUnicastAddress; u != nullptr; u = u->Next) {
      const sockaddr* s = u->Address.lpSockaddr;
      if (s == nullptr) continue;
      if (s->sa_family == AF_INET)
        m.enderecos.push_back(Ipv4(reinterpret_cast<const sockaddr_in*>(s)->sin_addr));
      else if (s->sa_family == AF_INET6)
        m.enderecos.push_back(Ipv6(reinterpret_cast<const sockaddr_in6*>(s)->sin6_addr));
    }
  return m;
}

std::optional<EnderecoIp> LerIpv6(std::string_view texto) {
  const std::string t(texto);
  IN6_ADDR a{};
  if (::inet_pton(AF_INET6, t.c_str(), &a) != 1) return std::nullopt;
  return Ipv6(a);
}

std::string NomeDoUsuario() {
  wchar_t nome[257] = {};
  DWORD n = 257;
  // A user name longer than 256 characters makes the call fail, and "" is returned.
  if (!::GetUserNameW(nome, &n) || n == 0) return "";
  return Utf8(std::wstring_view(nome, n - 1));  // n counts the terminating zero
}

}  // namespace platform
