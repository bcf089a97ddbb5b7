#include "data/NomeDoBanco.h"

#include <algorithm>
#include <cstdint>

namespace data {

namespace {

using platform::EnderecoIp;
constexpr auto npos = std::string_view::npos;

char Minuscula(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string Minusculas(std::string_view s) {
  std::string r(s);
  std::transform(r.begin(), r.end(), r.begin(), Minuscula);
  return r;
}

bool ComecaSemCaixa(std::string_view s, std::string_view prefixo) {
  return s.size() >= prefixo.size() && Minusculas(s.substr(0, prefixo.size())) == prefixo;
}

// "C:\dados", "C:/dados", "C:dados": a drive of this PC, not a server called "C" (Firebird's
// client on Windows takes a one-letter host for the drive).
bool EhUnidade(std::string_view s) {
  const char letra = Minuscula(s.empty() ? '\0' : s[0]);
  return s.size() >= 2 && s[1] == ':' && letra >= 'a' && letra <= 'z';
}

// The host of a URL-style name's node: "host", "host:port", "[ipv6]" or "[ipv6]:port".
std::string HostDaUrl(std::string_view no) {
  if (!no.empty() && no.front() == '[') {
    const auto fecha = no.find(']');
    return std::string(no.substr(1, fecha == npos ? npos : fecha - 1));
  }
  // An IPv6 address written without brackets has more than one colon, and then no port.
  if (std::count(no.begin(), no.end(), ':') == 1) no = no.substr(0, no.find(':'));
  return std::string(no);
}

// The path of a URL-style name, as written after the host's slash. "inet://host//srv/db.fdb" and
// "inet://host/C:\db.fdb" already read as the server opens them. "inet://host/srv/db.fdb" reaches
// the server as the relative "srv/db.fdb", which a server running as a service (in "/") opens as
// "/srv/db.fdb", the path a URL means anyway; a name with no slash is an alias.
std::string CaminhoDaUrl(std::string_view resto) {
  if (resto.empty() || resto.front() == '/' || resto.front() == '\\' || EhUnidade(resto) ||
      resto.find('/') == npos)
    return std::string(resto);
  return "/" + std::string(resto);
}

// An IPv4 literal in every form the system's resolver takes, as inet_aton reads it: "127.0.0.1"
// and the short "127.1", "0x7f.1" or "2130706433", which reach the same address.
std::optional<EnderecoIp> LerIpv4(std::string_view s) {
  std::uint64_t partes[4] = {};
  int n = 0;
  std::size_t i = 0;
  while (true) {
    if (n == 4 || i >= s.size()) return std::nullopt;
    unsigned base = 10;
    if (s[i] == '0') {
      base = 8;
      if (i + 1 < s.size() && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        base = 16;
        i += 2;
      }
    }
    const std::size_t inicio = i;
    std::uint64_t v = 0;
    for (; i < s.size() && s[i] != '.'; ++i) {
      const char c = Minuscula(s[i]);
      const unsigned d = c >= '0' && c <= '9' ? static_cast<unsigned>(c - '0')
                         : c >= 'a' && c <= 'f' ? static_cast<unsigned>(c - 'a' + 10)
                                                : 99u;
      if (d >= base) return std::nullopt;
      v = v * base + d;
      if (v > 0xffffffffu) return std::nullopt;
    }
    if (i == inicio) return std::nullopt;
    partes[n++] = v;
    if (i == s.size()) break;
    ++i;
  }
  // The last part fills the bytes the others leave.
  const int bitsUltima = 8 * (5 - n);
  std::uint64_t endereco = 0;
  for (int k = 0; k < n - 1; ++k) {
    if (partes[k] > 0xff) return std::nullopt;
    endereco |= partes[k] << (24 - 8 * k);
  }
  if (bitsUltima < 32 && partes[n - 1] >> bitsUltima != 0) return std::nullopt;
  endereco |= partes[n - 1];
  EnderecoIp ip{};
  ip[10] = ip[11] = 0xff;
  for (int k = 0; k < 4; ++k) ip[12 + k] = static_cast<unsigned char>(endereco >> (24 - 8 * k));
  return ip;
}

bool EhIpv4(const EnderecoIp& ip) {
  return std::all_of(ip.begin(), ip.begin() + 10, [](unsigned char b) { return b == 0; }) &&
         ip[10] == 0xff && ip[11] == 0xff;
}

// Loopback or "any": whatever the interfaces, a connection to it stays on this machine.
bool SempreLocal(const EnderecoIp& ip) {
  if (EhIpv4(ip)) return ip[12] == 127 || (ip[12] | ip[13] | ip[14] | ip[15]) == 0;
  const bool zeros = std::all_of(ip.begin(), ip.end() - 1, [](unsigned char b) { return b == 0; });
  return zeros && (ip[15] == 0 || ip[15] == 1);  // "::" and "::1"
}

// "localhost." is "localhost" (a name rooted in DNS); "." alone is a named pipe's own machine.
std::string_view SemPontoFinal(std::string_view s) {
  return s.size() > 1 && s.back() == '.' ? s.substr(0, s.size() - 1) : s;
}

std::string_view Curto(std::string_view nome) { return nome.substr(0, nome.find('.')); }

}  // namespace

NomeDoBanco LerNomeDoBanco(std::string_view d) {
  if (d.empty()) return {};
  // Windows' local shared memory: no host, always this machine.
  if (ComecaSemCaixa(d, "xnet://")) return {"", std::string(d.substr(7))};
  for (const std::string_view protocolo : {"inet://", "inet4://", "inet6://", "wnet://"}) {
    if (!ComecaSemCaixa(d, protocolo)) continue;
    const std::string_view resto = d.substr(protocolo.size());
    const auto fecha = !resto.empty() && resto.front() == '[' ? resto.find(']') : 0;
    const auto barra = fecha == npos ? npos : resto.find('/', fecha);
    // No slash, or none before the path: the client connects to this machine's server.
    if (barra == npos || barra == 0) return {"localhost", CaminhoDaUrl(resto)};
    return {HostDaUrl(resto.substr(0, barra)), CaminhoDaUrl(resto.substr(barra + 1))};
  }
  // A named pipe: \\host\path ("\\.\path" is this machine's).
  if (d.size() > 2 && d[0] == '\\' && d[1] == '\\') {
    const auto barra = d.find_first_of("\\/", 2);
    if (barra != npos && barra > 2)
      return {std::string(d.substr(2, barra - 2)), std::string(d.substr(barra + 1))};
    return {"", std::string(d)};
  }
  // A drive or an absolute path is a file here, whatever colon it holds further on.
  if (EhUnidade(d) || d.front() == '/' || d.front() == '\\') return {"", std::string(d)};
  // "[ipv6]:path" and "[ipv6]/port:path".
  if (d.front() == '[') {
    const auto fecha = d.find(']');
    const auto dois = fecha == npos ? npos : d.find(':', fecha);
    if (dois == npos) return {"", std::string(d)};
    return {std::string(d.substr(1, fecha - 1)), std::string(d.substr(dois + 1))};
  }
  // "host:path", "host/port:path", "host/service:path".
  const auto dois = d.find(':');
  if (dois == npos || dois == 0) return {"", std::string(d)};
  const std::string_view host = d.substr(0, std::min(dois, d.find('/')));
  if (host.find('\\') != npos) return {"", std::string(d)};  // no host has one: a path
  return {std::string(host), std::string(d.substr(dois + 1))};
}

bool EhEstaMaquina(std::string_view host, const platform::EstaMaquina& maquina) {
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']')
    host = host.substr(1, host.size() - 2);
  const std::string h = Minusculas(SemPontoFinal(host));
  if (h.empty()) return false;
  // "." is the local machine of a named pipe; the rest are the names the system's hosts file and
  // resolver give the loopback ("*.localhost" always is).
  for (const char* nome : {".", "localhost", "localhost.localdomain", "localhost6",
                           "localhost6.localdomain6", "ip6-localhost", "ip6-loopback"})
    if (h == nome) return true;
  if (h.size() > 10 && h.compare(h.size() - 10, 10, ".localhost") == 0) return true;

