#pragma once
// What the clerk reads when the database cannot be opened: a first line in Portuguese that names
// the cause and the database and says what to do, then the client library's own text.

#include <string>
#include <vector>

namespace data {

struct FalhaConexao {
  std::vector<long> codigos;  // the client's status codes, in order
  int erroSistema = 0;        // the operating system's errno the client reported, or 0
  std::string texto;          // the client's own text
  std::string banco;          // the Database parameter
  std::string arquivo;        // the connection file it came from
};

// The message for a failed attach; the client's text alone for a fault the shop rarely meets.
std::string ExplicarFalhaConexao(const FalhaConexao& f);

}  // namespace data
