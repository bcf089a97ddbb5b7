#include "Portas.h"

// winsock2.h before windows.h, which would otherwise bring the old winsock.h.
#include <winsock2.h>
#include <ws2tcpip.h>
#include <mstcpip.h>
#include <windows.h>
#include <winspool.h>
#include <io.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <thread>
#include <utility>

#include "CabecalhoFirebird.h"
#include "MensagensPorta.h"
#include "Prazo.h"
#include "platform/TextoWindows.h"

namespace etq {

namespace {

bool Cancelou(const Cancelamento* c) { return c != nullptr && c->Pedido(); }

using platform::Largo;

// The system's own words for a failure, on one line.
std::string TextoDoSistema(DWORD erro) {
  std::string s = platform::TextoDoSistema(erro);
  return s.empty() ? "Erro " + std::to_string(erro) : s;
}

// The cause of a failure as the clerk's messages name causes; -1 for one they have no words for.
int Causa(DWORD erro) {
  switch (erro) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_UNIT:
    case ERROR_NOT_READY:
      return ENOENT;
    case ERROR_ACCESS_DENIED: return EACCES;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_BUSY:
      return EBUSY;
    case WSAECONNREFUSED: return ECONNREFUSED;
    case WSAETIMEDOUT: return ETIMEDOUT;
    case WSAEHOSTUNREACH:
    case WSAEHOSTDOWN:
      return EHOSTUNREACH;
    case WSAENETUNREACH:
    case WSAENETDOWN:
      return ENETUNREACH;
    default: return -1;
  }
}

bool EhDispositivo(const std::string& caminho) { return caminho.rfind("\\\\.\\", 0) == 0; }

[[noreturn]] void ErroAbrir(const std::string& nome, const std::string& caminho, DWORD erro,
                            int causa) {
  throw EMvkETQ(FalhaAbrirPorta(nome, caminho, causa, NaoAbriu(nome, caminho, TextoDoSistema(erro))));
}

[[noreturn]] void ErroAbrir(const std::string& nome, const std::string& caminho, DWORD erro) {
  ErroAbrir(nome, caminho, erro, Causa(erro));
}

[[noreturn]] void ErroEscrever(const std::string& nome, const std::string& detalhe) {
  throw EMvkETQ(NaoEscreveu(nome, detalhe));
}

class Alca {
public:
  explicit Alca(HANDLE h = INVALID_HANDLE_VALUE) : h_(h) {}
  ~Alca() { Soltar(); }
  Alca(const Alca&) = delete;
  Alca& operator=(const Alca&) = delete;
  Alca(Alca&& o) noexcept : h_(std::exchange(o.h_, INVALID_HANDLE_VALUE)) {}
  Alca& operator=(Alca&& o) noexcept {
    if (this != &o) {
      Soltar();
      h_ = std::exchange(o.h_, INVALID_HANDLE_VALUE);
    }
    return *this;
  }
  HANDLE get() const { return h_; }
  bool valida() const { return h_ != INVALID_HANDLE_VALUE && h_ != nullptr; }

private:
  void Soltar() {
    if (valida()) ::CloseHandle(h_);
  }
  HANDLE h_;
};

// One overlapped operation on `h`, waited for at most until `fim` in slices that look at the
// cancel request. An operation given up is cancelled and its end awaited, so the buffer and the
// OVERLAPPED are free when this returns. Returns 0, the Win32 error, ERROR_TIMEOUT or
// ERROR_CANCELLED; `feitos` tells what the operation moved.
template <typename Operacao>
DWORD Esperar(HANDLE h, Operacao iniciar, Relogio::time_point fim, const Cancelamento* cancelamento,
              DWORD& feitos) {
  Alca evento(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
  if (!evento.valida()) return ::GetLastError();
  OVERLAPPED ov{};
  ov.hEvent = evento.get();
  feitos = 0;
  if (!iniciar(ov)) {
    const DWORD e = ::GetLastError();
    if (e != ERROR_IO_PENDING) return e;
    DWORD desistiu = 0;
    while (::WaitForSingleObject(evento.get(), static_cast<DWORD>(std::min(Restante(fim), kFatiaMs))) !=
           WAIT_OBJECT_0) {
      if (Cancelou(cancelamento) || Restante(fim) == 0) {
        desistiu = Cancelou(cancelamento) ? ERROR_CANCELLED : ERROR_TIMEOUT;
        ::CancelIoEx(h, &ov);
        break;
      }
    }
    const bool ok = ::GetOverlappedResult(h, &ov, &feitos, TRUE);
    if (desistiu != 0) return desistiu;
    if (!ok) return ::GetLastError();
    return 0;
  }
  return ::GetOverlappedResult(h, &ov, &feitos, TRUE) ? 0 : ::GetLastError();
}

// Writes all of `bytes` to a handle opened for overlapped writes, a piece at a time so that a
// slow line shows progress: the wait is for the port to take more, at most `timeoutMs` each
// time. A file is written at `*posicao` (its end); a device where it stands. Returns 0 or the
// Win32 error (ERROR_TIMEOUT, ERROR_CANCELLED); `escritos` tells how far it got.
DWORD EscreverTudo(HANDLE h, const std::string& bytes, int timeoutMs,
                   const Cancelamento* cancelamento, std::size_t* escritos,
                   const std::uint64_t* posicao) {
  constexpr std::size_t kPedaco = 512;  // about half a second of a 9600 baud line
  auto fim = Daqui(timeoutMs);
  std::size_t feito = 0;
  DWORD erro = 0;
  while (feito < bytes.size()) {
    if (Cancelou(cancelamento)) {
      erro = ERROR_CANCELLED;
      break;
    }
    const DWORD pedir = static_cast<DWORD>(std::min(kPedaco, bytes.size() - feito));
    DWORD n = 0;
    erro = Esperar(
        h,
        [&](OVERLAPPED& ov) {
          if (posicao != nullptr) {
            const std::uint64_t p = *posicao + feito;
            ov.Offset = static_cast<DWORD>(p);
            ov.OffsetHigh = static_cast<DWORD>(p >> 32);
          }
          return ::WriteFile(h, bytes.data() + feito, pedir, nullptr, &ov) != 0;
        },
        fim, cancelamento, n);
    feito += n;
    if (erro != 0) break;
    if (n > 0) {
      fim = Daqui(timeoutMs);
    } else if (Restante(fim) == 0) {
      erro = ERROR_TIMEOUT;
      break;
    } else {
      // A serial line whose own time-out ran out before it took anything: ask again.
      ::Sleep(static_cast<DWORD>(std::min(Restante(fim), 50)));
    }
  }
  if (escritos) *escritos = feito;
  return erro;
}

// The exclusive lock of a whole file, waiting at most `timeoutMs` for another job to release it.
void Travar(HANDLE h, const std::string& nome, int timeoutMs, const Cancelamento* cancelamento) {
  const auto fim = Daqui(timeoutMs);
  while (true) {
    DWORD nada = 0;
    const DWORD erro = Esperar(
        h,
        [&](OVERLAPPED& ov) {
          return ::LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD,
                              MAXDWORD, &ov) != 0;
        },
        Daqui(kFatiaMs), nullptr, nada);
    if (erro == 0) return;
    // Devices and file systems without locks have nothing to wait for.
    if (erro != ERROR_LOCK_VIOLATION && erro != ERROR_TIMEOUT) return;
    if (Cancelou(cancelamento)) throw Cancelado();
    const int resta = Restante(fim);
    if (resta == 0)
      throw EMvkETQ(PortaEmUso(nome, timeoutMs));
    ::Sleep(static_cast<DWORD>(std::min(resta, 50)));
  }
}

// The identity of an open file: its volume and its index on that volume.
bool MesmoArquivo(const BY_HANDLE_FILE_INFORMATION& a, const BY_HANDLE_FILE_INFORMATION& b) {
  return a.dwVolumeSerialNumber == b.dwVolumeSerialNumber &&
         a.nFileIndexHigh == b.nFileIndexHigh && a.nFileIndexLow == b.nFileIndexLow;
}

bool Identidade(const std::string& caminho, BY_HANDLE_FILE_INFORMATION& info) {
  // No rights asked: only the identity is read, whatever locks the program holds on it.
  Alca h(::CreateFileW(Largo(caminho).c_str(), 0,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  return h.valida() && ::GetFileInformationByHandle(h.get(), &info);
}

// Whether the open file `h` is a Firebird database, known by its first page whatever the
// connection file says (a server's alias, another shop's copy). Read through a second handle
// that ReOpenFile makes of the very file `h` holds, never of a name looked up again; a file that
// cannot be read so is left to the other checks.
bool BancoFirebird(HANDLE h) {
  Alca leitura(
      ::ReOpenFile(h, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, 0));
  if (!leitura.valida()) return false;
  unsigned char pagina[kCabecalhoFirebird] = {};
  DWORD lidos = 0;
  return ::ReadFile(leitura.get(), pagina, sizeof pagina, &lidos, nullptr) &&
         lidos == sizeof pagina && CabecalhoFirebird(pagina);
}

bool Truncar(HANDLE h, std::uint64_t tamanho) {
  LARGE_INTEGER p{};
  p.QuadPart = static_cast<LONGLONG>(tamanho);
  return ::SetFilePointerEx(h, p, nullptr, FILE_BEGIN) && ::SetEndOfFile(h);
}

}  // namespace

void TravarPorta(int fd, const std::string& nome, int timeoutMs, const Cancelamento* cancelamento) {
  const auto h = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
  if (h != INVALID_HANDLE_VALUE) Travar(h, nome, timeoutMs, cancelamento);
}

// A file, a device or a serial line, held open by its handle; `arquivo` for a file on a disk.
struct PortaAberta {
  Alca h;
  bool arquivo = false;
};

void SoltarPorta::operator()(PortaAberta* aberta) const noexcept { delete aberta; }

// ---- files and devices written like files ----

void PortaArquivo::Abrir() {
  Fechar();
  // Opened first and judged on the handle. A reparse point (a link) is opened as itself, never
  // followed: one planted in a shared folder would have another user's file emptied.
  const bool dispositivo = EhDispositivo(caminho_);
  Alca h(::CreateFileW(Largo(caminho_).c_str(), GENERIC_WRITE | FILE_READ_ATTRIBUTES,
                       FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                       esvaziar_ ? OPEN_ALWAYS : OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OVERLAPPED |
                           (dispositivo ? 0 : FILE_FLAG_OPEN_REPARSE_POINT),
                       nullptr));
  if (!h.valida()) {
    const DWORD erro = ::GetLastError();
    if (erro == ERROR_ACCESS_DENIED && !dispositivo) {
      const DWORD a = ::GetFileAttributesW(Largo(caminho_).c_str());
      // A folder cannot be opened as a file and the system says "access denied" of it.
      if (a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) != 0)
        throw EMvkETQ("Porta " + nome_ + ": \"" + caminho_ + "\" é uma pasta e não pode receber etiquetas");
      if (a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_READONLY) != 0 &&
          (a & FILE_ATTRIBUTE_DIRECTORY) == 0)
        throw EMvkETQ(SomenteLeitura(nome_, caminho_));
    }
    ErroAbrir(nome_, caminho_, erro);
  }
  const DWORD tipo = ::GetFileType(h.get());
  const bool arquivo = tipo == FILE_TYPE_DISK;
  // A file takes the labels; a device or a pipe is written; nothing else is a printer.
  if (!arquivo && tipo != FILE_TYPE_CHAR && tipo != FILE_TYPE_PIPE)
    throw EMvkETQ(NaoEhImpressora(nome_, caminho_, "um pipe"));
  if (arquivo) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(h.get(), &info)) ErroAbrir(nome_, caminho_, ::GetLastError());
    if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
      throw EMvkETQ(LinkSimbolico(nome_, caminho_));
    // Judged on the handle: an administrator may open a read-only file for writing.
    if (esvaziar_ && (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY))
      throw EMvkETQ(SomenteLeitura(nome_, caminho_));
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
      throw EMvkETQ(EhPasta(nome_, caminho_));
    // By identity, not by name: another name of the same file counts.
    for (const auto& p : protegidos_) {
      BY_HANDLE_FILE_INFORMATION outro{};
      if (!p.caminho.empty() && Identidade(p.caminho, outro) && MesmoArquivo(info, outro))
        throw EMvkETQ(ArquivoDoPrograma(nome_, caminho_, p.descricao));
    }
    if (BancoFirebird(h.get()))
      throw EMvkETQ(BancoDeDados(nome_, caminho_));
  }
  // A device that cannot be locked has nothing to wait for.
  Travar(h.get(), nome_, tempoLimite_, cancelamento_);
  // Emptied through the handle: only ever the file that was opened and judged.
  if (esvaziar_ && arquivo && !Truncar(h.get(), 0))
    throw EMvkETQ(NaoEsvaziou(nome_, caminho_, TextoDoSistema(::GetLastError())));
  aberta_.reset(new PortaAberta{std::move(h), arquivo});
}

