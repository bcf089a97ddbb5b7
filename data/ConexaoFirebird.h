#pragma once
// A connection to a Firebird database, through Firebird's own client library. The ERP's comes
// from "dbxconnections.ini" at every connect and is only ever read; the program's own print
// history is the one connection that writes (SetGravacao).

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "data/AlcaFirebird.h"
#include "data/MotorEmbutido.h"
#include "data/Tabela.h"

namespace etq {
class Cancelamento;
}

namespace data {

class ExecucaoFirebird;
class VigiaServidor;

// A database failure, with the client library's own text and its status codes.
class EBancoDados : public std::runtime_error {
public:
  explicit EBancoDados(const std::string& texto, std::vector<long> codigos = {})
      : std::runtime_error(texto), codigos_(std::move(codigos)) {}
  const std::vector<long>& Codigos() const { return codigos_; }
  // The attachment is gone (network down, server shut down): it cannot be used again.
  bool ConexaoPerdida() const;

private:
  std::vector<long> codigos_;
};

// A parameter value bound to a query: unset (NULL), a whole number or a UTF-8 text.
struct ValorParametro {
  enum class Tipo { Nulo, Inteiro, Texto } tipo = Tipo::Nulo;
  std::int64_t inteiro = 0;
  std::string texto;

  static ValorParametro Int(std::int64_t v) { return {Tipo::Inteiro, v, {}}; }
  static ValorParametro Str(std::string v) { return {Tipo::Texto, 0, std::move(v)}; }
};

// The folder of the running program; the current folder when the system does not say.
std::filesystem::path PastaDoExecutavel();

class ConexaoFirebird {
public:
  static constexpr const char* kArquivoConexoes = "dbxconnections.ini";
  static constexpr std::chrono::milliseconds kEsperaPadrao{30000};

  // `pasta` is where the parameter files are looked for; the connection name names the section.
  explicit ConexaoFirebird(std::filesystem::path pasta = PastaDoExecutavel(),
                           std::string nomeConexao = "MORVEKEMPRESARIAL");
  // The parameter files are taken from the first of `pastas` that holds the connection file.
  explicit ConexaoFirebird(std::vector<std::filesystem::path> pastas,
                           std::string nomeConexao = "MORVEKEMPRESARIAL");
  // Parameters given here, not read from a file (a database of the program's own). `origem`
  // stands for the file in messages.
  ConexaoFirebird(std::vector<std::pair<std::string, std::string>> parametros, std::string origem);
  ~ConexaoFirebird();
  ConexaoFirebird(const ConexaoFirebird&) = delete;
  ConexaoFirebird& operator=(const ConexaoFirebird&) = delete;

  // Loads the parameters and attaches, when not connected. A failure leaves it closed, so the
  // next call tries again from the file.
  void Open();
  void Close();
  bool Connected() const { return db_ != AlcaFirebird{}; }

  // The folder the parameters come from (the first one searched until a connect finds the file).
  const std::filesystem::path& Pasta() const { return pasta_; }
  // The parameters loaded at the last connect (empty while closed).
  const std::vector<std::pair<std::string, std::string>>& Params() const { return params_; }

  // The files of this machine the connection reads: the connection file and, when the database
  // is a file here (a path, or a server on this machine by any of its names), the database. Read
  // from the connection file without connecting; empty when no connection file is found. For a
  // port that must never write over them.
  struct ArquivoLocal {
    std::filesystem::path caminho;
    std::string descricao;  // as the clerk reads it: "o banco de dados"
  };
  std::vector<ArquivoLocal> ArquivosLocais() const;

  // How long the server may go without answering (the attach, or any call of a query) before
  // the call is broken off and fails with EBancoDados; at least one second.
  void SetTempoEspera(std::chrono::milliseconds espera);
  std::chrono::milliseconds TempoEspera() const { return espera_; }
  // A stop request that breaks off the attach or query waiting on the server: it then throws
  // etq::Cancelado. Null: none.
  void SetCancelamento(const etq::Cancelamento* pedido);

  // Read-write transactions from the next connect on. Never for the ERP's database.
  void SetGravacao(bool gravar) { gravacao_ = gravar; }
  // A connect that finds no database file creates it (UTF-8 texts), when the engine or the
  // server lets this user.
  void SetCriarSeFaltar(bool criar) { criarSeFaltar_ = criar; }
  // The last connect created the database.
  bool Criou() const { return criou_; }

  // Runs a query with positional "?" parameters in a transaction of its own and returns
  // every row (none for a statement that returns no rows). Connects first when closed. Either all rows come back or an EBancoDados is thrown;
  // when it says the connection was lost, the connection is closed for the next call to retry.
  Tabela Executar(const std::string& comando, const std::vector<ValorParametro>& parametros);

  // Statements that return no rows, run in order in one transaction: all of them or none. The
  // same command text is prepared once. A failure throws EBancoDados as Executar does.
  struct Instrucao {
    std::string comando;
    std::vector<ValorParametro> parametros;
  };
  void ExecutarEmTransacao(const std::vector<Instrucao>& instrucoes);

private:
  void BeforeConnect();
  std::string Param(const std::string& chave, const std::string& padrao = "") const;
  // The parameter blocks of the attach and of each transaction, from the parameters loaded;
  // `arquivo` names where they came from in the messages.
  int LerDialeto(const std::string& arquivo) const;
  std::string MontarTpb(const std::string& arquivo) const;
  std::string MontarDpb() const;
  // Attaches to `banco` (a TCP `porta`, or -1 for a file here), creating it when allowed and
  // missing; a failure says why as the clerk reads it.
  void Anexar(const std::string& banco, const std::string& arquivo, const std::string& dpb, int porta,
              const MotorEmbutido& motor);
  // Runs `corpo` in a transaction of its own, watched: committed when it returns, rolled back
  // with its statements dropped when anything fails, the connection closed when its link is gone.
  void Rodar(const std::function<void(ExecucaoFirebird&)>& corpo);
  void Descartar();
  VigiaServidor& Vigiar();

  std::vector<std::filesystem::path> pastas_;
  std::filesystem::path pasta_;
  std::string nomeConexao_;
  std::vector<std::pair<std::string, std::string>> params_;
  bool parametrosCarregados_ = false;
  // Parameters given to the constructor instead of a file, and the name that stands for it.
  std::optional<std::vector<std::pair<std::string, std::string>>> fixos_;
  std::string origem_;
  bool gravacao_ = false;
  bool criarSeFaltar_ = false;
  bool criou_ = false;
  AlcaFirebird db_{};
  // Held from before the attach to a local file until the detach.
  MarcaDoBanco marca_;
  int dialeto_ = 3;
  std::string tpb_;
  std::chrono::milliseconds espera_ = kEsperaPadrao;
  const etq::Cancelamento* pedido_ = nullptr;
  // Started at the first attach, joined in the destructor.
  std::unique_ptr<VigiaServidor> vigia_;
};

}  // namespace data
