#include "ClienteFirebird.h"

#include <windows.h>

#include <ibase.h>

#include <atomic>
#include <cstdarg>
#include <cstring>
#include <cwctype>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "ConexaoFirebird.h"
#include "MensagensBanco.h"
#include "platform/ChamadasDeArquivo.h"
#include "platform/Pastas.h"
#include "platform/TextoWindows.h"
#include "settings/Instalacao.h"

namespace data {

namespace {

constexpr wchar_t kBiblioteca[] = L"fbclient.dll";

// A process loads libraries of its own width only: the 64-bit edition a 64-bit client, the 32-bit
// edition a 32-bit one (often the ERP's).
constexpr bool k64 = sizeof(void*) == 8;
constexpr int kBits = k64 ? 64 : 32;
constexpr WORD kOutraMaquina = k64 ? IMAGE_FILE_MACHINE_I386 : IMAGE_FILE_MACHINE_AMD64;

// The client's functions the program calls, as the loaded library exports them.
struct Funcoes {
  decltype(&::isc_attach_database) attach = nullptr;
  decltype(&::isc_detach_database) detach = nullptr;
  decltype(&::isc_create_database) create = nullptr;
  decltype(&::isc_start_multiple) startMultiple = nullptr;
  decltype(&::isc_commit_transaction) commit = nullptr;
  decltype(&::isc_rollback_transaction) rollback = nullptr;
  decltype(&::isc_dsql_allocate_statement) allocate = nullptr;
  decltype(&::isc_dsql_prepare) prepare = nullptr;
  decltype(&::isc_dsql_describe) describe = nullptr;
  decltype(&::isc_dsql_describe_bind) describeBind = nullptr;
  decltype(&::isc_dsql_execute) execute = nullptr;
  decltype(&::isc_dsql_fetch) fetch = nullptr;
  decltype(&::isc_dsql_free_statement) freeStatement = nullptr;
  decltype(&::fb_interpret) interpret = nullptr;
  decltype(&::fb_cancel_operation) cancel = nullptr;
};

// The library, loaded once it is found; until then every connect looks for it again, so a
// library copied beside the program while it runs is taken at the next try.
std::mutex gCarga;
std::atomic<bool> gCarregado{false};
HMODULE gModulo = nullptr;
Funcoes gF;

std::string Utf8(const std::filesystem::path& p) { return platform::Utf8(p.wstring()); }

// The system's text for an error code, in the system's language.
std::string TextoDoSistema(DWORD erro) {
  return platform::TextoDoSistema(erro) + " (" + std::to_string(erro) + ")";
}

// The folder of the Firebird installed on this PC, as its installer records it; empty when none.
// `daOutraLargura`: the record of the installer of the other width instead (each width's
// installer writes to its own view of the registry).
std::filesystem::path PastaDoFirebirdInstalado(bool daOutraLargura = false) {
  wchar_t pasta[MAX_PATH * 2];
  DWORD tamanho = sizeof pasta;
  const DWORD vista = !daOutraLargura ? 0 : k64 ? RRF_SUBKEY_WOW6432KEY : RRF_SUBKEY_WOW6464KEY;
  if (::RegGetValueW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Firebird Project\\Firebird Server\\Instances",
                     L"DefaultInstance", RRF_RT_REG_SZ | vista, nullptr, pasta, &tamanho) != ERROR_SUCCESS)
    return {};
  return pasta;
}

// The machine a Windows library is built for, read from its header (IMAGE_FILE_MACHINE_*);
// nothing when the file holds no such header: cut short, damaged, or another kind of file.
std::optional<WORD> MaquinaDaBiblioteca(const std::filesystem::path& arquivo) {
  const HANDLE h = ::CreateFileW(arquivo.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return std::nullopt;
  unsigned char b[4096] = {};
  DWORD n = 0;
  const bool lido = ::ReadFile(h, b, sizeof b, &n, nullptr);
  ::CloseHandle(h);
  if (!lido || n < 0x40 || b[0] != 'M' || b[1] != 'Z') return std::nullopt;
  const DWORD pe = b[0x3C] | (b[0x3D] << 8) | (b[0x3E] << 16) | (static_cast<DWORD>(b[0x3F]) << 24);
  if (pe > n - 6 || std::memcmp(b + pe, "PE\0\0", 4) != 0) return std::nullopt;
  return static_cast<WORD>(b[pe + 4] | (b[pe + 5] << 8));
}

bool TerminaEmDll(const std::wstring& nome) {
  if (nome.size() < 4) return false;
  std::wstring fim = nome.substr(nome.size() - 4);
  for (auto& c : fim) c = static_cast<wchar_t>(std::towlower(c));
  return fim == L".dll";
}

bool ExisteArquivo(const std::filesystem::path& p) {
  const DWORD a = ::GetFileAttributesW(p.c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

template <class F>
bool Achar(HMODULE m, const char* nome, F& f) {
  const FARPROC p = ::GetProcAddress(m, nome);
  static_assert(sizeof p == sizeof f);
  std::memcpy(&f, &p, sizeof f);
  return p != nullptr;
}

// The first function `m` lacks, or null when it has them all.
const char* Resolver(HMODULE m, Funcoes& f) {
  const auto ok = [&](const char* nome, auto& destino) { return Achar(m, nome, destino) ? nullptr : nome; };
  for (const char* falta : {ok("isc_attach_database", f.attach), ok("isc_detach_database", f.detach),
                            ok("isc_create_database", f.create),
                            ok("isc_start_multiple", f.startMultiple), ok("isc_commit_transaction", f.commit),
                            ok("isc_rollback_transaction", f.rollback),
                            ok("isc_dsql_allocate_statement", f.allocate), ok("isc_dsql_prepare", f.prepare),
                            ok("isc_dsql_describe", f.describe), ok("isc_dsql_describe_bind", f.describeBind),
                            ok("isc_dsql_execute", f.execute), ok("isc_dsql_fetch", f.fetch),
                            ok("isc_dsql_free_statement", f.freeStatement), ok("fb_interpret", f.interpret),
                            ok("fb_cancel_operation", f.cancel)})
    if (falta != nullptr) return falta;
  return nullptr;
}

// The folders of the PATH variable that hold the library, in order; relative entries (the
// current folder among them) are skipped.
std::vector<std::filesystem::path> NoPath() {
  std::vector<std::filesystem::path> r;
  const DWORD n = ::GetEnvironmentVariableW(L"PATH", nullptr, 0);
  if (n == 0) return r;
  std::wstring path(n, L'\0');
  path.resize(::GetEnvironmentVariableW(L"PATH", path.data(), n));
  for (std::size_t inicio = 0; inicio <= path.size();) {
    auto fim = path.find(L';', inicio);
    if (fim == std::wstring::npos) fim = path.size();
    const std::filesystem::path pasta(path.substr(inicio, fim - inicio));
    inicio = fim + 1;
    if (pasta.is_absolute() && ExisteArquivo(pasta / kBiblioteca)) r.push_back(pasta / kBiblioteca);
  }
  return r;
}

// The file the system would take for a bare name, for the message about it: the system folder's.
std::filesystem::path NoSistema(const std::filesystem::path& nome) {
  wchar_t pasta[MAX_PATH];
  const UINT n = ::GetSystemDirectoryW(pasta, MAX_PATH);
  return n == 0 || n >= MAX_PATH ? nome : std::filesystem::path(std::wstring(pasta, n)) / nome;
}

// The system folder of the other width's programs, seen from this process; empty when there is
// none (a 32-bit Windows). A 32-bit process sees the 64-bit one only through its alias Sysnative:
// its own "System32" is redirected to SysWOW64.
std::filesystem::path SistemaDaOutraLargura() {
  wchar_t pasta[MAX_PATH];
  if constexpr (k64) {
    const UINT n = ::GetSystemWow64DirectoryW(pasta, MAX_PATH);
    return n == 0 || n >= MAX_PATH ? std::filesystem::path() : std::filesystem::path(std::wstring(pasta, n));
  } else {
    BOOL wow64 = FALSE;
    if (!::IsWow64Process(::GetCurrentProcess(), &wow64) || !wow64) return {};
    const UINT n = ::GetSystemWindowsDirectoryW(pasta, MAX_PATH);
    return n == 0 || n >= MAX_PATH ? std::filesystem::path()
                                   : std::filesystem::path(std::wstring(pasta, n)) / L"Sysnative";
  }
}

// Why a file that is there would not load, told by its header rather than by the system's code:
// Windows answers ERROR_BAD_EXE_FORMAT alike for a 32-bit library and for a damaged one.
FalhaCliente::Causa CausaDoArquivo(const std::filesystem::path& arquivo, DWORD erro) {
  const auto maquina = MaquinaDaBiblioteca(arquivo);
  if (maquina && *maquina == kOutraMaquina) return FalhaCliente::Causa::OutraArquitetura;
  if (!maquina && (erro == ERROR_BAD_EXE_FORMAT || ExisteArquivo(arquivo))) return FalhaCliente::Causa::Corrompido;
  return FalhaCliente::Causa::NaoCarregou;
}

// Loads the library: the one the connection file names first (`pedida`), then beside the
// program, from the system's folders, the installed Firebird's folder and the PATH. The current
// folder is never searched: a fbclient.dll left wherever the program was started from would run
// inside it. Its own DLLs are looked for beside each copy.
void Carregar(const std::string& pedida) {
  const std::filesystem::path programa = platform::PastaDoExecutavel();
  FalhaCliente falha{FalhaCliente::Causa::Ausente, platform::Utf8(kBiblioteca), {}, Utf8(programa), {}, {},
                     kBits, settings::InstaladorWindows(k64 ? 32 : 64)};
  const auto tentar = [&](const std::filesystem::path& arquivo) -> HMODULE {
    HMODULE m = arquivo.has_parent_path()
                    ? ::LoadLibraryExW(arquivo.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH)
                    : ::LoadLibraryExW(arquivo.c_str(), nullptr, LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
    if (m != nullptr) return m;
    const DWORD erro = ::GetLastError();
    // A file that is there but would not load says more than "not found" elsewhere.
    if (falha.causa == FalhaCliente::Causa::Ausente &&
        (erro != ERROR_MOD_NOT_FOUND || arquivo.has_parent_path())) {
      const std::filesystem::path visto = arquivo.has_parent_path() ? arquivo : NoSistema(arquivo);
      falha.causa = CausaDoArquivo(visto, erro);
      falha.achado = Utf8(visto);
      falha.texto = Utf8(arquivo) + ": " + TextoDoSistema(erro);
    } else if (falha.texto.empty()) {
      falha.texto = Utf8(arquivo) + ": " + TextoDoSistema(erro);
    }
    return nullptr;
  };
  std::vector<std::filesystem::path> lugares;
  // VendorLib or LibraryName naming a DLL of its own: a full path as it is, a bare name in the
  // program's folder and then the system's. A Linux library's name there is no file of this PC.
  const std::filesystem::path nomeada = platform::CaminhoUtf8(pedida);
  if (TerminaEmDll(nomeada.wstring()) &&
      (nomeada.has_parent_path() || _wcsicmp(nomeada.c_str(), kBiblioteca) != 0)) {
    // A file named there and missing leaves the usual search to say what it found.
    if (nomeada.is_absolute()) {
      if (ExisteArquivo(nomeada)) lugares.push_back(nomeada);
    } else if (nomeada.has_parent_path()) {
      if (ExisteArquivo(programa / nomeada)) lugares.push_back(programa / nomeada);
    } else {
      if (ExisteArquivo(programa / nomeada)) lugares.push_back(programa / nomeada);
      lugares.push_back(nomeada);
    }
  }
  if (ExisteArquivo(programa / kBiblioteca)) lugares.push_back(programa / kBiblioteca);
  lugares.emplace_back(kBiblioteca);
  if (const auto instalado = PastaDoFirebirdInstalado(); !instalado.empty() && ExisteArquivo(instalado / kBiblioteca))
    lugares.push_back(instalado / kBiblioteca);
  for (auto& arquivo : NoPath()) lugares.push_back(std::move(arquivo));
  for (const auto& arquivo : lugares) {
    HMODULE m = tentar(arquivo);
    if (m == nullptr) continue;
    Funcoes f;
    if (const char* falta = Resolver(m, f)) {
      falha.causa = FalhaCliente::Causa::SemFuncao;
      falha.funcao = falta;
      wchar_t nome[MAX_PATH * 2];
      const DWORD n = ::GetModuleFileNameW(m, nome, MAX_PATH * 2);
      falha.texto = platform::Utf8(std::wstring_view(nome, n));
      ::FreeLibrary(m);
      continue;
    }
    gModulo = m;
    gF = f;
    gCarregado.store(true, std::memory_order_release);
    return;
  }
  // Nothing found: a client of the other width (an ERP's, the Firebird installed for the other
  // width) is the likely cause, and says what to install better than "not found".
  if (falha.causa == FalhaCliente::Causa::Ausente) {
    std::vector<std::filesystem::path> outros;
    if (const auto pasta = SistemaDaOutraLargura(); !pasta.empty()) outros.push_back(pasta / kBiblioteca);
    if (const auto pasta = PastaDoFirebirdInstalado(true); !pasta.empty()) outros.push_back(pasta / kBiblioteca);
    for (const auto& arquivo : outros) {
      const auto maquina = MaquinaDaBiblioteca(arquivo);
      if (maquina && *maquina == kOutraMaquina) {
        falha.causa = FalhaCliente::Causa::OutraArquitetura;
        falha.achado = Utf8(arquivo);
        break;
      }
    }
  }
  throw EBancoDados(ExplicarFalhaCliente(falha));
}

// The library's function, or null when it is not loaded.
template <class F>
F Funcao(F Funcoes::*qual) {
  return gCarregado.load(std::memory_order_acquire) ? gF.*qual : nullptr;
}

// What a call answers while no library is loaded (the program never calls one before
// ExigirClienteFirebird succeeded): "unavailable".
ISC_STATUS Indisponivel(ISC_STATUS* st) {
  if (st != nullptr) {
    st[0] = isc_arg_gds;
    st[1] = isc_unavailable;
    st[2] = isc_arg_end;
  }
  return isc_unavailable;
}

template <class F, class... A>
ISC_STATUS Chamar(F Funcoes::*qual, ISC_STATUS* st, A... a) {
  const F f = Funcao(qual);
  return f != nullptr ? f(st, a...) : Indisponivel(st);
}

// isc_start_multiple's description of one database in a transaction.
struct Teb {
  isc_db_handle* banco;
  int tamanhoTpb;
  const char* tpb;
};

}  // namespace

void ExigirClienteFirebird(const std::string& pedida) {
  if (gCarregado.load(std::memory_order_acquire)) return;
  std::lock_guard l(gCarga);
  if (!gCarregado.load(std::memory_order_relaxed)) Carregar(pedida);
}

std::filesystem::path ArquivoDoClienteFirebird() {
  if (!gCarregado.load(std::memory_order_acquire)) return {};
  wchar_t nome[MAX_PATH * 2];
  const DWORD n = ::GetModuleFileNameW(gModulo, nome, MAX_PATH * 2);
  return n == 0 || n == MAX_PATH * 2 ? std::filesystem::path() : std::filesystem::path(std::wstring(nome, n));
}

}  // namespace data

// The client's functions as ibase.h declares them, each calling the loaded library's own.
using data::Funcoes;

ISC_STATUS ISC_EXPORT isc_attach_database(ISC_STATUS* st, short n, const ISC_SCHAR* nome, isc_db_handle* db,
                                          short tamanhoDpb, const ISC_SCHAR* dpb) {
  return data::Chamar(&Funcoes::attach, st, n, nome, db, tamanhoDpb, dpb);
}

ISC_STATUS ISC_EXPORT isc_create_database(ISC_STATUS* st, short n, const ISC_SCHAR* nome, isc_db_handle* db,
                                          short tamanhoDpb, const ISC_SCHAR* dpb, short tipo) {
  return data::Chamar(&Funcoes::create, st, n, nome, db, tamanhoDpb, dpb, tipo);
}

ISC_STATUS ISC_EXPORT isc_detach_database(ISC_STATUS* st, isc_db_handle* db) {
  return data::Chamar(&Funcoes::detach, st, db);
}

ISC_STATUS ISC_EXPORT isc_start_multiple(ISC_STATUS* st, isc_tr_handle* tr, short n, void* tebs) {
  return data::Chamar(&Funcoes::startMultiple, st, tr, n, tebs);
}

// The variadic form is the library's own shorthand for isc_start_multiple: each database comes
// as (handle pointer, TPB length, TPB), the length promoted to int.
ISC_STATUS ISC_EXPORT_VARARG isc_start_transaction(ISC_STATUS* st, isc_tr_handle* tr, short n, ...) {
  std::vector<data::Teb> tebs(n > 0 ? static_cast<std::size_t>(n) : 0);
  va_list a;
  va_start(a, n);
  for (auto& t : tebs) {
    t.banco = va_arg(a, isc_db_handle*);
    t.tamanhoTpb = va_arg(a, int);
    t.tpb = va_arg(a, const char*);
  }
  va_end(a);
  return data::Chamar(&Funcoes::startMultiple, st, tr, n, static_cast<void*>(tebs.data()));
}

ISC_STATUS ISC_EXPORT isc_commit_transaction(ISC_STATUS* st, isc_tr_handle* tr) {
  return data::Chamar(&Funcoes::commit, st, tr);
}

ISC_STATUS ISC_EXPORT isc_rollback_transaction(ISC_STATUS* st, isc_tr_handle* tr) {
  return data::Chamar(&Funcoes::rollback, st, tr);
}

ISC_STATUS ISC_EXPORT isc_dsql_allocate_statement(ISC_STATUS* st, isc_db_handle* db, isc_stmt_handle* stmt) {
  return data::Chamar(&Funcoes::allocate, st, db, stmt);
}

ISC_STATUS ISC_EXPORT isc_dsql_prepare(ISC_STATUS* st, isc_tr_handle* tr, isc_stmt_handle* stmt,
                                       unsigned short tamanho, const ISC_SCHAR* comando,
                                       unsigned short dialeto, XSQLDA* saida) {
  return data::Chamar(&Funcoes::prepare, st, tr, stmt, tamanho, comando, dialeto, saida);
}

ISC_STATUS ISC_EXPORT isc_dsql_describe(ISC_STATUS* st, isc_stmt_handle* stmt, unsigned short dialeto,
                                        XSQLDA* saida) {
  return data::Chamar(&Funcoes::describe, st, stmt, dialeto, saida);
}

ISC_STATUS ISC_EXPORT isc_dsql_describe_bind(ISC_STATUS* st, isc_stmt_handle* stmt, unsigned short dialeto,
                                             XSQLDA* entrada) {
  return data::Chamar(&Funcoes::describeBind, st, stmt, dialeto, entrada);
}

ISC_STATUS ISC_EXPORT isc_dsql_execute(ISC_STATUS* st, isc_tr_handle* tr, isc_stmt_handle* stmt,
                                       unsigned short dialeto, const XSQLDA* entrada) {
  return data::Chamar(&Funcoes::execute, st, tr, stmt, dialeto, entrada);
}

ISC_STATUS ISC_EXPORT isc_dsql_fetch(ISC_STATUS* st, isc_stmt_handle* stmt, unsigned short dialeto,
                                     const XSQLDA* saida) {
  return data::Chamar(&Funcoes::fetch, st, stmt, dialeto, saida);
}

ISC_STATUS ISC_EXPORT isc_dsql_free_statement(ISC_STATUS* st, isc_stmt_handle* stmt, unsigned short opcao) {
  return data::Chamar(&Funcoes::freeStatement, st, stmt, opcao);
}

ISC_STATUS ISC_EXPORT fb_cancel_operation(ISC_STATUS* st, isc_db_handle* db, ISC_USHORT como) {
  return data::Chamar(&Funcoes::cancel, st, db, como);
}

ISC_LONG ISC_EXPORT fb_interpret(ISC_SCHAR* texto, unsigned int tamanho, const ISC_STATUS** vetor) {
  const auto f = data::Funcao(&Funcoes::interpret);
  return f != nullptr ? f(texto, tamanho, vetor) : 0;
}
