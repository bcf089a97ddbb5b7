// A stand-in for Firebird's client library in the Windows tests, whose machine has no
// fbclient.dll: it takes the calls the program makes, answers a missing database file as the real
// client on Windows does (a Windows error code), attaches to a server on 127.0.0.1 as the real
// one waits for a server's answer (a blocking recv(), which only the program can break off),
// fails every prepare with a text naming the query, and keeps a log of the calls for the test
// to read. Built with FALSO_ANTIGO it lacks
// fb_cancel_operation, as the clients before Firebird 2.5 do.

#include <winsock2.h>

#include <ibase.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>

namespace {

std::string gChamadas;

// Handles are integers in a 64-bit client and pointers in a 32-bit one: the log shows them as
// the same numbers in both editions.
template <class H>
H Alca(std::uintptr_t n) {
  if constexpr (std::is_pointer_v<H>)
    return reinterpret_cast<H>(n);
  else
    return static_cast<H>(n);
}
template <class H>
std::string Num(H h) {
  if constexpr (std::is_pointer_v<H>)
    return std::to_string(reinterpret_cast<std::uintptr_t>(h));
  else
    return std::to_string(h);
}

const isc_db_handle kBanco = Alca<isc_db_handle>(7);
const isc_tr_handle kTransacao = Alca<isc_tr_handle>(9);
const isc_stmt_handle kComando = Alca<isc_stmt_handle>(11);

ISC_STATUS Ok(ISC_STATUS* st) {
  st[0] = isc_arg_gds;
  st[1] = 0;
  st[2] = isc_arg_end;
  return 0;
}

// isc_start_multiple's description of one database.
struct Teb {
  isc_db_handle* banco;
  int tamanhoTpb;
  const char* tpb;
};

std::string gTexto;

}  // namespace

extern "C" const char* falso_chamadas() { return gChamadas.c_str(); }

ISC_STATUS ISC_EXPORT isc_attach_database(ISC_STATUS* st, short, const ISC_SCHAR* nome, isc_db_handle* db,
                                          short, const ISC_SCHAR*) {
  gChamadas += std::string("attach ") + nome + ";";
  if (std::strncmp(nome, "127.0.0.1/", 10) == 0) {
    WSADATA d;
    ::WSAStartup(MAKEWORD(2, 2), &d);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<u_short>(std::atoi(nome + 10)));
    const SOCKET s = ::socket(AF_INET, SOCK_STREAM, 0);
    char resposta;
    if (::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) ::recv(s, &resposta, 1, 0);
    ::closesocket(s);
    const ISC_STATUS erro[] = {isc_arg_gds, isc_network_error, isc_arg_string, reinterpret_cast<ISC_STATUS>("127.0.0.1"),
                               isc_arg_gds, isc_net_read_err, isc_arg_end};
    std::memcpy(st, erro, sizeof erro);
    return isc_network_error;
  }
  if (std::strstr(nome, "EXISTE") != nullptr) {
    *db = kBanco;
    return Ok(st);
  }
  static std::string arquivo;
  arquivo = nome;
  const ISC_STATUS erro[] = {isc_arg_gds, isc_io_error, isc_arg_string, reinterpret_cast<ISC_STATUS>("CreateFile (open)"),
                             isc_arg_string, reinterpret_cast<ISC_STATUS>(arquivo.c_str()), isc_arg_gds,
                             isc_io_open_err, isc_arg_win32, 2, isc_arg_end};
  std::memcpy(st, erro, sizeof erro);
  return isc_io_error;
}

ISC_STATUS ISC_EXPORT isc_create_database(ISC_STATUS* st, short, const ISC_SCHAR* nome, isc_db_handle*,
                                          short, const ISC_SCHAR*, short) {
  gChamadas += std::string("create ") + nome + ";";
  st[0] = isc_arg_gds;
  st[1] = isc_unavailable;
  st[2] = isc_arg_end;
  return isc_unavailable;
}

ISC_STATUS ISC_EXPORT isc_detach_database(ISC_STATUS* st, isc_db_handle* db) {
  gChamadas += "detach " + Num(*db) + ";";
  *db = 0;
  return Ok(st);
}