void PortaArquivo::Escrever(const std::string& bytes) {
  if (!aberta_) Abrir();
  const HANDLE h = aberta_->h.get();
  const bool arquivo = aberta_->arquivo;
  // A file is written at its end, which only this job moves while it holds the lock.
  LARGE_INTEGER tamanho{};
  if (arquivo && !::GetFileSizeEx(h, &tamanho)) ErroEscrever(nome_, TextoDoSistema(::GetLastError()));
  const std::uint64_t fim = arquivo ? static_cast<std::uint64_t>(tamanho.QuadPart) : 0;
  std::size_t escritos = 0;
  const DWORD erro =
      EscreverTudo(h, bytes, tempoLimite_, cancelamento_, &escritos, arquivo ? &fim : nullptr);
  if (erro == 0) return;
  // A half row in a file would print as garbage at the head of the next job: take it back.
  if (arquivo && escritos > 0) Truncar(h, fim);
  if (erro == ERROR_CANCELLED) throw Cancelado();
  ErroEscrever(nome_, erro == ERROR_TIMEOUT ? PortaNaoRecebeu(tempoLimite_) : TextoDoSistema(erro));
}

// ---- serial lines ----

void PortaSerial::Abrir() {
  Fechar();
  // Windows gives a serial port to one program at a time and refuses the others (as "access
  // denied"): another job of ours holding it is waited for, within the limit.
  const auto fim = Daqui(tempoLimite_);
  Alca h;
  while (true) {
    h = Alca(::CreateFileW(Largo(caminho_).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                           OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr));
    if (h.valida()) break;
    const DWORD erro = ::GetLastError();
    if (erro != ERROR_ACCESS_DENIED && erro != ERROR_SHARING_VIOLATION)
      ErroAbrir(nome_, caminho_, erro);
    if (Cancelou(cancelamento_)) throw Cancelado();
    if (Restante(fim) == 0) ErroAbrir(nome_, caminho_, erro, EBUSY);
    ::Sleep(static_cast<DWORD>(std::min(Restante(fim), 50)));
  }
  const auto naoESerial = [&] {
    throw EMvkETQ(NaoESerial(nome_, caminho_, TextoDoSistema(::GetLastError())));
  };
  DCB dcb{};
  dcb.DCBlength = sizeof dcb;
  if (!::GetCommState(h.get(), &dcb)) naoESerial();
  // 9600 8N1, raw: no flow control of either kind, no character replaced or dropped.
  dcb.BaudRate = CBR_9600;
  dcb.ByteSize = 8;
  dcb.Parity = NOPARITY;
  dcb.StopBits = ONESTOPBIT;
  dcb.fBinary = TRUE;
  dcb.fParity = FALSE;
  dcb.fOutxCtsFlow = FALSE;
  dcb.fOutxDsrFlow = FALSE;
  dcb.fDtrControl = DTR_CONTROL_ENABLE;
  dcb.fDsrSensitivity = FALSE;
  dcb.fOutX = FALSE;
  dcb.fInX = FALSE;
  dcb.fErrorChar = FALSE;
  dcb.fNull = FALSE;
  dcb.fRtsControl = RTS_CONTROL_ENABLE;
  dcb.fAbortOnError = FALSE;
  if (!::SetCommState(h.get(), &dcb)) naoESerial();
  // A write the line does not take returns within the limit; reads are never waited for.
  COMMTIMEOUTS t{};
  t.ReadIntervalTimeout = MAXDWORD;
  t.WriteTotalTimeoutConstant = static_cast<DWORD>(timeout_);
  if (!::SetCommTimeouts(h.get(), &t)) naoESerial();
  aberta_.reset(new PortaAberta{std::move(h)});
}

