/*
 * Runs a parameterised query into an in-memory table and serves its rows through a list of visible
 * row numbers. PrepararComando turns ":NAME" parameters into placeholders once, in the
 * constructor. Open binds the held values in placeholder order and executes; an optional view may
 * then pick rows, and AplicarFiltro rebuilds visiveis_ from the view, the LIKE filter or all rows.
 * Every read, edit and cursor call takes a visible row number and maps it through visiveis_ to a
 * table row, while alteradas_ and excluidas_ count edits by table row. The folded-text cache
 * depends on row order and cell text, so inserts, deletes and edits of its column drop it.
 */
#include "FonteSql.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "settings/Conversao.h"

namespace data {

namespace {

// The text between the "%" of a "%text%" pattern that holds no other wildcard (escaped ones
// stand for themselves): then the match is a plain search for that text.
std::optional<std::string> TrechoEmQualquerParte(std::string_view padrao, char escape) {
  // There must be at least one character between the two "%", so "%" and "%%" give nothing.
  if (padrao.size() < 3 || padrao.front() != '%' || padrao.back() != '%') return std::nullopt;
  const std::string_view meio = padrao.substr(1, padrao.size() - 2);
  std::string trecho;
  for (std::size_t i = 0; i < meio.size(); ++i) {
    if (escape != 0 && meio[i] == escape) {
      // An escaped character joins the text as itself: "%a\%b%" with escape "\" gives "a%b".
      if (++i == meio.size()) return std::nullopt;  // the closing "%" was escaped
    } else if (meio[i] == '%' || meio[i] == '_') {
      return std::nullopt;
    }
    trecho += meio[i];
  }
  if (trecho.empty()) return std::nullopt;
  return trecho;
}

// Compares byte by byte through toupper, so only single-byte letters are matched without case;
// texts of different lengths never match.
bool IguaisSemCaixa(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
         });
}

bool LetraDeNome(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$'; }

// Example: -12345 at scale 2 gives "-123.45".
std::string Decimal(std::int64_t valor, int escala) {
  const bool negativo = valor < 0;
  // Through unsigned so the most negative value does not overflow.
  auto absoluto = negativo ? ~static_cast<std::uint64_t>(valor) + 1 : static_cast<std::uint64_t>(valor);
  std::string digitos = std::to_string(absoluto);
  if (escala > 0) {
    // Padding leaves at least one digit before the point: 5 at scale 3 becomes "0005", then
    // "0.005".
    if (digitos.size() <= static_cast<std::size_t>(escala))
      digitos.insert(0, static_cast<std::size_t>(escala) + 1 - digitos.size(), '0');
    digitos.insert(digitos.size() - static_cast<std::size_t>(escala), 1, '.');
  }
  return negativo ? "-" + digitos : digitos;
}

}  // namespace

ComandoPreparado PrepararComando(const std::string& c) {
  ComandoPreparado r;
  r.texto.reserve(c.size());
  std::size_t i = 0;
  while (i < c.size()) {
    const char ch = c[i];
    // A quoted section is copied verbatim up to the next quote of the same kind. A doubled quote
    // just closes the section and opens the next, so 'a''b' passes unchanged, and an unclosed
    // quote runs to the end.
    if (ch == '\'' || ch == '"') {  // literal or quoted name, doubled quotes included
      const auto fim = c.find(ch, i + 1);
      const auto ate = fim == std::string::npos ? c.size() : fim + 1;
      r.texto.append(c, i, ate - i);
      i = ate;
    } else if (ch == '-' && i + 1 < c.size() && c[i + 1] == '-') {
      const auto fim = c.find('\n', i);
      const auto ate = fim == std::string::npos ? c.size() : fim;
      r.texto.append(c, i, ate - i);
      i = ate;
    } else if (ch == '/' && i + 1 < c.size() && c[i + 1] == '*') {
      const auto fim = c.find("*/", i + 2);
      const auto ate = fim == std::string::npos ? c.size() : fim + 2;
      r.texto.append(c, i, ate - i);
      i = ate;
    } else if (ch == ':' && i + 1 < c.size() &&
               (std::isalpha(static_cast<unsigned char>(c[i + 1])) || c[i + 1] == '_')) {
      auto fim = i + 1;
      while (fim < c.size() && LetraDeNome(c[fim])) ++fim;
      std::string nome = c.substr(i + 1, fim - i - 1);
      r.texto += '?';
      // Example: "A=:X OR B=:x" gives ordem {X, x} but nomes {X}, since names are compared without
      // case.
      if (std::none_of(r.nomes.begin(), r.nomes.end(), [&](const auto& n) { return IguaisSemCaixa(n, nome); }))
        r.nomes.push_back(nome);
      r.ordem.push_back(std::move(nome));
      i = fim;
    } else {
      r.texto += ch;
      ++i;
    }
  }
  return r;
}

