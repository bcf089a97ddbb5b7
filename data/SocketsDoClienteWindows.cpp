#include "SocketsDoCliente.h"

#include <winsock2.h>
#include <ws2tcpip.h>
#include <iphlpapi.h>
#include <windows.h>
#include <winternl.h>

#include <cstring>
#include <map>
#include <mutex>
#include <vector>

namespace data {

namespace {

// Sockets are handles of the kind "File", and no call lists a process's sockets. So the handle
// values the process could hold are walked, and each is asked of the object manager only (no
// I/O on it, which could wait behind another thread's): is it a valid handle, of that kind?
std::vector<HANDLE> HandlesDeArquivo() {
  std::vector<HANDLE> r;
  DWORD quantos = 0;
  ::GetProcessHandleCount(::GetCurrentProcess(), &quantos);
  // Values are handed out lowest first and reused, so they stay near four times the count.
  const std::uintptr_t limite = 4 * (2 * static_cast<std::uintptr_t>(quantos) + 8192);
  alignas(8) unsigned char buffer[1024];
  for (std::uintptr_t valor = 4; valor < limite; valor += 4) {
    const auto h = reinterpret_cast<HANDLE>(valor);
    DWORD flags = 0;
    if (!::GetHandleInformation(h, &flags)) continue;
    ULONG n = 0;
    if (!NT_SUCCESS(::NtQueryObject(h, ObjectTypeInformation, buffer, sizeof buffer, &n))) continue;
    const auto* tipo = reinterpret_cast<const PUBLIC_OBJECT_TYPE_INFORMATION*>(buffer);
    const std::wstring_view nome(tipo->TypeName.Buffer, tipo->TypeName.Length / sizeof(wchar_t));
    if (nome == L"File") r.push_back(h);
  }
  return r;
}

int PortaDe(const sockaddr_storage& a) {
  if (a.ss_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in&>(a).sin_port);
  if (a.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6&>(a).sin6_port);
  return 0;
}

// The remote port of each TCP connection of this process, by local port; a connection still
// connecting has no peer to ask, but the system's table knows where it goes.
std::map<int, int> PortasRemotas() {
  std::map<int, int> r;
  const DWORD eu = ::GetCurrentProcessId();
  for (const ULONG familia : {AF_INET, AF_INET6}) {
    std::vector<unsigned char> tabela(16384);
    DWORD tamanho = static_cast<DWORD>(tabela.size());
    DWORD rc;
    while ((rc = ::GetExtendedTcpTable(tabela.data(), &tamanho, FALSE, familia, TCP_TABLE_OWNER_PID_ALL, 0)) ==
           ERROR_INSUFFICIENT_BUFFER)
      tabela.resize(tamanho);
    if (rc != NO_ERROR) continue;
    if (familia == AF_INET) {
      const auto* t = reinterpret_cast<const MIB_TCPTABLE_OWNER_PID*>(tabela.data());
      for (DWORD i = 0; i < t->dwNumEntries; ++i)
        if (t->table[i].dwOwningPid == eu)
          r[ntohs(static_cast<u_short>(t->table[i].dwLocalPort))] = ntohs(static_cast<u_short>(t->table[i].dwRemotePort));
    } else {
      const auto* t = reinterpret_cast<const MIB_TCP6TABLE_OWNER_PID*>(tabela.data());
      for (DWORD i = 0; i < t->dwNumEntries; ++i)
        if (t->table[i].dwOwningPid == eu)
          r[ntohs(static_cast<u_short>(t->table[i].dwLocalPort))] = ntohs(static_cast<u_short>(t->table[i].dwRemotePort));
    }
  }
  return r;
}

void IniciarWinsock() {
  static std::once_flag uma;
  std::call_once(uma, [] {
    WSADATA d;
    ::WSAStartup(MAKEWORD(2, 2), &d);  // held for the process's life, as the client holds its own
  });
}

}  // namespace

// File handles by value: only the handles opened since are asked whether they are sockets.
RetratoSockets SocketsAbertos() {
  RetratoSockets s;
  for (HANDLE h : HandlesDeArquivo()) s.insert(reinterpret_cast<std::uintptr_t>(h));
  return s;
}

void CortarSocketsNovos(const RetratoSockets& antes, int porta) {
  IniciarWinsock();
  std::map<int, int> remotas;
  bool tabelaLida = false;
  for (HANDLE h : HandlesDeArquivo()) {
    if (antes.count(reinterpret_cast<std::uintptr_t>(h))) continue;
    const auto s = reinterpret_cast<SOCKET>(h);
    int tipo = 0;
    int n = sizeof tipo;
    if (::getsockopt(s, SOL_SOCKET, SO_TYPE, reinterpret_cast<char*>(&tipo), &n) != 0 || tipo != SOCK_STREAM)
      continue;
    sockaddr_storage a{};
    int ta = sizeof a;
    int remota = -1;
    if (::getpeername(s, reinterpret_cast<sockaddr*>(&a), &ta) == 0) {
      remota = PortaDe(a);
    } else if (ta = sizeof a; ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &ta) == 0 && PortaDe(a) != 0) {
      if (!tabelaLida) remotas = PortasRemotas();
      tabelaLida = true;
      if (const auto r = remotas.find(PortaDe(a)); r != remotas.end()) remota = r->second;
    }
    if (remota < 0 || (porta > 0 && remota != porta)) continue;
    // A blocking call on a socket is an I/O request of the system: cancelling it from here
    // makes the client's connect() or recv() fail at once, as a shutdown does to a recv() on
    // Linux; a connected socket is shut down too, so a later send fails as well.
    ::shutdown(s, SD_BOTH);
    ::CancelIoEx(h, nullptr);
  }
}

}  // namespace data