void PortaSerial::Escrever(const std::string& bytes) {
  if (!aberta_) Abrir();
  const HANDLE h = aberta_->h.get();
  if (const DWORD erro = EscreverTudo(h, bytes, timeout_, cancelamento_, nullptr, nullptr)) {
    // What the line has not sent yet is dropped, so the printer never gets the rest of the row.
    ::PurgeComm(h, PURGE_TXABORT | PURGE_TXCLEAR);
    if (erro == ERROR_CANCELLED) throw Cancelado();
    ErroEscrever(nome_, erro == ERROR_TIMEOUT ? LinhaNaoRecebeu() : TextoDoSistema(erro));
  }
  // The row counts once the line has sent it, as long as the line keeps sending.
  DWORD antes = MAXDWORD;
  auto fim = Daqui(timeout_);
  while (!Cancelou(cancelamento_) && Restante(fim) > 0) {
    DWORD erros = 0;
    COMSTAT estado{};
    if (!::ClearCommError(h, &erros, &estado) || estado.cbOutQue == 0) return;
    if (estado.cbOutQue < antes) fim = Daqui(timeout_);
    antes = estado.cbOutQue;
    ::Sleep(static_cast<DWORD>(std::min(Restante(fim), 20)));
  }
}

// ---- raw TCP ----