FonteSql::FonteSql(ConexaoFirebird& conexao, std::string nome, const std::string& comando,
                   bool declaraParametros)
    : conexao_(conexao), nome_(std::move(nome)), comando_(PrepararComando(comando)),
      declaraParametros_(declaraParametros) {
  // Listing parameters at once lets callers set values before the first Open.
  FetchParams();
}

std::string FonteSql::Stem() const {
  // Example: "GridProdAll_CadCds" gives "GridProdAll"; the last "_Cad" is the one cut.
  const auto p = nome_.rfind("_Cad");
  return p == std::string::npos ? nome_ : nome_.substr(0, p);
}

void FonteSql::FetchParams() {
  params_.clear();
  // Without declared parameters the list stays empty, and Open sends an unset value for every
  // placeholder.
  if (!declaraParametros_) return;
  for (const auto& n : comando_.nomes) params_.push_back({n, {}});
}

Parametro& FonteSql::ParamByName(const std::string& nome) {
  for (auto& p : params_)
    if (IguaisSemCaixa(p.nome, nome)) return p;
  throw std::invalid_argument(nome_ + ": Parameter '" + nome + "' not found");
}

void FonteSql::Open() {
  // Open on an open source does nothing; Reabrir closes first so that the query runs again.
  if (Active()) return;
  std::vector<ValorParametro> valores;
  // Values follow ordem, so a name used twice is sent twice.
  for (const auto& n : comando_.ordem) {
    const auto p = std::find_if(params_.begin(), params_.end(),
                                [&](const Parametro& x) { return IguaisSemCaixa(x.nome, n); });
    valores.push_back(p == params_.end() ? ValorParametro{} : p->valor);
  }
  // Nothing is kept until every row has arrived: a failure leaves the source closed, not short.
  Tabela t = conexao_.Executar(comando_.texto, valores);
  // Visible rows are stored as 32-bit table row numbers.
  if (t.Linhas() > 0xFFFFFFFFu) throw std::length_error(nome_ + ": too many rows");
  // The view runs on the local table before it is kept, so a view that throws also leaves the
  // source closed.
  if (vista_) {
    auto linhas = vista_(t);
    daVista_ = std::move(linhas);
  }
  tabela_ = std::move(t);
  // Every row read starts as unchanged, and applying the filter also puts the cursor back on the
  // first row.
  alteradas_.assign(tabela_->Linhas(), 0);
  excluidas_ = 0;
  AplicarFiltro();
}

void FonteSql::SetVista(Vista vista) {
  vista_ = std::move(vista);
  // The old view's rows are dropped. An open source is read again so that the new view is worked
  // out now; a closed one gets it at its next Open.
  daVista_.clear();
  if (tabela_) {
    Close();
    Open();
  }
}

void FonteSql::Close() {
  EsquecerDobrados();
  tabela_.reset();
  visiveis_.clear();
  alteradas_.clear();
  excluidas_ = 0;
  cursor_ = 0;
}

