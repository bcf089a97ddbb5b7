#include "platform/ChamadasDeArquivo.h"

#include <windows.h>

#include <string>
#include <thread>

#include "platform/TextoWindows.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

HANDLE H(const Arquivo& a) { return reinterpret_cast<HANDLE>(a.Nativo()); }

Arquivo DoHandle(HANDLE h) {
  return Arquivo(h == INVALID_HANDLE_VALUE ? Arquivo::kNenhum : reinterpret_cast<std::intptr_t>(h));
}

// Windows' errors with its own text (in UTF-8), compared as the portable ones they stand for.
class CategoriaWindows : public std::error_category {
public:
  const char* name() const noexcept override { return "windows"; }
  std::string message(int codigo) const override {
    // Without the closing period, as it is quoted inside the program's own sentences.
    std::string texto = TextoDoSistema(static_cast<DWORD>(codigo), "\r\n .");
    if (texto.empty()) return "erro " + std::to_string(codigo) + " do Windows";
    return texto;
  }
  std::error_condition default_error_condition(int codigo) const noexcept override {
    switch (codigo) {
      case ERROR_FILE_EXISTS:
      case ERROR_ALREADY_EXISTS: return std::errc::file_exists;
      case ERROR_FILE_NOT_FOUND:
      case ERROR_PATH_NOT_FOUND: return std::errc::no_such_file_or_directory;
      case ERROR_ACCESS_DENIED: return std::errc::permission_denied;
      case ERROR_SHARING_VIOLATION:
      case ERROR_LOCK_VIOLATION: return std::errc::device_or_resource_busy;
      case ERROR_DISK_FULL:
      case ERROR_HANDLE_DISK_FULL: return std::errc::no_space_on_device;
      case ERROR_CANT_ACCESS_FILE:
      case ERROR_NOT_A_REPARSE_POINT: return std::errc::too_many_symbolic_link_levels;
      default: return std::error_condition(codigo, *this);
    }
  }
};

const CategoriaWindows kCategoria;

std::error_code Erro(DWORD codigo = ::GetLastError()) {
  return std::error_code(static_cast<int>(codigo != 0 ? codigo : ERROR_GEN_FAILURE), kCategoria);
}

constexpr DWORD kCompartilhar = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