namespace {

// Winsock is started once and left to the process's end.
void IniciarWinsock() {
  static std::once_flag uma;
  std::call_once(uma, [] {
    WSADATA dados{};
    ::WSAStartup(MAKEWORD(2, 2), &dados);
  });
}

class Soquete {
public:
  explicit Soquete(SOCKET s = INVALID_SOCKET) : s_(s) {}
  ~Soquete() {
    if (s_ != INVALID_SOCKET) ::closesocket(s_);
  }
  Soquete(const Soquete&) = delete;
  Soquete& operator=(const Soquete&) = delete;
  Soquete(Soquete&& o) noexcept : s_(std::exchange(o.s_, INVALID_SOCKET)) {}
  SOCKET get() const { return s_; }
  SOCKET release() { return std::exchange(s_, INVALID_SOCKET); }

private:
  SOCKET s_;
};

// Waits at most `ms` for `s` to be ready to write (`escrita`) or to read; a failed connect shows
// as an exception. Returns > 0 when ready, 0 when not, SOCKET_ERROR on failure.
int Pronto(SOCKET s, bool escrita, int ms) {
  fd_set pronto, falha;
  FD_ZERO(&pronto);
  FD_ZERO(&falha);
  FD_SET(s, &pronto);
  FD_SET(s, &falha);
  timeval t{ms / 1000, (ms % 1000) * 1000};
  const int r = ::select(0, escrita ? nullptr : &pronto, escrita ? &pronto : nullptr, &falha, &t);
  if (r > 0 && FD_ISSET(s, &falha) && !FD_ISSET(s, &pronto)) return 1;  // SO_ERROR tells
  return r;
}

// A reset instead of an orderly close at the socket's close: the printer drops the row it holds.
void Reiniciar(SOCKET s) {
  const linger agora{1, 0};
  ::setsockopt(s, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&agora), sizeof agora);
}

