/*
 * Parses content templates such as "Cod. {COD}" into fixed-text and field parts. It also picks
 * which element table of a format prints for a given profile, product source and field
 * arrangement. Formato::Etiqueta goes from profile to variant, may borrow another profile's
 * variant or arrangement, and then takes the first table serving the source. Horizontal places
 * elements in columns the table lists no position for.
 */
#include "ModeloFormato.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace labels {

namespace {

std::string_view SemEspacos(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// "PRODUTO_NOME:27,sem acentos" into the part.
Parte AnalisarCampo(std::string_view dentro, std::string_view modelo) {
  // The name is the trimmed text before the first colon, and options follow, comma-separated and
  // trimmed. A positive number sets the cut, and a later one replaces an earlier one. An empty
  // option, as in "NOME:,27", or a 0 throws, while a trailing comma just ends the list.
  Parte p;
  const auto doisPontos = dentro.find(':');
  p.campo = std::string(SemEspacos(dentro.substr(0, doisPontos)));
  if (p.campo.empty())
    throw EFormato("\"" + std::string(modelo) + "\": falta o nome do campo entre { e }");
  if (doisPontos == std::string_view::npos) return p;
  std::string_view opcoes = dentro.substr(doisPontos + 1);
  while (!opcoes.empty()) {
    const auto virgula = opcoes.find(',');
    const std::string_view o = SemEspacos(opcoes.substr(0, virgula));
    opcoes = virgula == std::string_view::npos ? std::string_view() : opcoes.substr(virgula + 1);
    int n = 0;
    const auto [fim, erro] = std::from_chars(o.data(), o.data() + o.size(), n);
    if (o == "sem acentos") {
      p.semAcento = true;
    } else if (erro == std::errc() && fim == o.data() + o.size() && n > 0) {
      p.corte = n;
    } else {
      throw EFormato("\"" + std::string(modelo) + "\": \"" + std::string(o) +
                     "\" não é uma opção do campo " + p.campo +
                     " (use um número de caracteres ou \"sem acentos\")");
    }
  }
  return p;
}

}  // namespace

Conteudo Conteudo::Analisar(std::string_view modelo) {
  Conteudo c;
  c.modelo_ = std::string(modelo);
  std::string fixo;
  for (std::size_t i = 0; i < modelo.size(); ++i) {
    const char ch = modelo[i];
    // "{{" and "}}" write a brace of the text itself.
    if ((ch == '{' || ch == '}') && i + 1 < modelo.size() && modelo[i + 1] == ch) {
      fixo += ch;
      ++i;
      continue;
    }
    if (ch == '}')
      throw EFormato("\"" + std::string(modelo) + "\": \"}\" sem \"{\" (para o caractere, escreva \"}}\")");
    if (ch != '{') {
      fixo += ch;
      continue;
    }
    // The field ends at the first "}", so "{A{B}" reads the field name "A{B".
    const auto fecha = modelo.find('}', i + 1);
    if (fecha == std::string_view::npos)
      throw EFormato("\"" + std::string(modelo) + "\": \"{\" sem \"}\" (para o caractere, escreva \"{{\")");
    // Fixed text is flushed before each field so the parts keep template order; adjacent fields
    // add no empty text part between them.
    if (!fixo.empty()) c.partes_.push_back({std::move(fixo), {}, 0, false});
    fixo.clear();
    c.partes_.push_back(AnalisarCampo(modelo.substr(i + 1, fecha - i - 1), modelo));
    i = fecha;
  }
  if (!fixo.empty()) c.partes_.push_back({std::move(fixo), {}, 0, false});
  return c;
}

bool Tabela::Serve(FonteProduto f) const {
  // A table listing no sources serves every source.
  return fontes.empty() || std::find(fontes.begin(), fontes.end(), f) != fontes.end();
}

const Elemento* Tabela::BarrasPorComprimento() const {
  for (const Elemento& e : elementos)
    if (e.tipo == TipoElemento::Barras && e.simbologia == Simbologia::Ean13ouEan8) return &e;
  return nullptr;
}

const Variante* Formato::DoPerfil(Perfil p) const {
  for (const Variante& v : variantes)
    if (std::find(v.perfis.begin(), v.perfis.end(), p) != v.perfis.end()) return &v;
  return nullptr;
}

std::optional<Formato::Escolha> Formato::Etiqueta(Perfil perfil, FonteProduto fonte,
                                                  int campos) const {
  const Variante* v = DoPerfil(perfil);
  if (v == nullptr) return std::nullopt;
  Escolha e;
  // The copy rule comes from the requested profile's variant, even when the label is borrowed
  // below. With no entry for the source, Nota counts by quantity and the other sources by typed
  // copies.
  e.copias = fonte == FonteProduto::Nota ? RegraCopias::Quantidade : RegraCopias::Digitadas;
  if (const auto c = v->copias.find(fonte); c != v->copias.end()) e.copias = c->second;
  // A borrowed label is looked up once: the loader refuses a borrowing that borrows again.
  if (const auto como = v->comoNaFonte.find(fonte); como != v->comoNaFonte.end()) {
    v = DoPerfil(como->second);
    if (v == nullptr) return std::nullopt;
  }
  // A variant with a single arrangement serves any index. Otherwise, an index outside 0 to size −
  // 1 gives no label.
  if (v->campos.size() != 1 && (campos < 0 || static_cast<std::size_t>(campos) >= v->campos.size()))
    return std::nullopt;
  const std::size_t i = v->campos.size() == 1 ? 0 : static_cast<std::size_t>(campos);
  const Campos* arranjo = &v->campos[i];
  // An arrangement may take the same-index arrangement of another profile, one hop only. A missing
  // profile or index gives no label.
  if (arranjo->como) {
    const Variante* outra = DoPerfil(*arranjo->como);
    if (outra == nullptr || i >= outra->campos.size()) return std::nullopt;
    arranjo = &outra->campos[i];
  }
  // The first table that serves the source wins, so table order matters.
  for (const Tabela& t : arranjo->tabelas)
    if (t.Serve(fonte)) {
      e.tabela = &t;
      return e;
    }
  return std::nullopt;
}

int Formato::Horizontal(const Elemento& e, int coluna) const {
  if (e.horizontal.empty()) return 0;
  const auto n = static_cast<int>(e.horizontal.size());
  if (coluna < n) return e.horizontal[static_cast<std::size_t>(coluna)];
  // Tenths of a millimetre from the last column given, one label and gap per column.
  const double passo = (largura + espaco) * 10;
  // With horizontal {20}, largura 33 and espaco 2, passo is 350. Column 2, counted from 0, is then
  // 20 + 350 × 2 = 720.
  return e.horizontal.back() + static_cast<int>(std::lround(passo * (coluna - n + 1)));
}

const std::vector<std::string_view>& CamposDaTela(int tela) {
  static const std::vector<std::vector<std::string_view>> campos = {
      {"COD", "PRECO", "PRODUTO_NOME", "CODIGO_BARRA", "REFERENCIA", "FORNECEDOR"},
      {"NOME", "ENDERECO", "COMPLEMENTO", "NUMERO", "BAIRRO", "CEP", "CIDADE", "ESTADO"},
      {"LINHA1", "LINHA2", "LINHA3", "LINHA4", "LINHA5"},
      {}};
  // Any screen outside 0 to 2 gets the empty list. Static storage keeps the returned reference
  // valid.
  return campos[tela >= 0 && tela < 3 ? static_cast<std::size_t>(tela) : 3];
}

// Every profile other than Perfil::Argox gets the second value.
std::string_view ChavePerfil(Perfil p) { return p == Perfil::Argox ? "argox" : "elgin"; }
std::string_view NomePerfil(Perfil p) {
  return p == Perfil::Argox ? "Argox OS-214 Plus" : "Elgin L42";
}

}  // namespace labels
