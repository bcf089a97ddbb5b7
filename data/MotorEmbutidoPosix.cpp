#include "MotorEmbutido.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>

#include "ClienteFirebird.h"
#include "settings/Locais.h"

namespace data {

namespace fs = std::filesystem;

namespace {

constexpr const char* kTravasFirebird = "/tmp/firebird";

// The lock folder the engine will use: FIREBIRD_LOCK when set, else its own.
fs::path TravasDoMotor() {
  const char* travas = std::getenv("FIREBIRD_LOCK");
  return travas != nullptr && *travas != '\0' ? fs::path(travas) : fs::path(kTravasFirebird);
}

bool TravasDoFirebird(const fs::path& travas) {
  std::error_code ec;
  return fs::equivalent(travas, kTravasFirebird, ec) ||
         travas.lexically_normal() == fs::path(kTravasFirebird);
}

// The engine's installed root (its messages, plugins, character sets): beside the client library
// that this program loaded, as Debian lays it out.
fs::path RaizDoSistema() {
  const fs::path biblioteca = ArquivoDoClienteFirebird();
  if (biblioteca.empty()) return {};
  std::error_code ec;
  const fs::path raiz = biblioteca.parent_path() / "firebird" / "3.0";
  return fs::exists(raiz / "firebird.msg", ec) ? raiz : fs::path();
}

// A file that only this user can change: no other user's engine will open it.
bool SoDoUsuario(const std::string& banco) {
  const int fd = ::open(banco.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return true;  // nothing to share: the attach will say what is wrong
  struct stat st {};
  const bool ok = ::fstat(fd, &st) == 0 && st.st_uid == ::geteuid() &&
                  (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
  ::close(fd);
  return ok;
}

// Writes `texto` into `arquivo` unless it holds it already, through a new file renamed over it.
void Gravar(const fs::path& arquivo, const std::string& texto) {
  {
    std::ifstream atual(arquivo, std::ios::binary);
    std::stringstream s;
    s << atual.rdbuf();
    if (atual && s.str() == texto) return;
  }
  const fs::path novo = arquivo.string() + "." + std::to_string(::getpid());
  {
    std::ofstream f(novo, std::ios::binary | std::ios::trunc);
    f << texto;
    if (!f.flush()) throw fs::filesystem_error("gravar", novo, std::make_error_code(std::errc::io_error));
  }
  fs::rename(novo, arquivo);
}

// `destino` as a file of its own holding `origem`'s bytes: a hard link where the file system
// allows one, otherwise a copy, made again when the installed file changed.
void Espelhar(const fs::path& origem, const fs::path& destino) {
  std::error_code ec;
  if (fs::equivalent(origem, destino, ec)) return;
  if (fs::file_size(origem, ec) == fs::file_size(destino, ec) &&
      fs::last_write_time(origem, ec) <= fs::last_write_time(destino, ec))
    return;
  const fs::path novo = destino.string() + "." + std::to_string(::getpid());
  fs::remove(novo, ec);
  fs::create_hard_link(origem, novo, ec);
  if (ec) fs::copy_file(origem, novo, fs::copy_options::overwrite_existing);
  fs::rename(novo, destino);
}

// A root of our own: the installed one's files through links, and a firebird.conf that asks for
// the shared mode first (the first value of a key wins) and then takes the installed settings.
// The character sets' module must lie in the root itself, not behind a link: the engine finds it
// again by its real path and would not take it for the one it was told to load.
fs::path PrepararRaiz(const fs::path& sistema, const fs::path& raiz) {
  fs::create_directories(raiz);
  for (const auto& e : fs::directory_iterator(sistema)) {
    const fs::path nome = e.path().filename();
    if (nome == "firebird.conf") continue;
    const fs::path link = raiz / nome;
    std::error_code ec;
    if (nome == "intl" && e.is_directory()) {
      if (fs::is_symlink(link, ec)) fs::remove(link);
      fs::create_directories(link);
      for (const auto& m : fs::directory_iterator(e.path()))
        if (m.path().extension() == ".so") Espelhar(m.path(), link / m.path().filename());
      continue;
    }
    if (fs::read_symlink(link, ec) == e.path()) continue;
    const fs::path novo = raiz / (nome.string() + "." + std::to_string(::getpid()));
    fs::remove(novo, ec);
    fs::create_symlink(e.path(), novo);
    fs::rename(novo, link);
  }
  std::string conf =
      "# Written by Morvek Etiquetas at every start: the embedded engine in its shared mode, so\n"
      "# that several of its programs read one database file at once.\n"
      "ServerMode = SuperClassic\n";
  std::error_code ec;
  if (fs::exists(sistema / "firebird.conf", ec)) conf += "include " + (sistema / "firebird.conf").string() + "\n";
  Gravar(raiz / "firebird.conf", conf);
  return raiz;
}

MotorEmbutido Preparar(const std::string& banco) {
  MotorEmbutido m;
  if (const char* v = std::getenv("FIREBIRD"); v != nullptr && *v != '\0') {
    m.travas = TravasDoMotor();
    return m;
  }
  const settings::Locais locais = settings::LocaisDoProcesso();
  settings::PrepararTravasFirebird(locais);
  m.travas = TravasDoMotor();
  if (!TravasDoFirebird(m.travas) && !SoDoUsuario(banco)) return m;
  const fs::path sistema = RaizDoSistema();
  if (sistema.empty()) return m;
  try {
    m.raiz = PrepararRaiz(sistema, locais.estado / "motor-firebird");
  } catch (const std::exception&) {
    return m;  // a state folder we cannot write: the engine as installed, one process a file
  }
  ::setenv("FIREBIRD", m.raiz.c_str(), 1);
  m.compartilhado = true;
  return m;
}

// The marks lie past 1 TiB, where no database of a shop reaches, one byte for each lock folder
// among 2^30: two folders meet on one byte about once in a billion.
constexpr off_t kInicioDasMarcas = off_t{1} << 40;
constexpr off_t kMarcas = off_t{1} << 30;
static_assert(sizeof(off_t) >= 8, "the marks need 64-bit file offsets");

// The byte of a lock folder: every spelling of one folder (a trailing slash, a link) names the
// same files, so the folder's real path is hashed (FNV-1a, the same in every build).
off_t ByteDasTravas(const fs::path& travas) {
  std::error_code ec;
  fs::path real = fs::absolute(travas, ec);
  if (!ec) real = fs::weakly_canonical(real, ec);
  if (ec) real = travas.lexically_normal();
  if (!real.has_filename() && real.has_parent_path()) real = real.parent_path();
  std::uint64_t h = 14695981039346656037ull;
  for (const unsigned char c : real.native()) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return kInicioDasMarcas + static_cast<off_t>(h % static_cast<std::uint64_t>(kMarcas));
}

// A mark on bytes [inicio, fim) held by another open of the file; false when the kernel cannot say.
bool OutraMarca(int arquivo, off_t inicio, off_t fim) {
  if (fim <= inicio) return false;
  struct flock l {};
  l.l_type = F_WRLCK;  // meets every mark, and our own open's is not counted
  l.l_whence = SEEK_SET;
  l.l_start = inicio;
  l.l_len = fim - inicio;
  return ::fcntl(arquivo, F_OFD_GETLK, &l) == 0 && l.l_type != F_UNLCK;
}

std::string NomeDoUsuario(uid_t uid) {
  struct passwd pw {};
  struct passwd* achado = nullptr;
  char buf[4096];
  if (::getpwuid_r(uid, &pw, buf, sizeof buf, &achado) != 0 || achado == nullptr) return {};
  return achado->pw_name;
}

}  // namespace

MarcaDoBanco::~MarcaDoBanco() { Soltar(); }

void MarcaDoBanco::Soltar() {
  if (arquivo_ >= 0) ::close(arquivo_);  // the mark goes with the open
  arquivo_ = -1;
}

MarcaDoBanco::Resultado MarcaDoBanco::Tomar(const std::string& banco, const fs::path& travas) {
  Soltar();
  // Never waiting: a FIFO in the database's place would hold the open until someone writes.
  const int arquivo = ::open(banco.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (arquivo < 0) return {};
  const off_t meu = ByteDasTravas(travas);
  struct flock l {};
  l.l_type = F_RDLCK;
  l.l_whence = SEEK_SET;
  l.l_start = meu;
  l.l_len = 1;
  // A file system that keeps no such locks holds no one's marks: there is nothing to compare.
  if (::fcntl(arquivo, F_OFD_SETLK, &l) != 0) {
    ::close(arquivo);
    return {};
  }
  if (!OutraMarca(arquivo, kInicioDasMarcas, meu) &&
      !OutraMarca(arquivo, meu + 1, kInicioDasMarcas + kMarcas)) {
    arquivo_ = arquivo;
    return {};
  }
  // Of the two folders, Firebird's own is used by its group: the other program is then a user
  // outside it, who can share only a file of their own. Otherwise we are the one outside.
  Resultado r;
  r.recusado = true;
  struct stat st {};
  if (!TravasDoFirebird(travas)) r.usuario = NomeDoUsuario(::geteuid());
  else if (::fstat(arquivo, &st) == 0 && st.st_uid != ::geteuid()) r.usuario = NomeDoUsuario(st.st_uid);
  ::close(arquivo);
  return r;
}

const MotorEmbutido& PrepararMotorEmbutido(const std::string& banco) {
  static std::once_flag uma;
  static MotorEmbutido motor;
  std::call_once(uma, [&] { motor = Preparar(banco); });
  return motor;
}

}  // namespace data