// What the printer acknowledged of the `enviados` bytes written to a new connection, where the
// system tells (Windows 10 1703 and later): `tudo` once every byte was sent and none is still
// unacknowledged.
struct Confirmacao {
  bool sabe = false;
  std::uint64_t confirmados = 0;
  bool tudo = false;
};

Confirmacao Confirmar(SOCKET s, std::uint64_t enviados) {
  DWORD versao = 0;
  TCP_INFO_v0 info{};
  DWORD tamanho = 0;
  if (::WSAIoctl(s, SIO_TCP_INFO, &versao, sizeof versao, &info, sizeof info, &tamanho, nullptr,
                 nullptr) != 0)
    return {};
  return {true, info.BytesOut - info.BytesInFlight, info.BytesInFlight == 0 && info.BytesOut >= enviados};
}

SOCKET Conectar(const std::string& nome, const std::string& host, const std::string& servico,
                int timeout, const Cancelamento* cancelamento) {
  IniciarWinsock();
  ADDRINFOW dica{};
  dica.ai_family = AF_UNSPEC;
  dica.ai_socktype = SOCK_STREAM;
  ADDRINFOW* lista = nullptr;
  if (const int r = ::GetAddrInfoW(Largo(host).c_str(), Largo(servico).c_str(), &dica, &lista);
      r != 0)
    throw EMvkETQ(FalhaImpressoraDeRede(nome, host, servico, r == WSATYPE_NOT_FOUND ? -1 : 0,
                                        NaoResolveu(nome, host, servico,
                                                    TextoDoSistema(static_cast<DWORD>(r)))));
  const auto soltar = [&] { ::FreeAddrInfoW(lista); };
  DWORD ultimoErro = WSAECONNREFUSED;
  for (ADDRINFOW* a = lista; a != nullptr; a = a->ai_next) {
    Soquete s(::WSASocketW(a->ai_family, a->ai_socktype, a->ai_protocol, nullptr, 0,
                           WSA_FLAG_OVERLAPPED | WSA_FLAG_NO_HANDLE_INHERIT));
    u_long naoBloqueia = 1;
    if (s.get() == INVALID_SOCKET || ::ioctlsocket(s.get(), FIONBIO, &naoBloqueia) != 0) {
      ultimoErro = static_cast<DWORD>(::WSAGetLastError());
      continue;
    }
    if (::connect(s.get(), a->ai_addr, static_cast<int>(a->ai_addrlen)) != 0) {
      if (::WSAGetLastError() != WSAEWOULDBLOCK) {
        ultimoErro = static_cast<DWORD>(::WSAGetLastError());
        continue;
      }
      const auto fim = Daqui(timeout);
      int r = 0;
      while (r == 0 && Restante(fim) > 0) {
        if (Cancelou(cancelamento)) {
          soltar();
          throw Cancelado();
        }
        r = Pronto(s.get(), true, std::min(Restante(fim), kFatiaMs));
      }
      if (r <= 0) {
        ultimoErro = r == 0 ? WSAETIMEDOUT : static_cast<DWORD>(::WSAGetLastError());
        continue;
      }
      int soErr = 0;
      int len = sizeof soErr;
      ::getsockopt(s.get(), SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&soErr), &len);
      if (soErr != 0) {
        ultimoErro = static_cast<DWORD>(soErr);
        continue;
      }
    }
    soltar();
    return s.release();
  }
  soltar();
  throw EMvkETQ(FalhaImpressoraDeRede(nome, host, servico, Causa(ultimoErro),
                                      NaoConectou(nome, host, servico, TextoDoSistema(ultimoErro))));
}

}  // namespace

