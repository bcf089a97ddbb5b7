#include "Portas.h"

#include <cups/cups.h>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <sys/file.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <thread>
#include <utility>

#include "CabecalhoFirebird.h"
#include "MensagensPorta.h"
#include "Prazo.h"

namespace etq {

namespace {

[[noreturn]] void ErroAbrir(const std::string& nome, const std::string& caminho, int err) {
  throw EMvkETQ(FalhaAbrirPorta(nome, caminho, err, NaoAbriu(nome, caminho, std::strerror(err))));
}

[[noreturn]] void ErroEscrever(const std::string& nome, const std::string& detalhe) {
  throw EMvkETQ(NaoEscreveu(nome, detalhe));
}

class Fd {
public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  Fd& operator=(Fd&& o) noexcept {
    if (this != &o) {
      if (fd_ >= 0) ::close(fd_);
      fd_ = o.release();
    }
    return *this;
  }
  Fd(Fd&& o) noexcept : fd_(o.release()) {}
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }

private:
  int fd_;
};

// A reset instead of an orderly close at the socket's close: the printer drops the row it holds.
void Reiniciar(int fd) {
  const linger agora{1, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &agora, sizeof agora);
}

// Bytes written to a TCP socket that the other end has not acknowledged yet, those still
// waiting to be sent included; -1 when the system cannot tell.
int NaoConfirmados(int fd) {
  int n = 0;
  return ::ioctl(fd, SIOCOUTQ, &n) == 0 ? n : -1;
}

// Writes all of `bytes` to a file descriptor, waiting at most `timeoutMs` for it to take more
// and checking `cancelamento` at least every 100 ms. Returns 0 or the errno of the failure
// (ETIMEDOUT, ECANCELED when cancelled); `escritos` tells how far it got.
int EscreverTudo(int fd, const std::string& bytes, int timeoutMs, bool socket,
                 const Cancelamento* cancelamento = nullptr, std::size_t* escritos = nullptr) {
  // A reader that went away must give an error here, not a SIGPIPE that ends the program.
  sigset_t pipe, antes;
  ::sigemptyset(&pipe);
  ::sigaddset(&pipe, SIGPIPE);
  ::pthread_sigmask(SIG_BLOCK, &pipe, &antes);
  auto fim = Daqui(timeoutMs);
  std::size_t feito = 0;
  int erro = 0;
  while (feito < bytes.size()) {
    if (cancelamento && cancelamento->Pedido()) {
      erro = ECANCELED;
      break;
    }
    const ssize_t n = socket ? ::send(fd, bytes.data() + feito, bytes.size() - feito, MSG_NOSIGNAL)
                             : ::write(fd, bytes.data() + feito, bytes.size() - feito);
    if (n > 0) {
      feito += static_cast<std::size_t>(n);
      fim = Daqui(timeoutMs);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
      erro = errno;
      break;
    }
    const int resta = Restante(fim);
    if (resta == 0) {
      erro = ETIMEDOUT;
      break;
    }
    pollfd p{fd, POLLOUT, 0};
    if (::poll(&p, 1, std::min(resta, kFatiaMs)) < 0 && errno != EINTR) {
      erro = errno;
      break;
    }
  }
  if (erro == EPIPE) {
    const timespec zero{};
    ::sigtimedwait(&pipe, nullptr, &zero);
  }
  ::pthread_sigmask(SIG_SETMASK, &antes, nullptr);
  if (escritos) *escritos = feito;
  return erro;
}

}  // namespace

void TravarPorta(int fd, const std::string& nome, int timeoutMs, const Cancelamento* cancelamento) {
  const auto fim = Daqui(timeoutMs);
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno != EWOULDBLOCK && errno != EINTR) return;  // a file system without locks
    if (cancelamento && cancelamento->Pedido()) throw Cancelado();
    const int resta = Restante(fim);
    if (resta == 0)
      throw EMvkETQ(PortaEmUso(nome, timeoutMs));
    std::this_thread::sleep_for(std::chrono::milliseconds(std::min(resta, 50)));
  }
}

// A file, a device or a serial line, held open by its descriptor.
struct PortaAberta {
  Fd fd;
};

void SoltarPorta::operator()(PortaAberta* aberta) const noexcept { delete aberta; }

// ---- files and devices written like files ----

