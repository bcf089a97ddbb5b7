#pragma once
// Rows of a query held in memory. Cells live in one flat array of 8-byte slots and texts in one
// shared buffer, so a table of 100,000 rows costs a few allocations instead of one per cell.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace data {

enum class TipoCampo {
  Inteiro,     // 32-bit (or wider) whole number
  Texto,       // text(n), UTF-8
  TextoFixo,   // fixed text(n): keeps its trailing blanks
  Decimal,     // fixed-point: the value times 10^escala, never a binary float
};

struct Campo {
  std::string nome;  // column name of the result, as the server reports it
  TipoCampo tipo = TipoCampo::Texto;
  int tamanho = 0;   // characters for texts, digits for decimals
  int escala = 0;    // digits after the point, decimals only
  bool obrigatorio = false;
};

class Tabela {
public:
  Tabela() = default;
  explicit Tabela(std::vector<Campo> campos);

  const std::vector<Campo>& Campos() const { return campos_; }
  // Case-insensitive, as field look-ups by name have always been; -1 when absent.
  int IndiceCampo(std::string_view nome) const;

  std::size_t Linhas() const { return ordem_.size(); }

  bool Nulo(std::size_t linha, std::size_t coluna) const;
  // Whole numbers, and decimals as their unscaled value.
  std::int64_t Numero(std::size_t linha, std::size_t coluna) const;
  std::string_view Texto(std::size_t linha, std::size_t coluna) const;

  void DefinirNulo(std::size_t linha, std::size_t coluna);
  void DefinirNumero(std::size_t linha, std::size_t coluna, std::int64_t valor);
  void DefinirTexto(std::size_t linha, std::size_t coluna, std::string_view valor);

  // A row of NULLs, at the end or before `linha`.
  std::size_t AcrescentarLinha();
  void InserirLinha(std::size_t linha);
  void ExcluirLinha(std::size_t linha);

  // A column of NULLs before column `coluna` (or at the end), in every row.
  void InserirColuna(std::size_t coluna, Campo campo);

  // Gives back the room left over from growing while rows arrived.
  void Compactar();

  // Memory held by the rows, for the benchmark's bytes-per-row figure.
  std::size_t BytesOcupados() const;

private:
  std::size_t Slot(std::size_t linha, std::size_t coluna) const;

  std::vector<Campo> campos_;
  std::vector<std::uint64_t> slots_;   // physical row * columns + column
  std::vector<std::uint64_t> nulos_;   // one bit per column, per physical row
  std::vector<std::uint32_t> ordem_;   // row number -> physical row
  std::string textos_;                 // text slot = offset << 32 | length
};

}  // namespace data