void FonteSql::LerNovamente() {
  vista_ = {};
  daVista_.clear();
  Close();
  Open();
  SetFiltered(false);
}

void FonteSql::SetFilter(const std::string& expressao) {
  std::optional<FiltroLike> f;
  // A blank expression means no filter. Parsing comes first, so an invalid expression throws with
  // the previous filter and expression still in place.
  if (expressao.find_first_not_of(" \t") != std::string::npos) f = AnalisarFiltro(expressao);
  expressaoFiltro_ = expressao;
  filtro_ = std::move(f);
  AplicarFiltro();
}

void FonteSql::SetFiltered(bool ligado) {
  filtrado_ = ligado;
  AplicarFiltro();
}

void FonteSql::SetFiltroDobrado(bool ligado) {
  dobrado_ = ligado;
  AplicarFiltro();
}

void FonteSql::AplicarFiltro() {
  visiveis_.clear();
  cursor_ = 0;
  if (!tabela_) return;
  const auto n = tabela_->Linhas();
  // A view overrides the LIKE filter entirely.
  if (vista_) {
    visiveis_ = daVista_;
    return;
  }
  visiveis_.reserve(n);
  if (!filtrado_ || !filtro_) {
    for (std::size_t i = 0; i < n; ++i) visiveis_.push_back(static_cast<std::uint32_t>(i));
    return;
  }
  const int col = tabela_->IndiceCampo(filtro_->campo);
  // The field is looked up each time the filter is applied, so a filter naming an absent field
  // throws here, not in SetFilter.
  if (col < 0) throw std::invalid_argument(nome_ + ": Field '" + filtro_->campo + "' not found");
  const auto c = static_cast<std::size_t>(col);
  const auto tipo = tabela_->Campos()[c].tipo;
  const bool texto = tipo == TipoCampo::Texto || tipo == TipoCampo::TextoFixo;
  if (dobrado_ && texto) {
    // The cache is rebuilt only for a different column, or after EsquecerDobrados has set it to
    // -1.
    if (dobrados_.coluna != col) {
      dobrados_.texto.clear();
      dobrados_.inicio.clear();
      dobrados_.inicio.reserve(n + 1);
      for (std::size_t i = 0; i < n; ++i) {
        // This is checked before each offset is stored, since offsets are 32-bit.
        if (dobrados_.texto.size() > 0xFFFFFFFFu) throw std::length_error(nome_ + ": too much text");
        dobrados_.inicio.push_back(static_cast<std::uint32_t>(dobrados_.texto.size()));
        Dobrar(tabela_->Texto(i, c), dobrados_.texto);
      }
      // The closing offset gives every row i its text as the range inicio[i] to inicio[i+1].
      dobrados_.inicio.push_back(static_cast<std::uint32_t>(dobrados_.texto.size()));
      dobrados_.coluna = col;
    }
    // The pattern is folded the same way; since folding keeps one character per character, each
    // "_" still counts one.
    const std::string padrao = Dobrar(filtro_->padrao);
    const std::string_view todos(dobrados_.texto);
    if (const auto trecho = TrechoEmQualquerParte(padrao, filtro_->escape)) {
      // "Anywhere" over one text: search the whole of it once and map each find to its row,
      // instead of a match per row.
      const auto& inicio = dobrados_.inicio;
      std::size_t pos = 0;
      while (pos < todos.size()) {
        const std::size_t p = todos.find(*trecho, pos);
        if (p == std::string_view::npos) break;
        // The row is the last one whose start is at most p. Example: texts "ab" and "cd" give
        // "abcd" with inicio {0,2,4}; a find at 2 maps to row 1, and a find of "bc" at 1 crosses
        // into row 1's text and is skipped.
        const auto linha = static_cast<std::size_t>(
            std::upper_bound(inicio.begin(), inicio.end() - 1, p) - inicio.begin() - 1);
        if (p + trecho->size() <= inicio[linha + 1]) {
          if (!tabela_->Nulo(linha, c)) visiveis_.push_back(static_cast<std::uint32_t>(linha));
          // Jumping to the next row's start adds each row once and keeps rows in ascending order.
          pos = inicio[linha + 1];
        } else {
          pos = p + 1;  // ran into the next row's text
        }
      }
      return;
    }
    for (std::size_t i = 0; i < n; ++i) {
      if (tabela_->Nulo(i, c)) continue;
      const auto ini = dobrados_.inicio[i];
      if (Like(todos.substr(ini, dobrados_.inicio[i + 1] - ini), padrao, filtro_->escape))
        visiveis_.push_back(static_cast<std::uint32_t>(i));
    }
    return;
  }
  for (std::size_t i = 0; i < n; ++i) {
    if (tabela_->Nulo(i, c)) continue;  // NULL is LIKE nothing
    // Without folding, text fields are matched on their stored bytes, case and accents included.
    const bool passa = (tipo == TipoCampo::Texto || tipo == TipoCampo::TextoFixo)
                           ? Like(tabela_->Texto(i, c), filtro_->padrao, filtro_->escape)
                           : Like(Texto(i, c), filtro_->padrao, filtro_->escape);
    if (passa) visiveis_.push_back(static_cast<std::uint32_t>(i));
  }
}