namespace {

// Whether the regular file `st` (opened for writing as `caminho`) is a Firebird database, known
// by its first page whatever the connection file says: a server's alias, another shop's copy.
// Read through a second, read-only descriptor of the same file; a file that cannot be read so is
// left to the other checks.
bool BancoFirebird(const struct stat& st, const std::string& caminho) {
  Fd leitura(::open(caminho.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  struct stat lido {};
  if (leitura.get() < 0 || ::fstat(leitura.get(), &lido) != 0 || lido.st_dev != st.st_dev ||
      lido.st_ino != st.st_ino)
    return false;
  unsigned char pagina[kCabecalhoFirebird] = {};
  return ::pread(leitura.get(), pagina, sizeof pagina, 0) == static_cast<ssize_t>(sizeof pagina) &&
         CabecalhoFirebird(pagina);
}

void Recusar(const struct stat& st, const std::string& nome, const std::string& caminho,
             bool esvaziar, const std::vector<ArquivoProtegido>& protegidos) {
  // By identity, not by name: another name (a hard link, "dir/../file") of the same file counts.
  for (const auto& p : protegidos) {
    struct stat outro {};
    if (!p.caminho.empty() && ::stat(p.caminho.c_str(), &outro) == 0 &&
        outro.st_dev == st.st_dev && outro.st_ino == st.st_ino)
      throw EMvkETQ(ArquivoDoPrograma(nome, caminho, p.descricao));
  }
  if (BancoFirebird(st, caminho))
    throw EMvkETQ(BancoDeDados(nome, caminho));
  if (esvaziar && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
    throw EMvkETQ(SomenteLeitura(nome, caminho));
}

int AbrirSemSeguirLink(const std::string& nome, const std::string& caminho, bool esvaziar,
                       int tempoLimite, const Cancelamento* cancelamento) {
  // Opened first and judged on the descriptor, so nothing can be swapped in between. Never
  // through a link: one planted in a shared folder would have another user's file emptied.
  const int flags = O_WRONLY | O_APPEND | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW |
                    (esvaziar ? O_CREAT : 0);
  const auto fim = Daqui(tempoLimite);
  Fd fd(::open(caminho.c_str(), flags, 0666));
  // A FIFO refuses a writer while nobody reads it: wait for a reader, within the limit.
  while (fd.get() < 0 && errno == ENXIO && Restante(fim) > 0) {
    if (cancelamento && cancelamento->Pedido()) throw Cancelado();
    std::this_thread::sleep_for(std::chrono::milliseconds(std::min(Restante(fim), 50)));
    fd = Fd(::open(caminho.c_str(), flags, 0666));
  }
  if (fd.get() >= 0) return fd.release();
  if (errno == ENXIO) throw EMvkETQ(NinguemLe(nome, caminho));
  if (errno == ELOOP) throw EMvkETQ(LinkSimbolico(nome, caminho));
  ErroAbrir(nome, caminho, errno);
}

}  // namespace

void PortaArquivo::Abrir() {
  Fechar();
  Fd fd(AbrirSemSeguirLink(nome_, caminho_, esvaziar_, tempoLimite_, cancelamento_));
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) ErroAbrir(nome_, caminho_, errno);
  const bool arquivo = S_ISREG(st.st_mode);
  // A file takes the labels; a device or a FIFO is written; nothing else is a printer.
  if (!arquivo && !S_ISCHR(st.st_mode) && !S_ISFIFO(st.st_mode))
    throw EMvkETQ(NaoEhImpressora(nome_, caminho_, "um FIFO"));
  if (arquivo) Recusar(st, nome_, caminho_, esvaziar_, protegidos_);
  TravarPorta(fd.get(), nome_, tempoLimite_, cancelamento_);
  // Emptied through the descriptor: only ever the file that was opened and judged.
  if (esvaziar_ && arquivo && ::ftruncate(fd.get(), 0) != 0)
    throw EMvkETQ(NaoEsvaziou(nome_, caminho_, std::strerror(errno)));
  aberta_.reset(new PortaAberta{std::move(fd)});
}

void PortaArquivo::Escrever(const std::string& bytes) {
  if (!aberta_) Abrir();
  const int fd = aberta_->fd.get();
  struct stat st {};
  const bool arquivo = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  std::size_t escritos = 0;
  const int err = EscreverTudo(fd, bytes, tempoLimite_, false, cancelamento_, &escritos);
  if (err == 0) return;
  // A half row in a file would print as garbage at the head of the next job: take it back.
  if (arquivo && escritos > 0) [[maybe_unused]] const int r = ::ftruncate(fd, st.st_size);
  if (err == ECANCELED) throw Cancelado();
  ErroEscrever(nome_, err == ETIMEDOUT ? PortaNaoRecebeu(tempoLimite_) : std::strerror(err));
}

// ---- serial lines ----

void PortaSerial::Abrir() {
  Fechar();
  Fd fd(::open(caminho_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
  if (fd.get() < 0) ErroAbrir(nome_, caminho_, errno);
  termios t{};
  if (::tcgetattr(fd.get(), &t) != 0)
    throw EMvkETQ(NaoESerial(nome_, caminho_, std::strerror(errno)));
  ::cfmakeraw(&t);
  ::cfsetispeed(&t, B9600);
  ::cfsetospeed(&t, B9600);
  t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS);
  t.c_cflag |= CS8 | CLOCAL | CREAD;
  t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
  if (::tcsetattr(fd.get(), TCSANOW, &t) != 0)
    throw EMvkETQ(NaoESerial(nome_, caminho_, std::strerror(errno)));
  TravarPorta(fd.get(), nome_, tempoLimite_, cancelamento_);
  aberta_.reset(new PortaAberta{std::move(fd)});
}

void PortaSerial::Escrever(const std::string& bytes) {
  if (!aberta_) Abrir();
  const int fd = aberta_->fd.get();
  if (const int err = EscreverTudo(fd, bytes, timeout_, false, cancelamento_)) {
    // What the line has not sent yet is dropped, so the printer never gets the rest of the row.
    ::tcflush(fd, TCOFLUSH);
    if (err == ECANCELED) throw Cancelado();
    ErroEscrever(nome_, err == ETIMEDOUT ? LinhaNaoRecebeu() : std::strerror(err));
  }
  ::tcdrain(fd);
}

// ---- raw TCP ----

namespace {

int Conectar(const std::string& nome, const std::string& host, const std::string& servico,
             int timeout, const Cancelamento* cancelamento) {
  addrinfo dica{};
  dica.ai_family = AF_UNSPEC;
  dica.ai_socktype = SOCK_STREAM;
  addrinfo* lista = nullptr;
  if (const int r = ::getaddrinfo(host.c_str(), servico.c_str(), &dica, &lista); r != 0)
    throw EMvkETQ(FalhaImpressoraDeRede(nome, host, servico, r == EAI_SERVICE ? -1 : 0,
                                        NaoResolveu(nome, host, servico, ::gai_strerror(r))));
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
      const auto fim = Daqui(timeout);
      int r = 0;
      while (r == 0 && Restante(fim) > 0) {
        if (cancelamento && cancelamento->Pedido()) {
          ::freeaddrinfo(lista);
          throw Cancelado();
        }
        pollfd p{fd.get(), POLLOUT, 0};
        r = ::poll(&p, 1, std::min(Restante(fim), kFatiaMs));
        if (r < 0 && errno == EINTR) r = 0;
      }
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
    return fd.release();
  }
  ::freeaddrinfo(lista);
  // A host that is down is one that does not answer (a name Windows does not have).
  throw EMvkETQ(FalhaImpressoraDeRede(nome, host, servico,
                                      ultimoErro == EHOSTDOWN ? EHOSTUNREACH : ultimoErro,
                                      NaoConectou(nome, host, servico, std::strerror(ultimoErro))));
}

}  // namespace

void PortaTcp::Abrir() { Fd fd(Conectar(nome_, host_, servico_, timeout_, cancelamento_)); }

namespace {

// The pending error of a socket (a reset from the printer, say), 0 when there is none.
int ErroDoSocket(int fd) {
  int erro = 0;
  socklen_t len = sizeof erro;
  return ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &erro, &len) == 0 ? erro : errno;
}

// Reads and drops what the printer said back, without waiting. Returns the errno of a failure
// (a reset), or 0; `fechou` tells whether the printer closed its side.
int Descartar(int fd, bool& fechou) {
  char lixo[512];
  while (true) {
    const ssize_t n = ::recv(fd, lixo, sizeof lixo, MSG_DONTWAIT);
    if (n > 0) continue;
    if (n == 0) {
      fechou = true;
      return 0;
    }
    if (errno == EINTR) continue;
    return errno == EAGAIN || errno == EWOULDBLOCK ? 0 : errno;
  }
}

}  // namespace

// A row counts once the printer has acknowledged every byte of it: then it is in the printer's
// memory, whether or not the printer ever closes the line (many raw printers keep it until the
// client closes). A row not taken within the time-out, the printer making no progress, is
// abandoned with a reset, so a printer that wakes later never prints it, and it does not count.
// The printer closing its side says nothing about what it took; a reset says it dropped the rest.
void PortaTcp::Escrever(const std::string& bytes) {
  Fd fd(Conectar(nome_, host_, servico_, timeout_, cancelamento_));
  const auto falhar = [&](const std::string& detalhe) {
    Reiniciar(fd.get());
    ErroEscrever(nome_, detalhe);
  };
  const auto tempoEsgotado = [&] { falhar(ImpressoraNaoRecebeu(timeout_)); };
  if (const int err = EscreverTudo(fd.get(), bytes, timeout_, true, cancelamento_)) {
    if (err == ECANCELED) {
      Reiniciar(fd.get());
      throw Cancelado();
    }
    if (err == ETIMEDOUT) tempoEsgotado();
    falhar(std::strerror(err));
  }
  auto fim = Daqui(timeout_);
  int pendentes = NaoConfirmados(fd.get());
  if (pendentes < 0) falhar(std::strerror(errno));
  bool fechou = false;
  while (pendentes > 0) {
    if (cancelamento_ && cancelamento_->Pedido()) {
      Reiniciar(fd.get());
      throw Cancelado();
    }
    // Woken by what the printer says back or by its reset; otherwise the count is looked at again.
    pollfd p{fd.get(), static_cast<short>(fechou ? 0 : POLLIN), 0};
    if (::poll(&p, 1, std::min(std::max(Restante(fim), 1), kFatiaMs)) < 0 && errno != EINTR)
      falhar(std::strerror(errno));
    if (p.revents & (POLLERR | POLLHUP)) {
      const int err = ErroDoSocket(fd.get());
      falhar(std::strerror(err != 0 ? err : EPIPE));
    }
    if (const int err = Descartar(fd.get(), fechou)) falhar(std::strerror(err));
    const int agora = NaoConfirmados(fd.get());
    if (agora < 0) falhar(std::strerror(errno));
    // A slow printer that still takes bytes is given the whole limit again.
    if (agora < pendentes) {
      pendentes = agora;
      fim = Daqui(timeout_);
    } else if (Restante(fim) == 0) {
      tempoEsgotado();
    }
  }
  // Taken. Our side closes in order, and the printer's close, or a reset that says it threw the
  // row away after all, is waited for a moment.
  ::shutdown(fd.get(), SHUT_WR);
  const auto ate = Daqui(kEsperaFechamentoMs);
  while (!fechou) {
    pollfd p{fd.get(), POLLIN, 0};
    const int r = ::poll(&p, 1, Restante(ate));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    if (const int err = Descartar(fd.get(), fechou)) falhar(std::strerror(err));
  }
}

// ---- CUPS ----

namespace {

// A connection of our own to the print server, so every wait on it has a bound and sees the
// cancel: the library asks ContinuarEsperando every 100 ms a reply is late.
class ConexaoCups {
public:
  ConexaoCups(int tempoLimiteMs, const Cancelamento* cancelamento)
      : tempo_(tempoLimiteMs), cancelamento_(cancelamento) {
    Prazo();
    http_ = ::httpConnect2(::cupsServer(), ::ippPort(), nullptr, AF_UNSPEC, ::cupsEncryption(), 1,
                           tempoLimiteMs, nullptr);
    if (http_ != nullptr) ::httpSetTimeout(http_, kFatiaMs / 1000.0, ContinuarEsperando, this);
  }
  ~ConexaoCups() {
    if (http_ != nullptr) ::httpClose(http_);
  }
  ConexaoCups(const ConexaoCups&) = delete;
  ConexaoCups& operator=(const ConexaoCups&) = delete;

