/*
 * Implements four output ports: files or devices written like files, serial lines, raw TCP and
 * CUPS queues. Each port has Abrir to check or prepare its target and Escrever to deliver a whole
 * command block. File, TCP and CUPS ports open a fresh handle or job on every Escrever, so their
 * Abrir only opens or resolves the target and lets go of it. The serial port keeps its descriptor
 * in fd_ between writes. Descriptor writes go through EscreverTudo, and every failure is thrown as
 * EMvkETQ.
 */
#include "Portas.h"

#include <cups/cups.h>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <utility>

namespace etq {

namespace {

// The path is quoted alone when it equals the port name; otherwise the port name follows it.
std::string Quem(const std::string& nome, const std::string& caminho) {
  return nome == caminho ? "\"" + caminho + "\"" : "\"" + caminho + "\" (Porta: " + nome + ")";
}

[[noreturn]] void ErroAbrir(const std::string& nome, const std::string& caminho, int err) {
  throw EMvkETQ("EFOpenError: Cannot open file " + Quem(nome, caminho) + ". " +
                std::strerror(err));
}

[[noreturn]] void ErroEscrever(const std::string& nome, const std::string& detalhe) {
  throw EMvkETQ("EWriteError: Unable to write to " + nome + ". " + detalhe);
}

// Owns one descriptor and closes it on scope exit unless release hands it over; -1 means there is
// nothing to close.
class Fd {
public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }

private:
  int fd_;
};

// Milliseconds left before fim, clamped at 0 so that a passed deadline makes poll return at once.
int Restante(std::chrono::steady_clock::time_point fim) {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      fim - std::chrono::steady_clock::now())
                      .count();
  return ms > 0 ? static_cast<int>(ms) : 0;
}

}  // namespace