void FonteSql::ExigirAberta() const {
  if (!tabela_) throw std::logic_error(nome_ + ": Cannot perform this operation on a closed dataset");
}

const std::vector<Campo>& FonteSql::Campos() const {
  ExigirAberta();
  return tabela_->Campos();
}

const Tabela& FonteSql::Dados() const {
  ExigirAberta();
  return *tabela_;
}

std::size_t FonteSql::Coluna(const std::string& campo) const {
  ExigirAberta();
  const int c = tabela_->IndiceCampo(campo);
  if (c < 0) throw std::invalid_argument(nome_ + ": Field '" + campo + "' not found");
  return static_cast<std::size_t>(c);
}

// Rows are visible rows; at() throws std::out_of_range past the last one.
bool FonteSql::Nulo(std::size_t linha, std::size_t coluna) const {
  ExigirAberta();
  return tabela_->Nulo(visiveis_.at(linha), coluna);
}

std::string FonteSql::Texto(std::size_t linha, std::size_t coluna) const {
  ExigirAberta();
  const auto r = visiveis_.at(linha);
  if (tabela_->Nulo(r, coluna)) return {};
  const auto& c = tabela_->Campos().at(coluna);
  switch (c.tipo) {
    case TipoCampo::Inteiro: return std::to_string(tabela_->Numero(r, coluna));
    case TipoCampo::Decimal: return Decimal(tabela_->Numero(r, coluna), c.escala);
    default: return std::string(tabela_->Texto(r, coluna));
  }
}

std::int64_t FonteSql::Numero(std::size_t linha, std::size_t coluna) const {
  ExigirAberta();
  return tabela_->Numero(visiveis_.at(linha), coluna);
}

// An edit that leaves a value as it was (a cell opened and closed) changes nothing to lose.
void FonteSql::DefinirTexto(std::size_t linha, std::size_t coluna, const std::string& valor) {
  ExigirAberta();
  const auto r = visiveis_.at(linha);
  const auto tipo = tabela_->Campos().at(coluna).tipo;
  // Only a non-NULL text cell holding the same text counts as unchanged, so writing into a NULL
  // cell is always a change.
  const bool igual = (tipo == TipoCampo::Texto || tipo == TipoCampo::TextoFixo) &&
                     !tabela_->Nulo(r, coluna) && tabela_->Texto(r, coluna) == valor;
  GravarTexto(linha, coluna, valor);
  if (!igual) MarcarAlterada(r);
}

void FonteSql::GravarTexto(std::size_t linha, std::size_t coluna, const std::string& valor) {
  ExigirAberta();
  // The folded texts of this column would no longer match the cell.
  if (static_cast<int>(coluna) == dobrados_.coluna) EsquecerDobrados();
  tabela_->DefinirTexto(visiveis_.at(linha), coluna, valor);
}