  http_t* get() const { return http_; }
  // Each step of a job gets the whole limit again: the limit is for a server that stalls.
  void Prazo() { fim_ = Daqui(tempo_); }
  bool Cancelada() const { return cancelamento_ && cancelamento_->Pedido(); }
  bool Esgotada() const { return esgotada_; }

private:
  static int ContinuarEsperando(http_t*, void* dados) {
    auto* c = static_cast<ConexaoCups*>(dados);
    if (c->Cancelada()) return 0;
    c->esgotada_ = Relogio::now() >= c->fim_;
    return c->esgotada_ ? 0 : 1;
  }

  http_t* http_ = nullptr;
  int tempo_;
  const Cancelamento* cancelamento_;
  Relogio::time_point fim_;
  bool esgotada_ = false;
};

// Why a CUPS step failed, in the clerk's words when the server is the cause.
std::string Falha(const ConexaoCups& c, int tempoLimite) {
  if (c.Cancelada()) throw Cancelado();
  if (c.get() == nullptr || c.Esgotada())
    return ServidorNaoRespondeu(::cupsServer(), tempoLimite);
  return ::cupsLastErrorString();
}

// One IPP request on our own connection: the library's lookups fall back on connections of their
// own, with waits of their own.
std::string Resolver(ConexaoCups& c, const std::string& porta, const std::string& fila,
                     int tempoLimite) {
  c.Prazo();
  std::string achada;
  if (c.get() != nullptr) {
    ipp_t* pedido;
    if (fila.empty()) {
      pedido = ::ippNewRequest(IPP_OP_CUPS_GET_DEFAULT);
    } else {
      pedido = ::ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
      char uri[HTTP_MAX_URI];
      ::httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0,
                         "/printers/%s", fila.c_str());
      ::ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    }
    ::ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                   "printer-name");
    if (ipp_t* resposta = ::cupsDoRequest(c.get(), pedido, "/")) {
      if (::ippGetStatusCode(resposta) <= IPP_STATUS_OK_CONFLICTING)
        if (ipp_attribute_t* a = ::ippFindAttribute(resposta, "printer-name", IPP_TAG_NAME))
          achada = ::ippGetString(a, 0, nullptr);
      ::ippDelete(resposta);
    }
  }
  if (!achada.empty()) return achada;
  if (c.get() == nullptr || c.Esgotada() || c.Cancelada())
    throw EMvkETQ("ECupsError: " + Falha(c, tempoLimite) + " (Porta: " + porta + ")");
  throw EMvkETQ(FalhaFilaDesconhecida(
      porta, fila,
      "ECupsError: " +
          (fila.empty() ? std::string("No default print queue")
                        : "Print queue \"" + fila + "\" not found") +
          " (Porta: " + porta + "). " + ::cupsLastErrorString()));
}

}  // namespace

