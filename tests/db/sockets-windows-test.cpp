// Before an attach returns there is no handle to cancel, so a give-up on a silent server breaks
// the client's sockets off from outside. Here a thread of the test plays the client: its socket
// is made after the snapshot, and its connect() or recv() must return at once when cut, while a
// socket to another port (the program's own printer, say) is left alone.

#include <gtest/gtest.h>
#include <winsock2.h>
#include <ws2tcpip.h>

#include <atomic>
#include <chrono>
#include <future>
#include <vector>

#include "data/SocketsDoCliente.h"

namespace {

using namespace std::chrono_literals;

class SocketsDoCliente : public ::testing::Test {
protected:
  void SetUp() override {
    WSADATA d;
    ASSERT_EQ(::WSAStartup(MAKEWORD(2, 2), &d), 0);
  }
  void TearDown() override {
    for (SOCKET s : abertos_) ::closesocket(s);
    ::WSACleanup();
  }

  // A loopback listener with the given backlog; its address in `a`.
  SOCKET Ouvinte(sockaddr_in& a, int fila) {
    const SOCKET s = Guardar(::socket(AF_INET, SOCK_STREAM, 0));
    a = {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int n = sizeof a;
    EXPECT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    EXPECT_EQ(::listen(s, fila), 0);
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
    return s;
  }
  SOCKET Guardar(SOCKET s) {
    abertos_.push_back(s);
    return s;
  }
  // A "client" that connects to `a` and waits for a byte, as the database client waits for the
  // server's answer: the byte count received, or minus the error its call ended with.
  std::future<int> Cliente(const sockaddr_in& a, std::atomic<SOCKET>& socket) {
    return std::async(std::launch::async, [this, a, &socket] {
      const SOCKET s = ::socket(AF_INET, SOCK_STREAM, 0);
      socket = s;
      if (::connect(s, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0) return -::WSAGetLastError();
      char b;
      const int n = ::recv(s, &b, 1, 0);
      return n < 0 ? -::WSAGetLastError() : n;
    });
  }

  std::vector<SOCKET> abertos_;
};

TEST_F(SocketsDoCliente, AReceiveWaitingOnASilentServerIsBrokenOffAndOtherPortsAreLeftAlone) {
  sockaddr_in servidor, impressora;
  const SOCKET ouvinteServidor = Ouvinte(servidor, 8);
  const SOCKET ouvinteImpressora = Ouvinte(impressora, 8);
  const data::RetratoSockets antes = data::SocketsAbertos();

  std::atomic<SOCKET> sCliente{INVALID_SOCKET}, sImpressora{INVALID_SOCKET};
  auto cliente = Cliente(servidor, sCliente);
  auto outro = Cliente(impressora, sImpressora);
  // Both accepted and never answered.
  Guardar(::accept(ouvinteServidor, nullptr, nullptr));
  const SOCKET ladoImpressora = Guardar(::accept(ouvinteImpressora, nullptr, nullptr));
  ASSERT_EQ(cliente.wait_for(300ms), std::future_status::timeout);

  data::CortarSocketsNovos(antes, ntohs(servidor.sin_port));
  ASSERT_EQ(cliente.wait_for(5s), std::future_status::ready);
  EXPECT_LT(cliente.get(), 0);
  Guardar(sCliente.load());

  // The printer's connection still waits, and still works.
  EXPECT_EQ(outro.wait_for(300ms), std::future_status::timeout);
  ASSERT_EQ(::send(ladoImpressora, "x", 1, 0), 1);
  ASSERT_EQ(outro.wait_for(5s), std::future_status::ready);
  EXPECT_EQ(outro.get(), 1);
  Guardar(sImpressora.load());
}

// A listener whose backlog is full leaves the SYN unanswered: the connect() would wait for the
// system's own retries.
TEST_F(SocketsDoCliente, AConnectNeverAcceptedIsBrokenOff) {
  sockaddr_in servidor;
  Ouvinte(servidor, 0);
  for (int i = 0; i < 3; ++i) {
    const SOCKET s = Guardar(::socket(AF_INET, SOCK_STREAM, 0));
    u_long semEspera = 1;
    ::ioctlsocket(s, FIONBIO, &semEspera);
    ::connect(s, reinterpret_cast<const sockaddr*>(&servidor), sizeof servidor);
  }
  const data::RetratoSockets antes = data::SocketsAbertos();
  std::atomic<SOCKET> sCliente{INVALID_SOCKET};
  auto cliente = Cliente(servidor, sCliente);
  ASSERT_EQ(cliente.wait_for(500ms), std::future_status::timeout);

  data::CortarSocketsNovos(antes, ntohs(servidor.sin_port));
  ASSERT_EQ(cliente.wait_for(5s), std::future_status::ready);
  EXPECT_LT(cliente.get(), 0);
  Guardar(sCliente.load());
}

}  // namespace