void PortaTcp::Abrir() { Soquete s(Conectar(nome_, host_, servico_, timeout_, cancelamento_)); }

// A row counts once the printer has acknowledged every byte of it: then it is in the printer's
// memory, whether or not the printer ever closes the line (many raw printers keep it until the
// client closes). A row not taken within the time-out, the printer making no progress, is
// abandoned with a reset, so a printer that wakes later never prints it, and it does not count.
// Where the system does not tell what was acknowledged, the row counts when the printer closes
// its side after ours.
void PortaTcp::Escrever(const std::string& bytes) {
  Soquete s(Conectar(nome_, host_, servico_, timeout_, cancelamento_));
  const auto cancelar = [&] {
    Reiniciar(s.get());
    throw Cancelado();
  };
  const auto falhar = [&](const std::string& detalhe) {
    Reiniciar(s.get());
    ErroEscrever(nome_, detalhe);
  };
  const auto falhaDoSistema = [&] { falhar(TextoDoSistema(static_cast<DWORD>(::WSAGetLastError()))); };
  const auto tempoEsgotado = [&] { falhar(ImpressoraNaoRecebeu(timeout_)); };
  auto fim = Daqui(timeout_);
  std::size_t feito = 0;
  while (feito < bytes.size()) {
    if (Cancelou(cancelamento_)) cancelar();
    const int pedir = static_cast<int>(std::min<std::size_t>(bytes.size() - feito, 64 * 1024));
    const int n = ::send(s.get(), bytes.data() + feito, pedir, 0);
    if (n > 0) {
      feito += static_cast<std::size_t>(n);
      fim = Daqui(timeout_);
      continue;
    }
    if (::WSAGetLastError() != WSAEWOULDBLOCK) falhaDoSistema();
    if (Restante(fim) == 0) tempoEsgotado();
    if (Pronto(s.get(), true, std::min(Restante(fim), kFatiaMs)) == SOCKET_ERROR) falhaDoSistema();
  }
  Confirmacao c = Confirmar(s.get(), feito);
  if (!c.sabe) ::shutdown(s.get(), SD_SEND);
  fim = Daqui(timeout_);
  std::uint64_t confirmados = c.confirmados;
  bool fechou = false;
  char lixo[512];
  while (c.sabe ? !c.tudo : !fechou) {
    if (Cancelou(cancelamento_)) cancelar();
    // A printer that closed its side reads as ready at once: the count is then looked at again
    // after a pause, its reset still seen by the read.
    if (fechou) {
      ::Sleep(static_cast<DWORD>(std::min(std::max(Restante(fim), 1), kFatiaMs)));
    } else if (Pronto(s.get(), false, std::min(std::max(Restante(fim), 1), kFatiaMs)) == SOCKET_ERROR) {
      falhaDoSistema();
    }
    const int n = ::recv(s.get(), lixo, sizeof lixo, 0);  // what a printer says back is of no use
    if (n == 0) fechou = true;
    if (n < 0 && ::WSAGetLastError() != WSAEWOULDBLOCK) falhaDoSistema();
    c = Confirmar(s.get(), feito);
    // A slow printer that still takes bytes is given the whole limit again.
    if (c.sabe && c.confirmados > confirmados) {
      confirmados = c.confirmados;
      fim = Daqui(timeout_);
    } else if (Restante(fim) == 0 && !(c.sabe ? c.tudo : fechou)) {
      tempoEsgotado();
    }
  }
  if (!c.sabe) return;
  // Taken. Our side closes in order, and the printer's close, or a reset that says it threw the
  // row away after all, is waited for a moment.
  ::shutdown(s.get(), SD_SEND);
  const auto ate = Daqui(kEsperaFechamentoMs);
  while (!fechou && Restante(ate) > 0) {
    const int r = Pronto(s.get(), false, Restante(ate));
    if (r == SOCKET_ERROR) falhaDoSistema();
    if (r == 0) break;
    const int n = ::recv(s.get(), lixo, sizeof lixo, 0);
    if (n == 0) fechou = true;
    if (n < 0 && ::WSAGetLastError() != WSAEWOULDBLOCK) falhaDoSistema();
  }
}

