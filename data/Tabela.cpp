/*
 * Each logical row maps through ordem_ to a physical row whose cells are consecutive 8-byte slots
 * and whose NULL marks are the bits of one word. A text slot packs an offset and length into
 * textos_. Inserting or deleting a row touches only ordem_, so cells never move; inserting a
 * column rebuilds every physical row.
 */
#include "Tabela.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace data {

namespace {

// ASCII-only folding: bytes outside A–Z, UTF-8 sequences included, must match exactly.
bool IguaisSemCaixa(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           const auto baixa = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
           return baixa(x) == baixa(y);
         });
}

}  // namespace

Tabela::Tabela(std::vector<Campo> campos) : campos_(std::move(campos)) {
  // The NULL marks of a row fit one 64-bit word.
  if (campos_.size() > 64) throw std::length_error("A query returns more than 64 columns");
}

int Tabela::IndiceCampo(std::string_view nome) const {
  for (std::size_t i = 0; i < campos_.size(); ++i)
    if (IguaisSemCaixa(campos_[i].nome, nome)) return static_cast<int>(i);
  return -1;
}

// Every accessor passes here for its bounds check; with ordem_ {5, 0, 3} and 4 columns, row 0,
// column 2 is slot 5*4+2 = 22.
std::size_t Tabela::Slot(std::size_t linha, std::size_t coluna) const {
  if (linha >= ordem_.size() || coluna >= campos_.size())
    throw std::out_of_range("Row or column out of range");
  return static_cast<std::size_t>(ordem_[linha]) * campos_.size() + coluna;
}

bool Tabela::Nulo(std::size_t linha, std::size_t coluna) const {
  // Called only for its bounds check, so the nulos_ index below is known to be valid.
  Slot(linha, coluna);
  return (nulos_[ordem_[linha]] >> coluna) & 1u;
}

std::int64_t Tabela::Numero(std::size_t linha, std::size_t coluna) const {
  // NULL is tested before the type, so a NULL text cell read as a number gives 0 rather than
  // throwing.
  if (Nulo(linha, coluna)) return 0;
  const auto t = campos_[coluna].tipo;
  if (t == TipoCampo::Texto || t == TipoCampo::TextoFixo) throw std::logic_error("Text field read as a number");
  return static_cast<std::int64_t>(slots_[Slot(linha, coluna)]);
}

std::string_view Tabela::Texto(std::size_t linha, std::size_t coluna) const {
  if (Nulo(linha, coluna)) return {};
  const auto t = campos_[coluna].tipo;
  if (t != TipoCampo::Texto && t != TipoCampo::TextoFixo) throw std::logic_error("Number field read as a text");
  const auto s = slots_[Slot(linha, coluna)];
  // A slot of (10 << 32) | 3 gives the three bytes starting at offset 10.
  return std::string_view(textos_).substr(s >> 32, s & 0xFFFFFFFFu);
}

void Tabela::DefinirNulo(std::size_t linha, std::size_t coluna) {
  const auto slot = Slot(linha, coluna);
  nulos_[ordem_[linha]] |= std::uint64_t{1} << coluna;
  slots_[slot] = 0;
}

void Tabela::DefinirNumero(std::size_t linha, std::size_t coluna, std::int64_t valor) {
  const auto slot = Slot(linha, coluna);
  const auto t = campos_[coluna].tipo;
  if (t == TipoCampo::Texto || t == TipoCampo::TextoFixo) throw std::logic_error("Number stored in a text field");
  slots_[slot] = static_cast<std::uint64_t>(valor);
  nulos_[ordem_[linha]] &= ~(std::uint64_t{1} << coluna);
}

void Tabela::DefinirTexto(std::size_t linha, std::size_t coluna, std::string_view valor) {
  const auto slot = Slot(linha, coluna);
  const auto t = campos_[coluna].tipo;
  if (t != TipoCampo::Texto && t != TipoCampo::TextoFixo) throw std::logic_error("Text stored in a number field");
  const bool nulo = (nulos_[ordem_[linha]] >> coluna) & 1u;
  const auto antigo = slots_[slot];
  std::uint64_t inicio;
  // Reused only when the cell holds text and the new value fits in its old length; a NULL cell's
  // slot holds no text position to reuse.
  if (!nulo && valor.size() <= (antigo & 0xFFFFFFFFu)) {
    // Overwritten in place: a tick going from "F" to "T" costs no memory.
    inicio = antigo >> 32;
    textos_.replace(inicio, valor.size(), valor);
  } else {
    // The offset must fit the slot's upper 32 bits; this bound also keeps the length within the
    // lower 32.
    if (textos_.size() + valor.size() > std::numeric_limits<std::uint32_t>::max())
      throw std::length_error("Too much text to hold in memory");
    inicio = textos_.size();
    textos_.append(valor);
  }
  slots_[slot] = (inicio << 32) | valor.size();
  nulos_[ordem_[linha]] &= ~(std::uint64_t{1} << coluna);
}