// Returns 0 once every byte is written, or else the errno of the failure, with ETIMEDOUT when the
// deadline passes. One deadline covers all partial writes. A full non-blocking buffer or a
// zero-byte write leads to a poll for POLLOUT, and EINTR from either call retries. MSG_NOSIGNAL
// keeps a closed peer from raising SIGPIPE.
int EscreverTudo(int fd, const std::string& bytes, int timeoutMs, bool socket) {
  const auto fim = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  std::size_t feito = 0;
  while (feito < bytes.size()) {
    const ssize_t n = socket ? ::send(fd, bytes.data() + feito, bytes.size() - feito, MSG_NOSIGNAL)
                             : ::write(fd, bytes.data() + feito, bytes.size() - feito);
    if (n > 0) {
      feito += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return errno;
    pollfd p{fd, POLLOUT, 0};
    const int r = ::poll(&p, 1, Restante(fim));
    if (r == 0) return ETIMEDOUT;
    if (r < 0 && errno != EINTR) return errno;
  }
  return 0;
}

// ---- files and devices written like files ----

void PortaArquivo::Abrir() {
  // With apagar_ set, a regular file at the path is removed first. lstat does not follow links, so
  // a symbolic link or a device at the path is left in place.
  struct stat st {};
  if (apagar_ && ::lstat(caminho_.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
      ::unlink(caminho_.c_str()) != 0)
    throw EMvkETQ("EFCreateError: Cannot create file " + Quem(nome_, caminho_) + ". " +
                  std::strerror(errno));
  // O_NONBLOCK keeps the check from waiting on a device. Without apagar_ there is no O_CREAT, so
  // the path must already exist. fd closes the descriptor at the end of the scope.
  const int flags = O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | (apagar_ ? O_CREAT : 0);
  Fd fd(::open(caminho_.c_str(), flags, 0666));
  if (fd.get() < 0) ErroAbrir(nome_, caminho_, errno);
}

void PortaArquivo::Escrever(const std::string& bytes) {
  const int flags = O_WRONLY | O_CLOEXEC | O_NOCTTY | O_APPEND | (apagar_ ? O_CREAT : 0);
  Fd fd(::open(caminho_.c_str(), flags, 0666));
  if (fd.get() < 0) ErroAbrir(nome_, caminho_, errno);
  // 1 << 30 ms is about 12 days, so file writes have no practical deadline.
  if (const int err = EscreverTudo(fd.get(), bytes, 1 << 30, false))
    ErroEscrever(nome_, std::strerror(err));
  // The result of close is checked because close can report a write failure that write itself did
  // not.
  if (::close(fd.release()) != 0) ErroEscrever(nome_, std::strerror(errno));
}

// ---- serial lines ----

void PortaSerial::Abrir() {
  // Any descriptor kept from an earlier Abrir is closed before the port opens again.
  Fechar();
  Fd fd(::open(caminho_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
  if (fd.get() < 0) ErroAbrir(nome_, caminho_, errno);
  termios t{};
  // tcgetattr fails on a path that is not a terminal, and that failure is reported as not a serial
  // port.
  if (::tcgetattr(fd.get(), &t) != 0)
    throw EMvkETQ("ESerialError: " + Quem(nome_, caminho_) + " is not a serial port. " +
                  std::strerror(errno));
  ::cfmakeraw(&t);
  ::cfsetispeed(&t, B9600);
  ::cfsetospeed(&t, B9600);
  // Raw mode at 9600 baud with 8 data bits, no parity and one stop bit. Clearing CRTSCTS and IXON,
  // IXOFF and IXANY removes hardware and software flow control, and CLOCAL makes the port ignore
  // the modem lines.
  t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS);
  t.c_cflag |= CS8 | CLOCAL | CREAD;
  t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
  if (::tcsetattr(fd.get(), TCSANOW, &t) != 0)
    throw EMvkETQ("ESerialError: " + Quem(nome_, caminho_) + " is not a serial port. " +
                  std::strerror(errno));
  // The descriptor is kept only after both settings calls succeed; on any throw, fd closes it.
  fd_ = fd.release();
}

void PortaSerial::Escrever(const std::string& bytes) {
  // The port opens on first use. After a write error the descriptor stays open for the next call.
  if (fd_ < 0) Abrir();
  // tcdrain then waits until the queued bytes have been transmitted; its result is not checked.
  if (const int err = EscreverTudo(fd_, bytes, timeout_, false))
    ErroEscrever(nome_, err == ETIMEDOUT ? "Tempo esgotado: a porta não recebeu os dados"
                                         : std::strerror(err));
  ::tcdrain(fd_);
}

void PortaSerial::Fechar() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

// ---- raw TCP ----

int PortaTcp::Conectar() const {
  // Each resolved address is tried in turn with a non-blocking connect bounded by timeout_.
  // ultimoErro keeps the last failure for the final message.
  addrinfo dica{};
  dica.ai_family = AF_UNSPEC;
  dica.ai_socktype = SOCK_STREAM;
  addrinfo* lista = nullptr;
  if (const int r = ::getaddrinfo(host_.c_str(), servico_.c_str(), &dica, &lista); r != 0)
    throw EMvkETQ("ESocketError: Cannot resolve " + host_ + ":" + servico_ + " (Porta: " + nome_ +
                  "). " + ::gai_strerror(r));
  int ultimoErro = ECONNREFUSED;
  for (addrinfo* a = lista; a != nullptr; a = a->ai_next) {
    Fd fd(::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol));
    if (fd.get() < 0) {
      ultimoErro = errno;
      continue;
    }
    if (::connect(fd.get(), a->ai_addr, a->ai_addrlen) != 0) {
      if (errno != EINPROGRESS) {
        ultimoErro = errno;
        continue;
      }
      // The connection is in progress. The socket becoming writable within timeout_ means the
      // attempt has ended, and SO_ERROR tells whether it succeeded.
      pollfd p{fd.get(), POLLOUT, 0};
      const int r = ::poll(&p, 1, timeout_);
      if (r <= 0) {
        ultimoErro = r == 0 ? ETIMEDOUT : errno;
        continue;
      }
      int soErr = 0;
      socklen_t len = sizeof soErr;
      ::getsockopt(fd.get(), SOL_SOCKET, SO_ERROR, &soErr, &len);
      if (soErr != 0) {
        ultimoErro = soErr;
        continue;
      }
    }
    ::freeaddrinfo(lista);
    // The caller owns the returned descriptor. The address list is freed on both the success path
    // and the failure path.
    return fd.release();
  }
  ::freeaddrinfo(lista);
  throw EMvkETQ("ESocketError: Cannot connect to " + host_ + ":" + servico_ + " (Porta: " +
                nome_ + "). " + std::strerror(ultimoErro));
}

// Connects and closes at once, as a reachability check.
void PortaTcp::Abrir() { Fd fd(Conectar()); }

void PortaTcp::Escrever(const std::string& bytes) {
  Fd fd(Conectar());
  if (const int err = EscreverTudo(fd.get(), bytes, timeout_, true))
    ErroEscrever(nome_, std::strerror(err));
  // Close our side and wait for the printer's: a reset here means it dropped what we sent.
  ::shutdown(fd.get(), SHUT_WR);
  // A second, separate timeout_ bounds the wait for the printer to close; any bytes it sends
  // meanwhile are read and thrown away.
  const auto fim = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_);
  char lixo[256];
  while (true) {
    pollfd p{fd.get(), POLLIN, 0};
    const int r = ::poll(&p, 1, Restante(fim));
    if (r == 0) return;  // the printer keeps the line open; what we sent was taken
    // A poll error other than EINTR ends the wait without being reported.
    if (r < 0) {
      if (errno == EINTR) continue;
      return;
    }
    const ssize_t n = ::recv(fd.get(), lixo, sizeof lixo, 0);
    if (n == 0) return;
    // Only a receive error such as a connection reset is raised; EINTR and EAGAIN go back to poll.
    if (n < 0 && errno != EINTR && errno != EAGAIN)
      ErroEscrever(nome_, std::strerror(errno));
  }
}

// ---- CUPS ----

std::string PortaCups::Resolver() const {
  // An empty fila_ passes no name, which asks CUPS for the default destination. The name is copied
  // before the destination is freed.
  cups_dest_t* d = ::cupsGetNamedDest(CUPS_HTTP_DEFAULT, fila_.empty() ? nullptr : fila_.c_str(),
                                      nullptr);
  if (d == nullptr)
    throw EMvkETQ("ECupsError: " +
                  (fila_.empty() ? std::string("No default print queue")
                                 : "Print queue \"" + fila_ + "\" not found") +
                  " (Porta: " + nome_ + "). " + ::cupsLastErrorString());
  std::string nome = d->name;
  ::cupsFreeDests(1, d);
  return nome;
}

// Only confirms that the queue resolves.
void PortaCups::Abrir() { Resolver(); }

void PortaCups::Escrever(const std::string& bytes) {
  const std::string fila = Resolver();
  // A job id of 0 means cupsCreateJob failed.
  const int job = ::cupsCreateJob(CUPS_HTTP_DEFAULT, fila.c_str(), "Morvek Etiquetas", 0, nullptr);
  if (job == 0) ErroEscrever(nome_, ::cupsLastErrorString());
  // The data goes as raw format in a single document marked as the last one. On failure, the error
  // text is read before cupsCancelJob2 runs, since that call would replace it, and then the job is
  // cancelled.
  if (::cupsStartDocument(CUPS_HTTP_DEFAULT, fila.c_str(), job, "etiquetas", CUPS_FORMAT_RAW, 1) !=
      HTTP_STATUS_CONTINUE) {
    const std::string erro = ::cupsLastErrorString();
    ::cupsCancelJob2(CUPS_HTTP_DEFAULT, fila.c_str(), job, 0);
    ErroEscrever(nome_, erro);
  }
  if (::cupsWriteRequestData(CUPS_HTTP_DEFAULT, bytes.data(), bytes.size()) !=
      HTTP_STATUS_CONTINUE) {
    const std::string erro = ::cupsLastErrorString();
    ::cupsFinishDocument(CUPS_HTTP_DEFAULT, fila.c_str());
    ::cupsCancelJob2(CUPS_HTTP_DEFAULT, fila.c_str(), job, 0);
    ErroEscrever(nome_, erro);
  }
  // cupsFinishDocument ends the request, and any status other than IPP_STATUS_OK is raised.
  if (::cupsFinishDocument(CUPS_HTTP_DEFAULT, fila.c_str()) != IPP_STATUS_OK)
    ErroEscrever(nome_, ::cupsLastErrorString());
}

std::vector<std::string> FilasDeImpressao() {
  cups_dest_t* dests = nullptr;
  const int n = ::cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
  std::vector<std::string> nomes;
  // Entries with an instance are skipped, so each queue appears once under its plain name. When
  // there are no destinations, n is 0 and the list comes back empty.
  for (int i = 0; i < n; ++i)
    if (dests[i].instance == nullptr) nomes.emplace_back(dests[i].name);
  ::cupsFreeDests(n, dests);
  return nomes;
}

}  // namespace etq
