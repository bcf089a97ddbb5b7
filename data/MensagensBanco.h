#pragma once
// What the clerk reads when the database cannot be opened: a first line in Portuguese that names
// the cause and the database and says what to do, then the client library's own text.

#include <string>
#include <vector>

namespace data {

struct FalhaConexao {
  std::vector<long> codigos;  // the client's status codes, in order
  int erroSistema = 0;        // errno of the client's system error (Windows codes mapped), or 0
  std::string texto;          // the client's own text
  std::string banco;          // the Database parameter
  std::string arquivo;        // the connection file it came from
};

// The message for a failed attach: a first line for the clerk, then the client's own text.
std::string ExplicarFalhaConexao(const FalhaConexao& f);

// A local database file held by a program of another user whose engine coordinates through
// another lock folder (see MarcaDoBanco): the two cannot read it together.
struct FalhaTravas {
  std::string banco;    // the Database parameter
  std::string arquivo;  // the connection file it came from
  std::string usuario;  // the user to add to Firebird's group ("" unknown)
};

std::string ExplicarFalhaTravas(const FalhaTravas& f);

// Why the program could not use Firebird's client library (fbclient.dll on Windows, which the
// program loads when it first connects).
struct FalhaCliente {
  enum class Causa {
    Ausente,           // found nowhere
    OutraArquitetura,  // one of the other width (32 or 64 bits) than the program's
    Corrompido,        // no Windows library at all: cut short, damaged, or another kind of file
    NaoCarregou,       // found but it would not load (a library it needs is missing)
    SemFuncao,         // loaded, but without a function the program calls (too old)
  } causa = Causa::Ausente;
  std::string arquivo;  // the library's file name
  std::string achado;   // the file found that would not do (OutraArquitetura, Corrompido)
  std::string pasta;    // the program's folder, where a copy of the library is looked for first
  std::string funcao;   // the missing function (SemFuncao)
  std::string texto;    // the system's own text
  int bits = 64;                 // the program's width: the client must be as wide
  std::string outroInstalador;   // the installer of the edition of the other width (OutraArquitetura)
};

std::string ExplicarFalhaCliente(const FalhaCliente& f);

}  // namespace data
