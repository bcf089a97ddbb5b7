/*
 * Implements the file-handling calls for POSIX systems on raw descriptors. Abrir turns each open
 * into an Arquivo and turns errno into a std::error_code through ErroDoSistema. Both stat calls
 * fill an EstadoArquivo through Converter. Both lock calls poll a non-blocking flock every 10 ms
 * until it is granted, the deadline passes or desistir says to stop. Fechar sets the handle to
 * kNenhum, so a second close does nothing.
 */
#include "platform/ChamadasDeArquivo.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

namespace platform {

namespace fs = std::filesystem;

namespace {

int Fd(const Arquivo& a) { return static_cast<int>(a.Nativo()); }

// An errno of 0 becomes EIO, so a failed call can never come back as an empty error code that
// reads as success.
std::error_code ErroDoSistema(int erro = errno) {
  return std::error_code(erro != 0 ? erro : EIO, std::generic_category());
}

// On failure the Arquivo holds kNenhum and erro is set; on success erro is cleared, so the caller
// may reuse one error_code across calls.
Arquivo Abrir(const fs::path& caminho, int flags, unsigned modo, std::error_code& erro) {
  const int fd = ::open(caminho.c_str(), flags, static_cast<mode_t>(modo));
  erro = fd < 0 ? ErroDoSistema() : std::error_code();
  return Arquivo(fd < 0 ? Arquivo::kNenhum : fd);
}

TipoArquivo Tipo(mode_t modo) {
  if (S_ISREG(modo)) return TipoArquivo::Comum;
  if (S_ISDIR(modo)) return TipoArquivo::Pasta;
  if (S_ISLNK(modo)) return TipoArquivo::Link;
  if (S_ISFIFO(modo)) return TipoArquivo::Fifo;
  if (S_ISSOCK(modo)) return TipoArquivo::Socket;
  return TipoArquivo::Dispositivo;
}

// Negative sizes become 0. The mode keeps only the permission, setuid, setgid and sticky bits, so
// a regular file with st_mode 0100644 gives modo 0644.
EstadoArquivo Converter(const struct stat& st) {
  EstadoArquivo e;
  e.tipo = Tipo(st.st_mode);
  e.tamanho = st.st_size > 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
  e.volume = static_cast<std::uint64_t>(st.st_dev);
  e.indice = static_cast<std::uint64_t>(st.st_ino);
  e.modo = st.st_mode & 07777;
  e.dono = st.st_uid;
  e.grupo = st.st_gid;
  return e;
}

Trava Travar(int fd, std::chrono::milliseconds prazo, const std::function<bool()>& desistir) {
  const auto fim = std::chrono::steady_clock::now() + prazo;
  // EINTR falls through to the deadline check like EWOULDBLOCK, so a signal storm cannot extend
  // the wait past prazo. Any other errno means the file system refuses flock.
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno != EWOULDBLOCK && errno != EINTR) return Trava::SemSuporte;
    // The deadline is checked only after a failed try, so a prazo of zero still makes one attempt.
    if ((desistir && desistir()) || std::chrono::steady_clock::now() >= fim) return Trava::Ocupada;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return Trava::Obtida;
}

}  // namespace

std::error_code Arquivo::Fechar() {
  if (nativo_ == kNenhum) return {};
  const int r = ::close(static_cast<int>(nativo_));
  nativo_ = kNenhum;
  return r != 0 ? ErroDoSistema() : std::error_code();
}

Arquivo AbrirParaLer(const fs::path& caminho, std::error_code& erro) {
  return Abrir(caminho, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0, erro);
}

Arquivo AbrirParaLerSemLink(const fs::path& caminho, std::error_code& erro) {
  return Abrir(caminho, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW, 0, erro);
}

Arquivo AbrirParaAcrescentar(const fs::path& caminho, std::optional<unsigned> modoNovo,
                             std::error_code& erro) {
  // O_CREAT is added only when modoNovo is given, and the mode applies only if the file is
  // created. Without it a missing file fails with ENOENT. O_NOFOLLOW makes the open fail when the
  // last path component is a symbolic link.
  return Abrir(caminho,
               O_WRONLY | O_APPEND | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK |
                   (modoNovo ? O_CREAT : 0),
               modoNovo.value_or(0), erro);
}

Arquivo CriarNovo(const fs::path& caminho, unsigned modo, std::error_code& erro) {
  // O_CREAT with O_EXCL fails with EEXIST on any existing entry of that name, including a dangling
  // symbolic link, so an existing file is never truncated.
  return Abrir(caminho, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, modo, erro);
}