std::optional<EstadoArquivo> EstadoDoHandle(HANDLE h) {
  EstadoArquivo e;
  switch (::GetFileType(h)) {
    case FILE_TYPE_CHAR: e.tipo = TipoArquivo::Dispositivo; return e;
    case FILE_TYPE_PIPE: e.tipo = TipoArquivo::Fifo; return e;
    case FILE_TYPE_DISK: break;
    default: return std::nullopt;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (!::GetFileInformationByHandle(h, &info)) return std::nullopt;
  if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
    e.tipo = TipoArquivo::Link;
  else if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
    e.tipo = TipoArquivo::Pasta;
  e.tamanho = (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  e.volume = info.dwVolumeSerialNumber;
  e.indice = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  return e;
}

// The byte the lock stands on: far past any real content, so the lock never stops anybody's
// reading or writing (Windows' locks are not advisory).
constexpr DWORD kTravaBaixo = 0xFFFFFFFE;
constexpr DWORD kTravaAlto = 0x7FFFFFFF;

}  // namespace

std::error_code Arquivo::Fechar() {
  if (nativo_ == kNenhum) return {};
  const bool ok = ::CloseHandle(reinterpret_cast<HANDLE>(nativo_));
  nativo_ = kNenhum;
  return ok ? std::error_code() : Erro();
}

Arquivo AbrirParaLer(const fs::path& caminho, std::error_code& erro) {
  // A folder opens only with backup semantics: it is then judged on the handle as on Linux.
  const HANDLE h = ::CreateFileW(caminho.c_str(), GENERIC_READ, kCompartilhar, nullptr, OPEN_EXISTING,
                                 FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  erro = h == INVALID_HANDLE_VALUE ? Erro() : std::error_code();
  return DoHandle(h);
}

Arquivo AbrirParaLerSemLink(const fs::path& caminho, std::error_code& erro) {
  // The reparse point itself is opened, never what it names, and then refused.
  const HANDLE h = ::CreateFileW(caminho.c_str(), GENERIC_READ, kCompartilhar, nullptr, OPEN_EXISTING,
                                 FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    erro = Erro();
    return {};
  }
  Arquivo a = DoHandle(h);
  const auto e = EstadoDoHandle(h);
  if (e && e->tipo == TipoArquivo::Link) {
    erro = Erro(ERROR_CANT_ACCESS_FILE);
    return {};
  }
  erro = {};
  return a;
}

Arquivo AbrirParaAcrescentar(const fs::path& caminho, std::optional<unsigned> modoNovo,
                             std::error_code& erro) {
  // The reparse point itself is opened, never what it names, and then refused.
  const HANDLE h = ::CreateFileW(caminho.c_str(), FILE_APPEND_DATA | FILE_READ_ATTRIBUTES | SYNCHRONIZE,
                                 kCompartilhar, nullptr, modoNovo ? OPEN_ALWAYS : OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    erro = Erro();
    return {};
  }
  Arquivo a = DoHandle(h);
  const auto e = EstadoDoHandle(h);
  if (!e || e->tipo == TipoArquivo::Link) {
    erro = Erro(ERROR_CANT_ACCESS_FILE);
    return {};
  }
  erro = {};
  return a;
}

Arquivo CriarNovo(const fs::path& caminho, unsigned, std::error_code& erro) {
  // CREATE_NEW fails on any entry of that name, a link included, and never follows one.
  const HANDLE h = ::CreateFileW(caminho.c_str(), GENERIC_WRITE | FILE_READ_ATTRIBUTES, FILE_SHARE_READ,
                                 nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  erro = h == INVALID_HANDLE_VALUE ? Erro() : std::error_code();
  return DoHandle(h);
}

std::optional<EstadoArquivo> Estado(const Arquivo& arquivo) { return EstadoDoHandle(H(arquivo)); }

std::optional<EstadoArquivo> EstadoDoNome(const fs::path& caminho) {
  const HANDLE h = ::CreateFileW(caminho.c_str(), FILE_READ_ATTRIBUTES, kCompartilhar, nullptr,
                                 OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT,
                                 nullptr);
  if (h == INVALID_HANDLE_VALUE) return std::nullopt;
  const Arquivo a = DoHandle(h);
  return EstadoDoHandle(h);
}

std::error_code Escrever(const Arquivo& arquivo, std::string_view texto) {
  for (std::size_t feito = 0; feito < texto.size();) {
    const DWORD pedaco = static_cast<DWORD>(std::min<std::size_t>(texto.size() - feito, 1u << 30));
    DWORD n = 0;
    if (!::WriteFile(H(arquivo), texto.data() + feito, pedaco, &n, nullptr)) return Erro();
    if (n == 0) return Erro(ERROR_WRITE_FAULT);
    feito += n;
  }
  return {};
}

std::error_code LerTudo(const Arquivo& arquivo, std::string& destino) {
  char buf[1 << 16];
  for (;;) {
    DWORD n = 0;
    if (!::ReadFile(H(arquivo), buf, sizeof buf, &n, nullptr)) {
      const DWORD e = ::GetLastError();
      return e == ERROR_BROKEN_PIPE || e == ERROR_HANDLE_EOF ? std::error_code() : Erro(e);
    }
    if (n == 0) return {};
    destino.append(buf, n);
  }
}

std::error_code Sincronizar(const Arquivo& arquivo) {
  return ::FlushFileBuffers(H(arquivo)) ? std::error_code() : Erro();
}

// Windows files have no permission bits: the folders they live in (the user's profile) are private.
std::error_code DefinirModo(const Arquivo&, unsigned) { return {}; }
void CopiarDono(const Arquivo&, const EstadoArquivo&) {}
void TornarPrivado(const Arquivo&, const EstadoArquivo&) {}
bool DoUsuario(const EstadoArquivo&) { return true; }
std::string NomeDoDono(const EstadoArquivo&) { return {}; }

std::error_code Renomear(const fs::path& de, const fs::path& para) {
  // rename() refuses an existing target on Windows; this replaces it (a link there included,
  // not what it names) and returns once the move is on the disk.
  return ::MoveFileExW(de.c_str(), para.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
             ? std::error_code()
             : Erro();
}

void Apagar(const fs::path& caminho) { ::DeleteFileW(caminho.c_str()); }

Trava TravarArquivo(const Arquivo& arquivo, std::chrono::milliseconds prazo,
                    const std::function<bool()>& desistir) {
  const auto fim = std::chrono::steady_clock::now() + prazo;
  for (;;) {
    OVERLAPPED onde{};
    onde.Offset = kTravaBaixo;
    onde.OffsetHigh = kTravaAlto;
    if (::LockFileEx(H(arquivo), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &onde))
      return Trava::Obtida;
    if (::GetLastError() != ERROR_LOCK_VIOLATION && ::GetLastError() != ERROR_IO_PENDING)
      return Trava::SemSuporte;
    if ((desistir && desistir()) || std::chrono::steady_clock::now() >= fim) return Trava::Ocupada;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

Trava TravarPasta(const fs::path& pasta, Arquivo& trava, std::chrono::milliseconds prazo,
                  const std::function<bool()>& desistir, std::error_code& erro) {
  // A folder takes no byte locks: the lock is a handle asking to add files while sharing that
  // right with nobody. A second such handle is refused; listing the folder and creating files in
  // it (which opens no handle of the folder) go on.
  const auto fim = std::chrono::steady_clock::now() + prazo;
  erro = {};
  for (;;) {
    const HANDLE h = ::CreateFileW(pasta.c_str(), FILE_ADD_FILE | SYNCHRONIZE,
                                   FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                   FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
      trava = DoHandle(h);
      return Trava::Obtida;
    }
    const DWORD e = ::GetLastError();
    if (e != ERROR_SHARING_VIOLATION) {
      erro = Erro(e);
      return Trava::SemSuporte;
    }
    if ((desistir && desistir()) || std::chrono::steady_clock::now() >= fim) return Trava::Ocupada;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

}  // namespace platform