// ---- the Windows spooler ----

namespace {

class Impressora {
public:
  Impressora() = default;
  ~Impressora() {
    if (h_ != nullptr) ::ClosePrinter(h_);
  }
  Impressora(const Impressora&) = delete;
  Impressora& operator=(const Impressora&) = delete;
  HANDLE* operator&() { return &h_; }
  HANDLE get() const { return h_; }

private:
  HANDLE h_ = nullptr;
};

// Opens the printer `fila` ("" = the default one), or says, in the clerk's words, why not.
void AbrirImpressora(Impressora& impressora, const std::string& nome, const std::string& fila) {
  std::wstring qual = Largo(fila);
  if (qual.empty()) {
    DWORD n = 0;
    ::GetDefaultPrinterW(nullptr, &n);
    std::wstring padrao(n, L'\0');
    if (n == 0 || !::GetDefaultPrinterW(padrao.data(), &n))
      throw EMvkETQ(FalhaFilaDesconhecida(nome, "",
                                          "ESpoolerError: No default printer (Porta: " + nome +
                                              "). " + TextoDoSistema(::GetLastError())));
    padrao.resize(n > 0 ? n - 1 : 0);
    qual = padrao;
  }
  if (::OpenPrinterW(qual.data(), &impressora, nullptr)) return;
  const DWORD erro = ::GetLastError();
  const std::string original = "ESpoolerError: Printer \"" + platform::Utf8(qual.c_str()) +
                               "\" not found (Porta: " + nome + "). " + TextoDoSistema(erro);
  if (erro == ERROR_INVALID_PRINTER_NAME || erro == ERROR_FILE_NOT_FOUND)
    throw EMvkETQ(FalhaFilaDesconhecida(nome, platform::Utf8(qual.c_str()), original));
  throw EMvkETQ(original);
}

}  // namespace