std::optional<EstadoArquivo> Estado(const Arquivo& arquivo) {
  struct stat st {};
  if (::fstat(Fd(arquivo), &st) != 0) return std::nullopt;
  return Converter(st);
}

std::optional<EstadoArquivo> EstadoDoNome(const fs::path& caminho) {
  struct stat st {};
  // lstat reports a symbolic link as Link instead of describing its target.
  if (::lstat(caminho.c_str(), &st) != 0) return std::nullopt;
  return Converter(st);
}

std::error_code Escrever(const Arquivo& arquivo, std::string_view texto) {
  for (std::size_t feito = 0; feito < texto.size();) {
    const ssize_t n = ::write(Fd(arquivo), texto.data() + feito, texto.size() - feito);
    if (n < 0 && errno == EINTR) continue;
    // A write that returns 0 would loop forever, so it is reported as EIO.
    if (n <= 0) return ErroDoSistema(n < 0 ? errno : EIO);
    feito += static_cast<std::size_t>(n);
  }
  return {};
}

// Appends to destino without clearing it. On error, destino keeps the bytes read so far. The 64
// KiB buffer lives on the stack.
std::error_code LerTudo(const Arquivo& arquivo, std::string& destino) {
  char buf[1 << 16];
  for (;;) {
    const ssize_t n = ::read(Fd(arquivo), buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return ErroDoSistema();
    if (n == 0) return {};
    destino.append(buf, static_cast<std::size_t>(n));
  }
}

std::error_code Sincronizar(const Arquivo& arquivo) {
  return ::fsync(Fd(arquivo)) != 0 ? ErroDoSistema() : std::error_code();
}

std::error_code DefinirModo(const Arquivo& arquivo, unsigned modo) {
  return ::fchmod(Fd(arquivo), static_cast<mode_t>(modo)) != 0 ? ErroDoSistema() : std::error_code();
}

void CopiarDono(const Arquivo& arquivo, const EstadoArquivo& antigo) {
  // The result is ignored on purpose: changing the owner usually needs privilege, and the file
  // stays usable without it.
  [[maybe_unused]] const int r = ::fchown(Fd(arquivo), antigo.dono, antigo.grupo);
}

void TornarPrivado(const Arquivo& arquivo, const EstadoArquivo& estado) {
  // Only the effective user's own files are changed, and only when group or other bits are set.
  // For example, 0644 & 077 = 044 is nonzero, so the mode becomes 0600.
  if (estado.dono == ::geteuid() && (estado.modo & 077) != 0) ::fchmod(Fd(arquivo), 0600);
}

bool DoUsuario(const EstadoArquivo& estado) { return estado.dono == ::geteuid(); }

std::string NomeDoDono(const EstadoArquivo& estado) {
  passwd pw{};
  passwd* achado = nullptr;
  char buf[4096];
  if (::getpwuid_r(estado.dono, &pw, buf, sizeof buf, &achado) == 0 && achado != nullptr)
    return achado->pw_name;
  // When the uid has no account record, the number itself is returned, e.g. "1000".
  return std::to_string(estado.dono);
}

std::error_code Renomear(const fs::path& de, const fs::path& para) {
  // POSIX rename replaces an existing target in one step.
  return ::rename(de.c_str(), para.c_str()) != 0 ? ErroDoSistema() : std::error_code();
}

// A failure to delete is ignored.
void Apagar(const fs::path& caminho) { ::unlink(caminho.c_str()); }

Trava TravarArquivo(const Arquivo& arquivo, std::chrono::milliseconds prazo,
                    const std::function<bool()>& desistir) {
  return Travar(Fd(arquivo), prazo, desistir);
}

Trava TravarPasta(const fs::path& pasta, Arquivo& trava, std::chrono::milliseconds prazo,
                  const std::function<bool()>& desistir, std::error_code& erro) {
  // The lock lasts as long as trava stays open, since the descriptor carries the flock. A folder
  // that cannot be opened returns SemSuporte with erro set.
  trava = Abrir(pasta, O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0, erro);
  if (!trava.Aberto()) return Trava::SemSuporte;
  const Trava t = Travar(Fd(trava), prazo, desistir);
  // A folder on a file system without locks still serves: it stays open, unlocked.
  if (t == Trava::Ocupada) trava.Fechar();
  return t;
}

}  // namespace platform
