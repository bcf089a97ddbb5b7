/*
 * Turns what is known about a failure to reach the database into a message for the clerk: a first
 * line in Portuguese that names the database and says what to do, then the client's or system's
 * own text. For a failed attach, Primeira tests the status codes in a fixed order and returns at
 * the first cause it recognizes. When it recognizes none, ExplicarFalhaConexao writes a general
 * first line instead. Lock-folder conflicts and client-library failures each get one message built
 * only from their own struct.
 */
#include "MensagensBanco.h"

#include <ibase.h>

#include <algorithm>
#include <cerrno>

namespace data {

namespace {

// A code counts wherever it sits in the status vector, not only first; an empty vector matches
// nothing.
bool Tem(const FalhaConexao& f, long codigo) {
  return std::find(f.codigos.begin(), f.codigos.end(), codigo) != f.codigos.end();
}

// The checks run top down and the first match returns, so a vector holding both isc_login and
// isc_network_error gets the login message; an empty string means no known cause.
std::string Primeira(const FalhaConexao& f) {
  const std::string onde = "'" + f.banco + "'";
  const std::string conexao = "na linha Database de " + f.arquivo;
  if (Tem(f, isc_login))
    return "O banco de dados " + onde + " recusou o usuário ou a senha: confira as linhas "
           "User_Name e Password de " + f.arquivo + ".";
  if (Tem(f, isc_already_opened))
    return "O banco de dados " + onde + " está aberto por outro programa que não o compartilha "
           "(o servidor Firebird, ou um programa de outro usuário): feche esse programa, ou leia o "
           "banco pelo servidor (Database=localhost:" + f.banco + ").";
  if (Tem(f, isc_network_error)) {
    // The lookup code only matters inside a network error; a network error without it gets the
    // "not answering" line.
    if (Tem(f, isc_net_lookup_err))
      return "O servidor do banco de dados " + onde + " não foi encontrado na rede: confira o "
             "nome do servidor " + conexao + ".";
    return "O servidor do banco de dados " + onde + " não atende: confira se o servidor está "
           "ligado e na rede e se o Firebird roda nele, e o endereço " + conexao + ".";
  }
  // Both I/O codes are needed. An erroSistema other than ENOENT, EACCES or EPERM (0, for one)
  // drops through to the later checks, and to the empty result if none match.
  if (Tem(f, isc_io_error) && Tem(f, isc_io_open_err)) {
    if (f.erroSistema == ENOENT)
      return "O banco de dados " + onde + " não existe: confira o caminho " + conexao + ".";
    if (f.erroSistema == EACCES || f.erroSistema == EPERM)
      return "Sem permissão para abrir o banco de dados " + onde + ": o usuário precisa poder ler "
             "e gravar o arquivo (o dono dele, ou o seu grupo).";
  }
  // A file the user may read but not write: the engine opens a database for writing even to
  // read it (it records each transaction).
  if (Tem(f, isc_no_priv) && f.texto.find("read-write access to database") != std::string::npos)
    return "Sem permissão para gravar no banco de dados " + onde + ": o Firebird grava no arquivo "
           "mesmo só para ler (registra cada leitura), e este usuário só pode lê-lo. Dê ao usuário "
           "permissão de gravação no arquivo (o dono dele, ou o seu grupo com permissão de "
           "gravação), ou leia o banco pelo servidor (Database=localhost:" + f.banco + " em " +
           f.arquivo + ").";
  // The empty string tells ExplicarFalhaConexao to write its general first line.
  return {};
}

}  // namespace

std::string ExplicarFalhaConexao(const FalhaConexao& f) {
  std::string primeira = Primeira(f);
  // A cause the shop rarely meets still gets a first line in Portuguese; the client's own
  // words follow it.
  if (primeira.empty())
    primeira = "O banco de dados '" + f.banco + "' não pôde ser aberto (o motivo dado pelo Firebird "
               "vem a seguir): confira a linha Database de " + f.arquivo + " e se o Firebird está no ar.";
  // The client's text always follows a newline, so an empty texto leaves the message ending in
  // "\n".
  return primeira + "\n" + f.texto;
}

std::string ExplicarFalhaTravas(const FalhaTravas& f) {
  // Both branches leave the "(sudo adduser" parenthesis open; the closing "; depois ... )." below
  // closes it. With no known user, the literal word USUÁRIO stands in the command for the clerk to
  // replace.
  const std::string grupo =
      f.usuario.empty()
          ? "ponha no grupo firebird o usuário de fora dele (sudo adduser USUÁRIO firebird"
          : "ponha o usuário " + f.usuario + " no grupo firebird (sudo adduser " + f.usuario + " firebird";
  return "O banco de dados '" + f.banco + "' está aberto por um programa de outro usuário que não "
         "compartilha com este as travas do Firebird (um dos dois usuários está fora do grupo "
         "firebird), e os dois juntos estragariam o banco: feche esse programa, leia o banco pelo "
         "servidor (Database=localhost:" + f.banco + " em " + f.arquivo + ") ou " + grupo +
         "; depois saia da sessão e entre de novo).";
}

std::string ExplicarFalhaCliente(const FalhaCliente& f) {
  // The program's width goes into the install advice and decides the other width below: bits 64
  // gives "32", and any other value gives "64".
  const std::string bits = std::to_string(f.bits);
  const std::string instalar =
      "instale o cliente do Firebird para Windows " + bits + " bits (o instalador do Firebird, com a "
      "opção de cliente), ou copie o " + f.arquivo + " de " + bits + " bits para a pasta do programa (" +
      f.pasta + ").";
  std::string primeira;
  switch (f.causa) {
    case FalhaCliente::Causa::Ausente:
      primeira = "O cliente do Firebird (" + f.arquivo + ") não foi encontrado, e sem ele o "
                 "programa não lê o banco de dados: " + instalar;
      break;
    case FalhaCliente::Causa::OutraArquitetura: {
      // Often the ERP's own copy: it stays where it is, for the ERP. The edition of the client's
      // width works with it as it is, so that one is named first.
      const std::string outros = f.bits == 64 ? "32" : "64";
      // With no path of the file found, the library's plain file name is shown instead.
      primeira = "O único cliente do Firebird encontrado (" + (f.achado.empty() ? f.arquivo : f.achado) +
                 ") é de " + outros + " bits, e este programa é de " + bits + " bits e não pode usá-lo: ";
      // The other edition's installer is offered only when known, and before the install advice,
      // joined to it by "; ou ".
      if (!f.outroInstalador.empty())
        primeira += "instale no lugar deste a edição de " + outros + " bits do programa (" + f.outroInstalador +
                    "), que funciona com esse cliente; ou ";
      primeira += instalar;
      break;
    }
    case FalhaCliente::Causa::Corrompido:
      primeira = "O cliente do Firebird (" + (f.achado.empty() ? f.arquivo : f.achado) +
                 ") não pôde ser carregado: o arquivo não é uma biblioteca do Windows válida "
                 "(está incompleto ou danificado); " + instalar;
      break;
    case FalhaCliente::Causa::NaoCarregou:
      primeira = "O cliente do Firebird (" + f.arquivo + ") não pôde ser carregado (falta algum "
                 "arquivo que ele usa): " + instalar;
      break;
    case FalhaCliente::Causa::SemFuncao:
      primeira = "O cliente do Firebird (" + f.arquivo + ") é antigo demais para o programa (não "
                 "tem a função " + f.funcao + "): " + instalar;
      break;
  }
  // Unlike the connection message, an empty system text adds no trailing newline.
  return f.texto.empty() ? primeira : primeira + "\n" + f.texto;
}

}  // namespace data
