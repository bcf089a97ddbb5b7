#include "SocketsDoCliente.h"

#include <sys/socket.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace data {

namespace {

// The process's open sockets: descriptor and inode.
std::map<int, ino_t> SocketsPorDescritor() {
  std::map<int, ino_t> r;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
    struct stat st;
    if (::stat(e.path().c_str(), &st) != 0 || !S_ISSOCK(st.st_mode)) continue;
    try {
      r[std::stoi(e.path().filename().string())] = st.st_ino;
    } catch (const std::exception&) {
    }
  }
  return r;
}

// The remote port of each TCP socket of the process, by inode. /proc is read rather than
// getpeername() because a socket still connecting has no peer yet.
std::map<ino_t, int> PortasRemotas() {
  std::map<ino_t, int> r;
  for (const char* tabela : {"/proc/self/net/tcp", "/proc/self/net/tcp6"}) {
    std::ifstream f(tabela);
    std::string linha;
    std::getline(f, linha);  // the header
    while (std::getline(f, linha)) {
      std::istringstream campos(linha);
      std::string sl, local, remota, estado, filas, timer, retrans, uid, timeout;
      unsigned long long inode = 0;
      if (!(campos >> sl >> local >> remota >> estado >> filas >> timer >> retrans >> uid >> timeout >> inode))
        continue;
      const auto dois = remota.rfind(':');
      if (dois == std::string::npos || inode == 0) continue;
      try {
        r[static_cast<ino_t>(inode)] = static_cast<int>(std::stoul(remota.substr(dois + 1), nullptr, 16));
      } catch (const std::exception&) {
      }
    }
  }
  return r;
}

}  // namespace

// Sockets by inode, which no later socket shares.
RetratoSockets SocketsAbertos() {
  RetratoSockets s;
  for (const auto& [fd, inode] : SocketsPorDescritor()) s.insert(static_cast<std::uint64_t>(inode));
  return s;
}

void CortarSocketsNovos(const RetratoSockets& antes, int porta) {
  const auto remotas = PortasRemotas();
  for (const auto& [fd, inode] : SocketsPorDescritor()) {
    if (antes.count(static_cast<std::uint64_t>(inode))) continue;
    // Connected or still connecting: a shutdown also ends a connect() whose SYN goes
    // unanswered, which the client leaves to the kernel's two minutes.
    const auto tcp = remotas.find(inode);
    if (tcp == remotas.end() || (porta > 0 && tcp->second != porta)) continue;
    ::shutdown(fd, SHUT_RDWR);
  }
}

}  // namespace data