void PortaFila::Abrir() {
  ConexaoCups c(tempoLimite_, cancelamento_);
  Resolver(c, nome_, fila_, tempoLimite_);
}

void PortaFila::Escrever(const std::string& bytes) {
  ConexaoCups c(tempoLimite_, cancelamento_);
  const std::string fila = Resolver(c, nome_, fila_, tempoLimite_);
  c.Prazo();
  const int job = ::cupsCreateJob(c.get(), fila.c_str(), "Morvek Etiquetas", 0, nullptr);
  if (job == 0) ErroEscrever(nome_, Falha(c, tempoLimite_));
  // Whatever stops the job from here, the server drops it: a half row never prints.
  const auto desistir = [&] {
    const std::string erro = Falha(c, tempoLimite_);
    ConexaoCups outra(tempoLimite_, nullptr);
    if (outra.get() != nullptr) ::cupsCancelJob2(outra.get(), fila.c_str(), job, 0);
    ErroEscrever(nome_, erro);
  };
  c.Prazo();
  if (::cupsStartDocument(c.get(), fila.c_str(), job, "etiquetas", CUPS_FORMAT_RAW, 1) !=
      HTTP_STATUS_CONTINUE)
    desistir();
  // In pieces, so a cancel is also seen between them.
  constexpr std::size_t kPedaco = 64 * 1024;
  for (std::size_t feito = 0; feito < bytes.size(); feito += kPedaco) {
    c.Prazo();
    if (c.Cancelada() || ::cupsWriteRequestData(c.get(), bytes.data() + feito,
                                                std::min(kPedaco, bytes.size() - feito)) !=
                             HTTP_STATUS_CONTINUE)
      desistir();
  }
  c.Prazo();
  if (::cupsFinishDocument(c.get(), fila.c_str()) != IPP_STATUS_OK) desistir();
}

