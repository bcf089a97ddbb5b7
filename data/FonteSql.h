#pragma once
// A record source: a parameterised query whose rows are held in memory with a tick column and an
// optional in-memory LIKE filter. The print job walks it as a labels::FonteRegistros; a table
// model reads and edits its rows by visible row number.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/ConexaoFirebird.h"
#include "data/Filtro.h"
#include "data/Tabela.h"
#include "labels/FonteRegistros.h"

namespace data {

// A command text with ":NAME" parameters, turned into "?" placeholders. Colons inside string
// literals, quoted names and comments are left alone.
struct ComandoPreparado {
  std::string texto;                 // as sent to the server
  std::vector<std::string> ordem;    // parameter name of each "?", in order
  std::vector<std::string> nomes;    // each name once, in order of first use
};
ComandoPreparado PrepararComando(const std::string& comando);

struct Parametro {
  std::string nome;
  ValorParametro valor;  // unset (NULL) until given
};

class FonteSql final : public labels::FonteRegistros {
public:
  static constexpr const char* kCampoMarca = "TARCALC_STATUSINSERCAO";

  // `nome` is the in-memory table's name ("GridProdAll_CadCds"); the query, provider and binding
  // take the same stem. `declaraParametros` false: the table passes no parameter to its query.
  FonteSql(ConexaoFirebird& conexao, std::string nome, const std::string& comando,
           bool declaraParametros = true);

  const std::string& Nome() const { return nome_; }
  std::string Stem() const;
  std::string NomeProvedor() const { return Stem() + "_CadDsp"; }
  std::string NomeVinculo() const { return Stem() + "_CadDts"; }
  const std::string& Comando() const { return comando_.texto; }

  // Runs the query with the parameters held and keeps every row, or throws and stays closed.
  void Open();
  void Close();
  bool Active() const { return tabela_.has_value(); }
  // Close, open, and switch the in-memory filter off (the filter actions' "read again").
  void LerNovamente();

  // The table's parameter list comes from the command text; values start unset.
  void FetchParams();
  std::vector<Parametro>& Params() { return params_; }
  Parametro& ParamByName(const std::string& nome);

  // In-memory filter. Setting an expression checks it; Filtered(true) applies it.
  void SetFilter(const std::string& expressao);
  const std::string& Filter() const { return expressaoFiltro_; }
  void SetFiltered(bool ligado);
  bool Filtered() const { return filtrado_; }
  // The filter compares texts folded (no case, no accents). The folded texts of a field are made
  // once per reading of the rows, at its first filter, and kept.
  void SetFiltroDobrado(bool ligado);

  // A view worked out from the rows at every reading: it may add columns and set values (a
  // tick) in the table, and returns the table's rows to show, in order. It stays through
  // Reabrir (a job's refresh shows it again over current data) and goes with LerNovamente.
  using Vista = std::function<std::vector<std::uint32_t>(Tabela&)>;
  void SetVista(Vista vista);
  bool TemVista() const { return static_cast<bool>(vista_); }

  // Rows as shown: every row, or the rows that passed the filter (plus rows inserted since).
  std::size_t RecordCount() const { return visiveis_.size(); }
  const std::vector<Campo>& Campos() const;
  const Tabela& Dados() const;  // all rows held, unfiltered
  bool Nulo(std::size_t linha, std::size_t coluna) const;
  std::string Texto(std::size_t linha, std::size_t coluna) const;  // display text, "" for NULL
  std::int64_t Numero(std::size_t linha, std::size_t coluna) const;
  void DefinirTexto(std::size_t linha, std::size_t coluna, const std::string& valor);
  void DefinirNumero(std::size_t linha, std::size_t coluna, std::int64_t valor);
  void DefinirNulo(std::size_t linha, std::size_t coluna);
  void InserirLinha(std::size_t linha);  // a row of NULLs before `linha` (or at the end)
  void ExcluirLinha(std::size_t linha);
  bool TemMarca() const;
  bool Marcado(std::size_t linha) const;  // tick "T", exactly
  void Marcar(std::size_t linha, bool marcado);
  // Rows changed by hand since the rows were read (a value set, a row inserted or deleted),
  // filtered out or not: what reading them again throws away. Ticks are not changes.
  std::size_t Alteradas() const;

  // labels::FonteRegistros: the cursor over the rows as shown.
  void First() override;
  void Next() override;
  bool Eof() const override;
  std::string AsString(const std::string& campo) const override;
  std::int32_t AsInteger(const std::string& campo) const override;
  labels::Moeda AsCurrency(const std::string& campo) const override;
  void Reabrir() override;
  void Reabrir(std::int32_t primeiroParametro) override;
  void Reabrir(const std::string& primeiroParametro) override;

private:
  void ExigirAberta() const;
  std::size_t Coluna(const std::string& campo) const;
  std::size_t LinhaAtual() const;
  void AplicarFiltro();
  void EsquecerDobrados() { dobrados_.coluna = -1; }
  // Sets a value without counting it as a change by hand (a tick).
  void GravarTexto(std::size_t linha, std::size_t coluna, const std::string& valor);
  void MarcarAlterada(std::uint32_t linhaTabela);

  // The filter field's texts folded, one after another, by row of the table.
  struct Dobrados {
    int coluna = -1;
    std::string texto;
    std::vector<std::uint32_t> inicio;  // rows + 1 offsets
  };

  ConexaoFirebird& conexao_;
  std::string nome_;
  ComandoPreparado comando_;
  bool declaraParametros_;
  std::vector<Parametro> params_;
  std::optional<Tabela> tabela_;
  std::vector<std::uint32_t> visiveis_;  // row numbers of the table, in order
  Vista vista_;
  std::vector<std::uint32_t> daVista_;   // the rows the view shows, while there is one
  // By row of the table: 0 as read, 1 changed, 2 inserted; and the rows read that were deleted.
  std::vector<std::uint8_t> alteradas_;
  std::size_t excluidas_ = 0;
  std::size_t cursor_ = 0;
  std::string expressaoFiltro_;
  std::optional<FiltroLike> filtro_;
  bool filtrado_ = false;
  bool dobrado_ = false;
  Dobrados dobrados_;
};

}  // namespace data