void FonteSql::DefinirNumero(std::size_t linha, std::size_t coluna, std::int64_t valor) {
  ExigirAberta();
  const auto r = visiveis_.at(linha);
  const auto tipo = tabela_->Campos().at(coluna).tipo;
  const bool igual = tipo != TipoCampo::Texto && tipo != TipoCampo::TextoFixo &&
                     !tabela_->Nulo(r, coluna) && tabela_->Numero(r, coluna) == valor;
  tabela_->DefinirNumero(r, coluna, valor);
  if (!igual) MarcarAlterada(r);
}

void FonteSql::DefinirNulo(std::size_t linha, std::size_t coluna) {
  ExigirAberta();
  const auto r = visiveis_.at(linha);
  // Setting an already NULL cell to NULL is not a change.
  const bool igual = tabela_->Nulo(r, coluna);
  if (static_cast<int>(coluna) == dobrados_.coluna) EsquecerDobrados();
  tabela_->DefinirNulo(r, coluna);
  if (!igual) MarcarAlterada(r);
}

// Only 0 becomes 1. An inserted row keeps its 2, so ExcluirLinha can still tell it was never read,
// and row numbers past the vector are ignored.
void FonteSql::MarcarAlterada(std::uint32_t r) {
  if (r < alteradas_.size() && alteradas_[r] == 0) alteradas_[r] = 1;
}

// Example: two read rows deleted plus three rows flagged gives 5.
std::size_t FonteSql::Alteradas() const {
  return excluidas_ + static_cast<std::size_t>(std::count_if(alteradas_.begin(), alteradas_.end(),
                                                             [](std::uint8_t a) { return a != 0; }));
}

void FonteSql::InserirLinha(std::size_t linha) {
  ExigirAberta();
  if (linha > visiveis_.size()) throw std::out_of_range("Row out of range");
  // Inserting after the last visible row appends after every table row, hidden ones included.
  const auto r = linha < visiveis_.size() ? visiveis_[linha] : static_cast<std::uint32_t>(tabela_->Linhas());
  tabela_->InserirLinha(r);
  // alteradas_ shifts with the table, so it stays indexed by table row.
  alteradas_.insert(alteradas_.begin() + static_cast<std::ptrdiff_t>(r), 2);
  EsquecerDobrados();
  // Example: visible {0,2,5}, insert at visible row 1: r is 2, shifted rows give {0,3,6}, then
  // {0,2,3,6}.
  for (auto& v : visiveis_)
    if (v >= r) ++v;
  // A new row stays in view until the filter is set again, whatever it holds.
  visiveis_.insert(visiveis_.begin() + static_cast<std::ptrdiff_t>(linha), r);
  // The view's list follows, since AplicarFiltro copies daVista_ and would otherwise drop the new
  // row.
  if (vista_) daVista_ = visiveis_;
}

void FonteSql::ExcluirLinha(std::size_t linha) {
  ExigirAberta();
  const auto r = visiveis_.at(linha);
  tabela_->ExcluirLinha(r);
  // A row inserted and deleted again leaves nothing behind.
  if (alteradas_.at(r) != 2) ++excluidas_;
  alteradas_.erase(alteradas_.begin() + static_cast<std::ptrdiff_t>(r));
  EsquecerDobrados();
  visiveis_.erase(visiveis_.begin() + static_cast<std::ptrdiff_t>(linha));
  for (auto& v : visiveis_)
    if (v > r) --v;
  if (vista_) daVista_ = visiveis_;
  // The cursor is clamped so that it never points past the end; at the end Eof is true.
  if (cursor_ > visiveis_.size()) cursor_ = visiveis_.size();
}

// A closed source reports no tick column instead of throwing.
bool FonteSql::TemMarca() const { return tabela_ && tabela_->IndiceCampo(kCampoMarca) >= 0; }