std::vector<std::string> FilasDeImpressao() {
  std::vector<std::string> nomes;
  ConexaoCups c(3000, nullptr);
  if (c.get() == nullptr) return nomes;
  ipp_t* pedido = ::ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
  ::ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                 "printer-name");
  ipp_t* resposta = ::cupsDoRequest(c.get(), pedido, "/");
  if (resposta == nullptr) return nomes;
  for (ipp_attribute_t* a = ::ippFirstAttribute(resposta); a != nullptr;
       a = ::ippNextAttribute(resposta))
    if (::ippGetName(a) != nullptr && std::strcmp(::ippGetName(a), "printer-name") == 0)
      nomes.emplace_back(::ippGetString(a, 0, nullptr));
  ::ippDelete(resposta);
  return nomes;
}

// ---- port names ----

std::string CaminhoDoDispositivo(TMvkDeviceType tipo, int numero, std::string* /*motivo*/) {
  switch (tipo) {
    case TMvkDeviceType::dtParallel: return "/dev/lp" + std::to_string(numero);
    case TMvkDeviceType::dtSerial: return "/dev/ttyS" + std::to_string(numero);
    case TMvkDeviceType::dtUSB: return "/dev/usb/lp" + std::to_string(numero);
    default: return {};
  }
}

}  // namespace etq
