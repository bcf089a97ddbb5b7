/*
 * Adapts the data module's record sources to the window's grid interface and passes filter,
 * history and untick actions on to the module. The constructor builds one FonteGradeSql per entry
 * of data::kDefinicoes, stored at the index of its cds. When a history maker is given, it also
 * hands the module a callback that opens the history lazily through Leitura. Module actions return
 * a data::Vinculo, and Converter finds the matching grid by comparing source addresses.
 */
#include "DadosEtiquetas.h"

#include <cctype>

namespace app {

namespace {

// Lengths must match first; then each byte is compared through std::tolower, cast to unsigned char
// because tolower on a negative char is undefined.
bool MesmoNome(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (std::tolower(x) != std::tolower(y)) return false;
  }
  return true;
}

// Character count of UTF-8 text, and its first `n` characters.
std::string Cortar(const std::string& s, int n) {
  int contados = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    // Only bytes that are not 10xxxxxx continuation bytes start a character. For "ação" with n =
    // 2, the lead byte of "ã" at index 3 is reached with contados == 2, so "aç" is returned.
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
      if (contados == n) return s.substr(0, i);
      ++contados;
    }
  }
  // Text of n characters or fewer comes back whole.
  return s;
}

}  // namespace

FonteGradeSql::FonteGradeSql(data::FonteSql& fonte)
    // The price reads the same whichever filter loaded it: money, as on the labels.
    : f_(fonte) {}

int FonteGradeSql::Coluna(std::string_view campo) const {
  // An inactive source reports no columns, the same -1 as a missing field.
  if (!f_.Active()) return -1;
  const auto& campos = f_.Campos();
  for (std::size_t i = 0; i < campos.size(); ++i)
    if (MesmoNome(campos[i].nome, campo)) return static_cast<int>(i);
  return -1;
}

InfoColuna FonteGradeSql::Info(int coluna) const {
  // `coluna` must be an index that Coluna returned; it is used without a range check.
  const data::Campo& c = f_.Campos()[Col(coluna)];
  InfoColuna i;
  i.tamanho = c.tamanho;
  i.escala = c.escala;
  switch (c.tipo) {
    case data::TipoCampo::Inteiro: i.tipo = TipoColuna::Inteiro; break;
    case data::TipoCampo::Decimal: i.tipo = TipoColuna::Decimal; break;
    case data::TipoCampo::Texto:
    case data::TipoCampo::TextoFixo: i.tipo = TipoColuna::Texto; break;
  }
  return i;
}

// Any source's field named PRECO, in any case, is shown as currency.
bool FonteGradeSql::Moeda(std::string_view campo) const { return MesmoNome(campo, "PRECO"); }

void FonteGradeSql::DefinirTexto(std::size_t linha, int coluna, const std::string& valor) {
  // A field holds what its size allows, as a field always kept it.
  const int tamanho = f_.Campos()[Col(coluna)].tamanho;
  // A size of zero or less stores the value uncut.
  f_.DefinirTexto(linha, Col(coluna), tamanho > 0 ? Cortar(valor, tamanho) : valor);
}

DadosEtiquetas::DadosEtiquetas(data::TDm_Etiquetas& dm,
                               std::function<std::unique_ptr<data::ConexaoFirebird>()> historico)
    : dm_(dm), historico_(std::move(historico)) {
  for (const auto& d : data::kDefinicoes)
    grades_[static_cast<std::size_t>(d.cds)] = std::make_unique<FonteGradeSql>(dm_.Cds(d.cds));
  // The history connection is not opened here; the module reaches it only through Leitura, at
  // first use.
  if (historico_) dm_.SetHistorico([this]() -> data::Historico& { return Leitura(); });
}

data::Historico& DadosEtiquetas::Leitura() {
  if (!historico_) throw data::EBancoDados("O histórico de impressões não está disponível.");
  // The connection is made once and kept in leitura_, with lido_ built over it. If historico_
  // throws, lido_ stays null, so the next call tries again.
  if (!lido_) {
    leitura_ = historico_();
    lido_ = std::make_unique<data::Historico>(*leitura_);
  }
  // Made or upgraded at the first use; after a failure, tried again at the next.
  lido_->Preparar();
  return *lido_;
}

std::unique_ptr<data::ConexaoFirebird> DadosEtiquetas::ConexaoHistorico() {
  // Each call makes a fresh connection, separate from the one Leitura keeps.
  return historico_ ? historico_() : nullptr;
}

std::vector<data::TrabalhoRegistrado> DadosEtiquetas::UltimosTrabalhos(int quantos) {
  return Leitura().UltimosTrabalhos(quantos);
}

std::vector<std::int32_t> DadosEtiquetas::ProdutosDoTrabalho(std::int64_t trabalho) {
  return Leitura().ProdutosDoTrabalho(trabalho);
}

VinculoGrade DadosEtiquetas::Converter(const data::Vinculo& v) {
  if (!v.fonte) return {};
  for (const auto& d : data::kDefinicoes)
    if (&dm_.Cds(d.cds) == v.fonte) return {&Grade(d.cds), v.vista};
  // A source found in no definition gives an empty link: null fonte and vista 0.
  return {};
}

VinculoGrade DadosEtiquetas::AplicarFiltro(int tela, int filtro, const std::string& textoFiltro,
                                           const std::string& textoData, bool qualquerParte) {
  return Converter(dm_.AplicarFiltro(tela, filtro, textoFiltro, textoData, qualquerParte));
}

void DadosEtiquetas::Desmarcar(labels::IdFonte fonte, const std::vector<int>& posicoes) {
  const labels::FonteRegistros* alvo = &dm_.Fonte(fonte);
  for (const auto& d : data::kDefinicoes) {
    if (&dm_.Cds(d.cds) != alvo) continue;
    FonteGrade& g = Grade(d.cds);
    for (const int p : posicoes)
      if (p >= 0 && static_cast<std::size_t>(p) < g.Linhas()) g.Marcar(static_cast<std::size_t>(p), false);
  }
}

VinculoGrade DadosEtiquetas::LerTodos(int tela) { return Converter(dm_.LerTodos(tela)); }

}  // namespace app