bool FonteSql::Marcado(std::size_t linha) const {
  const auto c = Coluna(kCampoMarca);
  // A NULL tick counts as unticked, and so does any text other than "T".
  return !Nulo(linha, c) && tabela_->Texto(visiveis_.at(linha), c) == "T";
}

void FonteSql::Marcar(std::size_t linha, bool marcado) {
  // GravarTexto does not mark the row, so Alteradas never counts ticks.
  GravarTexto(linha, Coluna(kCampoMarca), marcado ? "T" : "F");
}

void FonteSql::First() {
  ExigirAberta();
  cursor_ = 0;
}

void FonteSql::Next() {
  ExigirAberta();
  // Next stops at the end, so Eof stays true after it.
  if (cursor_ < visiveis_.size()) ++cursor_;
}

bool FonteSql::Eof() const { return !tabela_ || cursor_ >= visiveis_.size(); }

std::size_t FonteSql::LinhaAtual() const { return cursor_; }

std::string FonteSql::AsString(const std::string& campo) const {
  // Coluna runs before the Eof check, so a missing field throws even when there is no current row.
  const auto c = Coluna(campo);
  if (Eof()) return {};
  return Texto(LinhaAtual(), c);
}

std::int32_t FonteSql::AsInteger(const std::string& campo) const {
  const auto c = Coluna(campo);
  if (Eof() || Nulo(LinhaAtual(), c)) return 0;
  const auto& f = tabela_->Campos()[c];
  std::int64_t v;
  switch (f.tipo) {
    case TipoCampo::Inteiro: v = Numero(LinhaAtual(), c); break;
    case TipoCampo::Decimal: {
      v = Numero(LinhaAtual(), c);
      // Example: -1259 at scale 2 becomes -12.
      for (int i = 0; i < f.escala; ++i) v /= 10;  // toward zero
      break;
    }
    default: return settings::StrToInt(Texto(LinhaAtual(), c));
  }
  // The range check comes after scaling, so a decimal whose integer part fits is accepted.
  if (v < INT32_MIN || v > INT32_MAX)
    throw settings::EConversao("'" + std::to_string(v) + "' is not a valid integer value");
  return static_cast<std::int32_t>(v);
}

labels::Moeda FonteSql::AsCurrency(const std::string& campo) const {
  const auto c = Coluna(campo);
  if (Eof() || Nulo(LinhaAtual(), c)) return {};
  const auto& f = tabela_->Campos()[c];
  std::int64_t v = Numero(LinhaAtual(), c);  // a text field throws here
  // The currency is held as ten-thousandths, so an integer 3 becomes 30000.
  if (f.tipo == TipoCampo::Inteiro) return {v * 10000};
  int escala = f.escala;
  // Example: 12345 at scale 2 (123.45) becomes 1234500.
  for (; escala < 4; ++escala) v *= 10;
  if (escala > 4) {  // more than four decimals: round once, half away from zero
    std::int64_t divisor = 1;
    for (; escala > 4; --escala) divisor *= 10;
    const auto resto = v % divisor;
    v /= divisor;
    // Example: 1234565 at scale 6 becomes 12346, and -1234565 becomes -12346.
    if (2 * resto >= divisor) ++v;
    else if (2 * resto <= -divisor) --v;
  }
  return {v};
}

// Parameters and the view are kept, so the view is worked out again over the new rows.
void FonteSql::Reabrir() {
  Close();
  Open();
}

void FonteSql::Reabrir(std::int32_t primeiroParametro) {
  Close();
  // FetchParams resets every value to unset, so only the first parameter carries a value; without
  // declared parameters the value is dropped.
  FetchParams();
  if (!params_.empty()) params_[0].valor = ValorParametro::Int(primeiroParametro);
  Open();
}

void FonteSql::Reabrir(const std::string& primeiroParametro) {
  Close();
  FetchParams();
  if (!params_.empty()) params_[0].valor = ValorParametro::Str(primeiroParametro);
  Open();
}

}  // namespace data