  // An IPv6 link-local address may carry its interface ("fe80::1%eth0"): the address decides.
  auto ip = LerIpv4(h);
  if (!ip && h.find(':') != npos)
    ip = platform::LerIpv6(std::string_view(h).substr(0, h.find('%')));
  if (ip) {
    if (SempreLocal(*ip)) return true;
    // "::ffff:127.0.0.1" is an IPv4 address written as IPv6.
    const auto& meus = maquina.enderecos;
    return std::find(meus.begin(), meus.end(), *ip) != meus.end();
  }
  // Its own names, short or full. Without asking the network its domain may be unknown (the
  // system gives the short name only), so a full name whose first part is its short name counts
  // as this machine: taking another machine's file for ours only refuses a port to that path.
  for (const auto& n : maquina.nomes) {
    const std::string nome = Minusculas(SemPontoFinal(n));
    if (!nome.empty() && (h == nome || Curto(h) == Curto(nome))) return true;
  }
  return false;
}

std::optional<std::string> ArquivoDoBanco(std::string_view database,
                                          const platform::EstaMaquina& maquina) {
  NomeDoBanco nome = LerNomeDoBanco(database);
  if (nome.caminho.empty()) return std::nullopt;
  if (nome.host.empty()) return std::move(nome.caminho);
  if (!EhEstaMaquina(nome.host, maquina)) return std::nullopt;
  // An alias ("localhost:employee") stands for a file named in the server's databases.conf,
  // which is the server's to read, not ours: the file port knows a database by its header too.
  if (nome.caminho.find_first_of("/\\") == npos && !EhUnidade(nome.caminho)) return std::nullopt;
  return std::move(nome.caminho);
}

}  // namespace data