ISC_STATUS ISC_EXPORT isc_start_multiple(ISC_STATUS* st, isc_tr_handle* tr, short n, void* tebs) {
  const auto* t = static_cast<const Teb*>(tebs);
  gChamadas += "start " + std::to_string(n) + " " + Num(*t[0].banco) + " " +
               std::to_string(t[0].tamanhoTpb) + " " + std::to_string(static_cast<int>(t[0].tpb[0])) + ";";
  *tr = kTransacao;
  return Ok(st);
}

ISC_STATUS ISC_EXPORT isc_commit_transaction(ISC_STATUS* st, isc_tr_handle* tr) {
  gChamadas += "commit;";
  *tr = 0;
  return Ok(st);
}

ISC_STATUS ISC_EXPORT isc_rollback_transaction(ISC_STATUS* st, isc_tr_handle* tr) {
  gChamadas += "rollback " + Num(*tr) + ";";
  *tr = 0;
  return Ok(st);
}

ISC_STATUS ISC_EXPORT isc_dsql_allocate_statement(ISC_STATUS* st, isc_db_handle* db, isc_stmt_handle* stmt) {
  gChamadas += "allocate " + Num(*db) + ";";
  *stmt = kComando;
  return Ok(st);
}

ISC_STATUS ISC_EXPORT isc_dsql_prepare(ISC_STATUS* st, isc_tr_handle* tr, isc_stmt_handle* stmt, unsigned short,
                                       const ISC_SCHAR* comando, unsigned short dialeto, XSQLDA*) {
  gChamadas += "prepare " + Num(*tr) + " " + Num(*stmt) + " " + std::to_string(dialeto) + ";";
  gTexto = std::string("falso: ") + comando;
  const ISC_STATUS erro[] = {isc_arg_gds, isc_random, isc_arg_string, reinterpret_cast<ISC_STATUS>(gTexto.c_str()),
                             isc_arg_end};
  std::memcpy(st, erro, sizeof erro);
  return isc_random;
}

ISC_STATUS ISC_EXPORT isc_dsql_describe(ISC_STATUS* st, isc_stmt_handle*, unsigned short, XSQLDA*) { return Ok(st); }
ISC_STATUS ISC_EXPORT isc_dsql_describe_bind(ISC_STATUS* st, isc_stmt_handle*, unsigned short, XSQLDA*) { return Ok(st); }
ISC_STATUS ISC_EXPORT isc_dsql_execute(ISC_STATUS* st, isc_tr_handle*, isc_stmt_handle*, unsigned short, const XSQLDA*) {
  return Ok(st);
}
ISC_STATUS ISC_EXPORT isc_dsql_fetch(ISC_STATUS* st, isc_stmt_handle*, unsigned short, const XSQLDA*) {
  Ok(st);
  return 100;
}

ISC_STATUS ISC_EXPORT isc_dsql_free_statement(ISC_STATUS* st, isc_stmt_handle* stmt, unsigned short) {
  gChamadas += "free " + Num(*stmt) + ";";
  *stmt = 0;
  return Ok(st);
}

// One line per error code: the code, then its texts.
ISC_LONG ISC_EXPORT fb_interpret(ISC_SCHAR* texto, unsigned int tamanho, const ISC_STATUS** vetor) {
  const ISC_STATUS* p = *vetor;
  if (*p != isc_arg_gds) return 0;
  std::string linha = "codigo " + std::to_string(p[1]);
  for (p += 2; *p != isc_arg_end && *p != isc_arg_gds; p += 2)
    if (*p == isc_arg_string) linha += std::string(" ") + reinterpret_cast<const char*>(p[1]);
  *vetor = p;
  std::strncpy(texto, linha.c_str(), tamanho - 1);
  texto[tamanho - 1] = '\0';
  return static_cast<ISC_LONG>(std::strlen(texto));
}

#ifndef FALSO_ANTIGO
ISC_STATUS ISC_EXPORT fb_cancel_operation(ISC_STATUS* st, isc_db_handle*, ISC_USHORT) { return Ok(st); }
#endif
