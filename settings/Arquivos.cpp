/*
 * Reads a file only when it is a regular file, and replaces a file by writing a fresh temporary
 * file beside it and renaming that over the destination. Descritor closes a descriptor on every
 * exit path, and its Fechar lets a caller close early and check the result. SubstituirArquivo
 * writes, sets the mode, syncs, closes and renames in that order; on any failure it unlinks the
 * temporary file and throws EArquivo with the first errno.
 */
#include "Arquivos.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <utility>

namespace settings {

namespace {

// A negative fd means nothing is owned; Fechar sets fd_ to -1 so the destructor never closes
// twice.
class Descritor {
public:
  explicit Descritor(int fd) : fd_(fd) {}
  ~Descritor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descritor(const Descritor&) = delete;
  Descritor& operator=(const Descritor&) = delete;
  int get() const { return fd_; }
  int Fechar() { return ::close(std::exchange(fd_, -1)); }

private:
  int fd_;
};

std::string OQueE(mode_t modo) {
  if (S_ISDIR(modo)) return "uma pasta";
  if (S_ISFIFO(modo)) return "um FIFO";
  if (S_ISSOCK(modo)) return "um socket";
  return "um dispositivo";
}

// write may accept only part of the text, so this loops until all of it is written; EINTR retries,
// and a zero return counts as failure so the loop cannot spin.
bool EscreverTudo(int fd, std::string_view texto) {
  for (std::size_t feito = 0; feito < texto.size();) {
    const ssize_t n = ::write(fd, texto.data() + feito, texto.size() - feito);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    feito += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

std::optional<std::string> LerArquivoComum(const std::filesystem::path& caminho) {
  // O_NONBLOCK keeps the open from waiting on a FIFO with no writer, which S_ISREG then rejects;
  // any open failure, not just a missing file, gives nullopt.
  Descritor fd(::open(caminho.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (fd.get() < 0) return std::nullopt;
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return std::nullopt;
  if (!S_ISREG(st.st_mode))
    throw EArquivo("'" + caminho.string() + "' é " + OQueE(st.st_mode) +
                   ", não um arquivo; apague-o ou troque-o por um arquivo comum");
  std::string texto;
  texto.reserve(static_cast<std::size_t>(st.st_size));
  char buf[1 << 16];
  while (true) {
    const ssize_t n = ::read(fd.get(), buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0)
      throw EArquivo("não foi possível ler '" + caminho.string() + "': " + std::strerror(errno));
    if (n == 0) break;
    texto.append(buf, static_cast<std::size_t>(n));
  }
  return texto;
}

void SubstituirArquivo(const std::filesystem::path& destino, std::string_view conteudo,
                       std::optional<mode_t> modo) {
  const auto falha = [&](int erro) {
    return EArquivo("não foi possível gravar '" + destino.string() + "': " + std::strerror(erro));
  };
  // What the name holds now, the name itself and not what a link there names.
  struct stat antigo {};
  const bool havia = ::lstat(destino.c_str(), &antigo) == 0 && S_ISREG(antigo.st_mode);

  // A fresh name in the same folder, created here and nowhere else: nobody can have put a link
  // or a file of theirs in its place.
  std::random_device aleatorio;
  std::string temporario;
  int criado = -1;
  // O_EXCL fails with EEXIST when the name is taken, so another random name is tried, up to 16;
  // any other error stops at once.
  for (int tentativa = 0; tentativa < 16 && criado < 0; ++tentativa) {
    temporario = destino.string() + ".novo-" + std::to_string(aleatorio());
    criado = ::open(temporario.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (criado < 0 && errno != EEXIST) break;
  }
  if (criado < 0) throw falha(errno);
  Descritor fd(criado);
  int erro = 0;
  const auto passo = [&erro](bool certo) {
    if (!certo && erro == 0) erro = errno != 0 ? errno : EIO;
    return certo;
  };
  bool ok = passo(EscreverTudo(fd.get(), conteudo));
  if (ok && modo) {
    ok = passo(::fchmod(fd.get(), *modo) == 0);
  } else if (ok && havia) {
    // A private file stays private; another owner's file (root saving it) stays theirs.
    ok = passo(::fchmod(fd.get(), antigo.st_mode & 07777) == 0);
    // The result is ignored: a caller who may not hand the file back to its owner still gets it
    // saved.
    [[maybe_unused]] const int dono = ::fchown(fd.get(), antigo.st_uid, antigo.st_gid);
  }
  ok = ok && passo(::fsync(fd.get()) == 0);
  // Close runs even after an earlier failure, and its own error counts.
  ok = passo(fd.Fechar() == 0) && ok;
  // Both names are in one folder, so the rename swaps the whole file at once.
  ok = ok && passo(::rename(temporario.c_str(), destino.c_str()) == 0);
  if (!ok) {
    ::unlink(temporario.c_str());
    throw falha(erro);
  }
}

}  // namespace settings