void PortaFila::Abrir() {
  Impressora impressora;
  AbrirImpressora(impressora, nome_, fila_);
}

// The spooler keeps the job in a file of its own and sends it on once the job ends, so these
// calls do not wait on the printer; a cancel is seen between pieces.
void PortaFila::Escrever(const std::string& bytes) {
  Impressora impressora;
  AbrirImpressora(impressora, nome_, fila_);
  wchar_t titulo[] = L"Morvek Etiquetas";
  wchar_t tipo[] = L"RAW";
  DOC_INFO_1W doc{titulo, nullptr, tipo};
  if (::StartDocPrinterW(impressora.get(), 1, reinterpret_cast<LPBYTE>(&doc)) == 0)
    ErroEscrever(nome_, TextoDoSistema(::GetLastError()));
  // Whatever stops the job from here, the spooler drops it: a half row never prints.
  const auto desistir = [&](DWORD erro) {
    ::AbortPrinter(impressora.get());
    if (erro == ERROR_CANCELLED) throw Cancelado();
    ErroEscrever(nome_, TextoDoSistema(erro));
  };
  if (!::StartPagePrinter(impressora.get())) desistir(::GetLastError());
  constexpr std::size_t kPedaco = 64 * 1024;
  for (std::size_t feito = 0; feito < bytes.size();) {
    if (Cancelou(cancelamento_)) desistir(ERROR_CANCELLED);
    DWORD n = 0;
    const DWORD pedir = static_cast<DWORD>(std::min(kPedaco, bytes.size() - feito));
    if (!::WritePrinter(impressora.get(), const_cast<char*>(bytes.data() + feito), pedir, &n) ||
        n == 0)
      desistir(::GetLastError() != 0 ? ::GetLastError() : ERROR_WRITE_FAULT);
    feito += n;
  }
  if (!::EndPagePrinter(impressora.get())) desistir(::GetLastError());
  if (!::EndDocPrinter(impressora.get())) desistir(::GetLastError());
}

std::vector<std::string> FilasDeImpressao() {
  std::vector<std::string> nomes;
  const DWORD onde = PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS;
  DWORD precisa = 0, quantas = 0;
  ::EnumPrintersW(onde, nullptr, 4, nullptr, 0, &precisa, &quantas);
  if (precisa == 0) return nomes;
  std::vector<BYTE> dados(precisa);
  if (!::EnumPrintersW(onde, nullptr, 4, dados.data(), precisa, &precisa, &quantas)) return nomes;
  const auto* info = reinterpret_cast<const PRINTER_INFO_4W*>(dados.data());
  for (DWORD i = 0; i < quantas; ++i) nomes.push_back(platform::Utf8(info[i].pPrinterName));
  return nomes;
}

// ---- port names ----

std::string CaminhoDoDispositivo(TMvkDeviceType tipo, int numero, std::string* motivo) {
  const std::string n = std::to_string(numero + 1);
  switch (tipo) {
    case TMvkDeviceType::dtParallel: return "\\\\.\\LPT" + n;
    case TMvkDeviceType::dtSerial: return "\\\\.\\COM" + n;
    case TMvkDeviceType::dtUSB:
      if (motivo != nullptr) *motivo = UsbPelaFila(n);
      return {};
    default: return {};
  }
}

}  // namespace etq