std::size_t Tabela::AcrescentarLinha() {
  if (ordem_.size() >= std::numeric_limits<std::uint32_t>::max()) throw std::length_error("Too many rows");
  const auto fisica = static_cast<std::uint32_t>(nulos_.size());
  slots_.resize(slots_.size() + campos_.size(), 0);
  // Every column starts NULL; 64 columns is a special case because shifting a 64-bit 1 by 64 is
  // undefined.
  nulos_.push_back(campos_.size() == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << campos_.size()) - 1);
  ordem_.push_back(fisica);
  return ordem_.size() - 1;
}

void Tabela::InserirLinha(std::size_t linha) {
  if (linha > ordem_.size()) throw std::out_of_range("Row out of range");
  AcrescentarLinha();
  // The new physical row is last in ordem_ and is rotated into place: {0, 1, 2} inserting at 1
  // becomes {0, 1, 2, 3}, then {0, 3, 1, 2}.
  std::rotate(ordem_.begin() + static_cast<std::ptrdiff_t>(linha), ordem_.end() - 1, ordem_.end());
}

void Tabela::ExcluirLinha(std::size_t linha) {
  if (linha >= ordem_.size()) throw std::out_of_range("Row out of range");
  // The physical slots stay until the table is read again; only the order forgets the row.
  ordem_.erase(ordem_.begin() + static_cast<std::ptrdiff_t>(linha));
}

void Tabela::InserirColuna(std::size_t coluna, Campo campo) {
  const std::size_t antes = campos_.size();
  if (antes >= 64) throw std::length_error("A query returns more than 64 columns");
  // A position past the end appends the column.
  coluna = std::min(coluna, antes);
  // Every physical row is rebuilt, including rows already dropped from ordem_, since slots_ is
  // indexed by physical row.
  std::vector<std::uint64_t> slots(nulos_.size() * (antes + 1), 0);
  for (std::size_t f = 0; f < nulos_.size(); ++f) {
    const auto origem = slots_.begin() + static_cast<std::ptrdiff_t>(f * antes);
    const auto destino = slots.begin() + static_cast<std::ptrdiff_t>(f * (antes + 1));
    std::copy(origem, origem + static_cast<std::ptrdiff_t>(coluna), destino);
    std::copy(origem + static_cast<std::ptrdiff_t>(coluna), origem + static_cast<std::ptrdiff_t>(antes),
              destino + static_cast<std::ptrdiff_t>(coluna) + 1);
    const std::uint64_t baixos = nulos_[f] & ((std::uint64_t{1} << coluna) - 1);
    // Bits below coluna stay, the rest move up one, and the new column is marked NULL: coluna 1 on
    // 0b101 gives 0b1 | 0b1000 | 0b10 = 0b1011.
    nulos_[f] = baixos | ((nulos_[f] >> coluna) << (coluna + 1)) | (std::uint64_t{1} << coluna);
  }
  slots_ = std::move(slots);
  campos_.insert(campos_.begin() + static_cast<std::ptrdiff_t>(coluna), std::move(campo));
}

void Tabela::Compactar() {
  // shrink_to_fit is only a request to the library.
  slots_.shrink_to_fit();
  nulos_.shrink_to_fit();
  ordem_.shrink_to_fit();
  textos_.shrink_to_fit();
}

// Capacities are counted, not sizes, so growth slack and text replaced by longer values count too.
std::size_t Tabela::BytesOcupados() const {
  return slots_.capacity() * sizeof(std::uint64_t) + nulos_.capacity() * sizeof(std::uint64_t) +
         ordem_.capacity() * sizeof(std::uint32_t) + textos_.capacity();
}

}  // namespace data
