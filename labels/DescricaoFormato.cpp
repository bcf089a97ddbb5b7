/*
 * Reads and writes the JSON description of a label format. Reading goes through the library's SAX
 * interface: Cursor feeds the text and records how far it has been read, and Construtor builds the
 * document while noting each value's line by its path. Leitor then checks every field and throws
 * EFormato naming the file, line and field of the first problem. Writing builds an ordered
 * document and lays it out by hand, breaking only lists of objects across lines, in the shapes the
 * reader accepts back.
 */
#include "DescricaoFormato.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <set>
#include <vector>

#include <nlohmann/json.hpp>

namespace labels {

namespace {

using Json = nlohmann::json;
using etq::TMvkETQBarraExibeCodigo;
using etq::TMvkETQOrientacao;

// ---- reading, with the line of every value ----

// Walks the text for the parser and tells how far it has read, so that the line of the value
// just parsed is known: the parser keeps no positions of its own.
class Cursor {
public:
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  // lido is shared with the Construtor, and both cursors of a parse point to the same variable.
  Cursor(const char* p, const char** lido) : p_(p), lido_(lido) {}
  reference operator*() const { return *p_; }
  // Every advance publishes the new position, so when a callback fires, Construtor::Linha can
  // count newlines up to the point reached.
  Cursor& operator++() {
    *lido_ = ++p_;
    return *this;
  }
  Cursor operator++(int) {
    Cursor c = *this;
    ++*this;
    return c;
  }
  // Only the position is compared; the begin cursor equals the end cursor once the text is used
  // up.
  bool operator==(const Cursor& o) const { return p_ == o.p_; }
  bool operator!=(const Cursor& o) const { return p_ != o.p_; }

private:
  const char* p_;
  const char** lido_;
};

// Builds the document as the parser's own builder does, noting the line where each value
// begins (a key's line for an object's member, the bracket's for an array's item).
class Construtor : public nlohmann::json_sax<Json> {
public:
  Construtor(const char* inicio, const char** lido) : contado_(inicio), lido_(lido) {}

  // Filled by the callbacks; holds the whole document once sax_parse succeeds.
  Json raiz;

  // Where a value begins. Noted by its path while parsing, as a list grows and moves its
  // items; the value's path is found only when a message needs it.
  std::optional<int> LinhaDe(const Json* alvo) const {
    // Found by address, so only values inside raiz have a line; anything else gives nothing.
    std::string caminho;
    if (!Achar(raiz, alvo, caminho)) return std::nullopt;
    // Linear in the number of values noted, and run only when a message is built. For a repeated
    // key, the line noted first for that path is returned.
    for (const auto& [c, linha] : caminhos_)
      if (c == caminho) return linha;
    return std::nullopt;
  }

  bool null() override { return Valor(nullptr); }
  bool boolean(bool v) override { return Valor(v); }
  bool number_integer(number_integer_t v) override { return Valor(v); }
  bool number_unsigned(number_unsigned_t v) override { return Valor(v); }
  bool number_float(number_float_t v, const string_t&) override { return Valor(v); }
  bool string(string_t& v) override { return Valor(std::move(v)); }
  bool binary(binary_t& v) override { return Valor(std::move(v)); }
  // The new container goes on the stack so that its members are placed inside it; end_object and
  // end_array pop it.
  bool start_object(std::size_t) override {
    pilha_.push_back(Colocar(Json::object()));
    return true;
  }
  bool key(string_t& k) override {
    // Kept until the member's value arrives, because Colocar names the member and takes its line
    // from here.
    chave_ = k;
    linhaChave_ = Linha();
    return true;
  }
  bool end_object() override {
    pilha_.pop_back();
    return true;
  }
  bool start_array(std::size_t) override {
    pilha_.push_back(Colocar(Json::array()));
    return true;
  }
  bool end_array() override {
    pilha_.pop_back();
    return true;
  }
  // Returning false stops the parse, and sax_parse then returns false.
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
    erro_ = e.what();
    linhaErro_ = Linha();
    return false;
  }

  // The parser's message says a byte; the clerk wants the line and what is wrong there.
  std::string Erro() const {
    std::string m = erro_;
    // When "syntax error" does not appear, the whole message is kept.
    if (const auto p = m.find("syntax error"); p != std::string::npos) m = m.substr(p);
    return "linha " + std::to_string(linhaErro_) + ": o texto não é JSON válido (" + m + ")";
  }

private:
  // Depth-first search by address that leaves the value's path in caminho. Each branch trims
  // caminho back on the way out, and the root's path is empty.
  static bool Achar(const Json& j, const Json* alvo, std::string& caminho) {
    if (&j == alvo) return true;
    const std::size_t tamanho = caminho.size();
    if (j.is_object()) {
      for (auto it = j.begin(); it != j.end(); ++it) {
        caminho += "/" + Escapado(it.key());
        if (Achar(it.value(), alvo, caminho)) return true;
        caminho.resize(tamanho);
      }
    } else if (j.is_array()) {
      for (std::size_t i = 0; i < j.size(); ++i) {
        caminho += "/" + std::to_string(i);
        if (Achar(j[i], alvo, caminho)) return true;
        caminho.resize(tamanho);
      }
    }
    return false;
  }
  struct Aberto {
    Json* j = nullptr;
    std::string caminho;
  };
  // Counts only newlines not yet counted, so calls must come in reading order, as the parser's
  // callbacks do. Each call costs only the bytes read since the previous one.
  int Linha() {
    for (; contado_ < *lido_; ++contado_)
      if (*contado_ == '\n') ++linha_;
    return linha_;
  }
  template <class T>
  bool Valor(T&& v) {
    Colocar(Json(std::forward<T>(v)));
    return true;
  }
  // Escapes as a JSON Pointer does, ~ as ~0 and / as ~1. Without it, a key "a/b" would share a
  // path with key "b" inside "a".
  static std::string Escapado(const std::string& chave) {
    std::string r;
    for (const char c : chave) r += c == '~' ? "~0" : c == '/' ? "~1" : std::string(1, c);
    return r;
  }
  // Places a value under the innermost open container and notes its path and line. In {"rolo":
  // {"altura": 30}}, the value 30 gets path /rolo/altura and the line of the key "altura".
  Aberto Colocar(Json v) {
    Aberto a;
    int linha = 0;
    // The root value keeps the empty path.
    if (pilha_.empty()) {
      raiz = std::move(v);
      a.j = &raiz;
      linha = Linha();
    } else if (pilha_.back().j->is_array()) {
      Json& lista = *pilha_.back().j;
      // The index is taken before push_back, so the first item is /0, the second /1.
      a.caminho = pilha_.back().caminho + "/" + std::to_string(lista.size());
      // Growing the array may move its earlier items, but those are already closed; only their
      // paths were kept.
      lista.push_back(std::move(v));
      a.j = &lista.back();
      linha = Linha();
    } else {
      a.caminho = pilha_.back().caminho + "/" + Escapado(chave_);
      // operator[] creates the member. A repeated key lands on the same member and replaces its
      // earlier value.
      a.j = &(*pilha_.back().j)[chave_];
      *a.j = std::move(v);
      // Members take the key's line, noted in key(), not the line reached after the value.
      linha = linhaChave_;
    }
    caminhos_.emplace_back(a.caminho, linha);
    return a;
  }

  const char* contado_;
  const char** lido_;
  int linha_ = 1;
  // The containers being filled stay put: only the innermost one grows.
  std::vector<Aberto> pilha_;
  // In parse order, one entry per value, repeated keys included.
  std::vector<std::pair<std::string, int>> caminhos_;
  std::string chave_;
  int linhaChave_ = 1;
  std::string erro_;
  int linhaErro_ = 1;
};

// Every item of the printing tab's lists begins with one blank; the files need not write it.
std::string ItemDaLista(const std::string& nome) { return nome.starts_with(' ') ? nome : ' ' + nome; }
// Removes the one leading blank, undoing ItemDaLista when writing.
std::string SemBranco(const std::string& nome) { return nome.starts_with(' ') ? nome.substr(1) : nome; }

// Reads the document into a format, naming the line and the field of the first thing wrong.
class Leitor {
public:
  // Both are held by reference, so the Leitor must not outlive the name and builder it was given,
  // as in LerFormato.
  Leitor(const std::string& arquivo, const Construtor& construtor)
      : arquivo_(arquivo), construtor_(construtor) {}

  // Fields are checked in a fixed order and the first failure throws, so only one problem is
  // reported per reading.
  Formato Ler(const Json& raiz) {
    if (!raiz.is_object()) Falhar(raiz, "", "a descrição deve ser um objeto JSON ({ ... })");
    Conhecidos(raiz, {"formato", "nome", "tela", "figura", "gondola", "rolo",
                      "caracteresPorLinha", "impressoras"});
    const Json& versao = Exigir(raiz, "formato");
    // Versions 1 to kVersaoDescricao are read. A higher one asks for a newer program instead of
    // failing field by field.
    if (!versao.is_number_integer() || versao.get<int>() < 1)
      Falhar(versao, "formato", "deve ser o número da versão da descrição (" +
                                    std::to_string(kVersaoDescricao) + ")");
    if (versao.get<int>() > kVersaoDescricao)
      Falhar(versao, "formato", "descrição da versão " + std::to_string(versao.get<int>()) +
                                    ", mais nova que este programa (lê até a " +
                                    std::to_string(kVersaoDescricao) + "); atualize o programa");
    Formato f;
    f.nome = Texto(raiz, "nome");
    // An empty or all-space name is refused; the stored name then gets its one leading blank.
    if (f.nome.find_first_not_of(' ') == std::string::npos)
      Falhar(raiz["nome"], "nome", "o nome do formato não pode ficar vazio");
    f.nome = ItemDaLista(f.nome);
    const std::string tela = Texto(raiz, "tela");
    const char* telas[] = {"produtos", "clientes", "texto livre"};
    const auto t = std::find(std::begin(telas), std::end(telas), tela);
    if (t == std::end(telas))
      Falhar(raiz["tela"], "tela", "\"" + tela + "\" não é uma tela; use \"produtos\", \"clientes\" ou \"texto livre\"");
    // The screen index follows the order of telas: produtos 0, clientes 1, texto livre 2.
    f.tela = static_cast<int>(t - std::begin(telas));
    if (raiz.contains("figura")) f.figura = Texto(raiz, "figura");
    if (raiz.contains("gondola")) f.gondola = Logico(raiz, "gondola");
    const Json& rolo = Objeto(raiz, "rolo");
    Conhecidos(rolo, {"colunas", "largura", "altura", "espaco", "margem"});
    f.colunas = Inteiro(rolo, "colunas", 1, 3);
    f.largura = Numero(rolo, "largura");
    f.altura = Numero(rolo, "altura");
    // The gap and the margin default to 0 mm when absent.
    f.espaco = rolo.contains("espaco") ? Numero(rolo, "espaco") : 0;
    f.margem = rolo.contains("margem") ? Numero(rolo, "margem") : 0;
    // Only texto livre needs caracteresPorLinha, and there it must be 1 to 255; any other screen
    // must leave it out.
    if (f.tela == 2) f.maximoTexto = Inteiro(raiz, "caracteresPorLinha", 1, 255);
    else if (raiz.contains("caracteresPorLinha"))
      Falhar(raiz["caracteresPorLinha"], "caracteresPorLinha", "só os formatos de texto livre têm limite por linha");
    // Set before the printers are read, because FonteDe and ConteudoDe look at the screen and
    // LerElemento at the columns. It points to the local f, which is returned afterwards.
    formato_ = &f;

    const Json& impressoras = Lista(raiz, "impressoras");
    if (impressoras.empty()) Falhar(impressoras, "impressoras", "diga ao menos uma impressora");
    for (const Json& v : impressoras) f.variantes.push_back(LerVariante(v));
    // Runs after every printer is read, because a borrowing may point at a printer later in the
    // list.
    Conferir(f, impressoras);
    return f;
  }

private:
  [[noreturn]] void Falhar(const Json& onde, const std::string& campo, const std::string& erro) const {
    std::string m = arquivo_;
    if (const auto l = construtor_.LinhaDe(&onde)) m += ", linha " + std::to_string(*l);
    if (!campo.empty()) m += ", campo \"" + campo + "\"";
    throw EFormato(m + ": " + erro);
  }

  // A misspelt key would otherwise be left out without a word.
  void Conhecidos(const Json& o, std::initializer_list<std::string_view> chaves) const {
    // nlohmann::json keeps object keys sorted, so the unknown key named is the first in
    // alphabetical order, followed by the list of allowed keys.
    for (auto it = o.begin(); it != o.end(); ++it)
      if (std::find(chaves.begin(), chaves.end(), it.key()) == chaves.end()) {
        std::string lista;
        for (const auto c : chaves) lista += (lista.empty() ? "" : ", ") + std::string(c);
        Falhar(it.value(), it.key(), "campo desconhecido aqui (os campos são: " + lista + ")");
      }
  }
  const Json& Exigir(const Json& o, const std::string& k) const {
    if (!o.contains(k)) Falhar(o, k, "falta este campo");
    return o[k];
  }
  std::string Texto(const Json& o, const std::string& k) const {
    const Json& v = Exigir(o, k);
    if (!v.is_string()) Falhar(v, k, "deve ser um texto entre aspas");
    return v.get<std::string>();
  }
  bool Logico(const Json& o, const std::string& k) const {
    const Json& v = Exigir(o, k);
    if (!v.is_boolean()) Falhar(v, k, "deve ser true ou false");
    return v.get<bool>();
  }
  int Inteiro(const Json& o, const std::string& k, int minimo, int maximo) const {
    return InteiroDe(Exigir(o, k), k, minimo, maximo);
  }
  int InteiroDe(const Json& v, const std::string& k, int minimo, int maximo) const {
    // Compared as long long, so a value beyond int's range is refused before get<int> converts it.
    if (!v.is_number_integer() || v.get<long long>() < minimo || v.get<long long>() > maximo)
      Falhar(v, k, "deve ser um número inteiro de " + std::to_string(minimo) + " a " +
                       std::to_string(maximo));
    return v.get<int>();
  }
  double Numero(const Json& o, const std::string& k) const {
    const Json& v = Exigir(o, k);
    // Integers and decimals both pass, and both bounds are inclusive.
    if (!v.is_number() || v.get<double>() < 0 || v.get<double>() > 1000)
      Falhar(v, k, "deve ser um número de 0 a 1000 (milímetros)");
    return v.get<double>();
  }
  const Json& Objeto(const Json& o, const std::string& k) const {
    const Json& v = Exigir(o, k);
    if (!v.is_object()) Falhar(v, k, "deve ser um objeto ({ ... })");
    return v;
  }
  const Json& Lista(const Json& o, const std::string& k) const {
    const Json& v = Exigir(o, k);
    if (!v.is_array()) Falhar(v, k, "deve ser uma lista ([ ... ])");
    return v;
  }

  Perfil PerfilDe(const Json& v, const std::string& k) const {
    // A non-string never compares equal, so it fails with the generic wording; Falhar never
    // returns.
    if (v == "argox") return Perfil::Argox;
    if (v == "elgin") return Perfil::Elgin;
    Falhar(v, k, (v.is_string() ? "\"" + v.get<std::string>() + "\" não é uma impressora" : std::string("deve ser uma impressora")) +
                     "; use \"argox\" (Argox OS-214 Plus) ou \"elgin\" (Elgin L42)");
  }
  FonteProduto FonteDe(const Json& onde, const std::string& nome, const std::string& k) const {
    // Sources apply only to product formats (screen 0), so any other screen fails even for a valid
    // source name.
    if (formato_->tela != 0) Falhar(onde, k, "só os formatos de produtos mudam com a fonte dos registros");
    if (nome == "codigo") return FonteProduto::Codigo;
    if (nome == "nota") return FonteProduto::Nota;
    if (nome == "grade") return FonteProduto::Grade;
    Falhar(onde, k, "\"" + nome + "\" não é uma fonte; use \"codigo\", \"nota\" ou \"grade\"");
  }

  Variante LerVariante(const Json& v) {
    if (!v.is_object()) Falhar(v, "impressoras", "cada impressora deve ser um objeto ({ ... })");
    Conhecidos(v, {"perfis", "fontes", "copias", "campos", "elementos"});
    Variante r;
    for (const Json& p : Lista(v, "perfis")) r.perfis.push_back(PerfilDe(p, "perfis"));
    if (r.perfis.empty()) Falhar(v["perfis"], "perfis", "diga ao menos uma impressora");
    // Each entry maps a source to the printer whose labels this one uses for it; Conferir checks
    // the target later.
    if (v.contains("fontes"))
      for (const auto& [nome, p] : Objeto(v, "fontes").items())
        r.comoNaFonte[FonteDe(p, nome, "fontes")] = PerfilDe(p, "fontes");
    if (v.contains("copias"))
      for (const auto& [nome, regra] : Objeto(v, "copias").items()) {
        const FonteProduto f = FonteDe(regra, nome, "copias");
        // Matched as text, so a rule that is not a string fails too.
        if (regra == "digitadas") r.copias[f] = RegraCopias::Digitadas;
        else if (regra == "quantidade") r.copias[f] = RegraCopias::Quantidade;
        else if (regra == "uma por item") r.copias[f] = RegraCopias::UmaPorItem;
        else Falhar(regra, "copias", "use \"digitadas\", \"quantidade\" ou \"uma por item\"");
      }
    // True when both are present or both absent, so exactly one of the two is required.
    if (v.contains("campos") == v.contains("elementos"))
      Falhar(v, "campos", "diga \"campos\" (os arranjos de campos) ou \"elementos\" (uma etiqueta só), um dos dois");
    if (v.contains("elementos")) {
      // The shorthand becomes one unnamed arrangement, borrowing nothing, with a single table for
      // no particular source. EscreverFormato writes that same shape back as "elementos".
      r.campos.push_back({{}, std::nullopt, {{{}, LerElementos(v)}}});
      return r;
    }
    const Json& campos = Lista(v, "campos");
    if (campos.empty()) Falhar(campos, "campos", "diga ao menos um arranjo de campos");
    for (const Json& c : campos) r.campos.push_back(LerCampos(c));
    return r;
  }

  Campos LerCampos(const Json& c) {
    if (!c.is_object()) Falhar(c, "campos", "cada arranjo de campos deve ser um objeto ({ ... })");
    Conhecidos(c, {"nome", "como", "elementos", "tabelas"});
    Campos r;
    if (c.contains("nome")) r.nome = ItemDaLista(Texto(c, "nome"));
    // Counts the forms present, each counting 0 or 1, so none or two both fail.
    const int formas = c.contains("como") + c.contains("elementos") + c.contains("tabelas");
    if (formas != 1)
      Falhar(c, "elementos", "diga \"elementos\", \"tabelas\" (uma por fonte) ou \"como\" (a mesma etiqueta de outra impressora), um dos três");
    if (c.contains("como")) r.como = PerfilDe(c["como"], "como");
    if (c.contains("elementos")) r.tabelas.push_back({{}, LerElementos(c)});
    if (c.contains("tabelas"))
      for (const Json& t : Lista(c, "tabelas")) {
        if (!t.is_object()) Falhar(t, "tabelas", "cada tabela deve ser um objeto ({ ... })");
        Conhecidos(t, {"fontes", "elementos"});
        Tabela tabela;
        // A source that is not a string is shown in the message as its JSON text, such as 3.
        for (const Json& f : Lista(t, "fontes"))
          tabela.fontes.push_back(FonteDe(f, f.is_string() ? f.get<std::string>() : f.dump(), "fontes"));
        tabela.elementos = LerElementos(t);
        r.tabelas.push_back(std::move(tabela));
      }
    return r;
  }

  std::vector<Elemento> LerElementos(const Json& o) {
    std::vector<Elemento> r;
    for (const Json& e : Lista(o, "elementos")) r.push_back(LerElemento(e));
    return r;
  }

  Conteudo ConteudoDe(const Json& o, const std::string& k) const {
    Conteudo c;
    try {
      c = Conteudo::Analisar(Texto(o, k));
    } catch (const EFormato& e) {
      // Rethrown with the file, line and field, which Analisar does not know.
      Falhar(o[k], k, e.what());
    }
    const auto& campos = CamposDaTela(formato_->tela);
    for (const Parte& p : c.Partes())
      if (!p.campo.empty() && std::find(campos.begin(), campos.end(), p.campo) == campos.end()) {
        std::string lista;
        for (const auto n : campos) lista += (lista.empty() ? "" : ", ") + std::string(n);
        Falhar(o[k], k, "{" + p.campo + "} não é um campo desta tela (os campos são: " + lista + ")");
      }
    return c;
  }

  Elemento LerElemento(const Json& o) {
    if (!o.is_object()) Falhar(o, "elementos", "cada elemento deve ser um objeto ({ ... })");
    Elemento e;
    // Same exactly-one rule as for arrangements: an element with both "texto" and "barras" fails.
    const int tipos = o.contains("texto") + o.contains("barras") + o.contains("linha") + o.contains("caixa");
    if (tipos != 1)
      Falhar(o, "texto", "cada elemento é um \"texto\", \"barras\", \"linha\" ou \"caixa\", um só");
    const int colunas = formato_->colunas;
    if (o.contains("texto")) {
      Conhecidos(o, {"texto", "legenda", "seVazio", "sePreenchido", "fonte", "multiplicador",
                     "rotacao", "y", "x"});
      e.tipo = TipoElemento::Texto;
      e.conteudo = ConteudoDe(o, "texto");
      e.fonte = Inteiro(o, "fonte", 0, 9);
      if (o.contains("multiplicador")) {
        const Json& m = Lista(o, "multiplicador");
        if (m.size() != 2) Falhar(m, "multiplicador", "deve ser [horizontal, vertical]");
        e.multiplicadorH = InteiroDe(m[0], "multiplicador", 1, 9);
        e.multiplicadorV = InteiroDe(m[1], "multiplicador", 1, 9);
      }
      if (o.contains("rotacao")) {
        // The range is checked first, then only right angles pass: 45 is within range and fails in
        // the switch.
        const int graus = Inteiro(o, "rotacao", 0, 270);
        switch (graus) {
          case 0: e.orientacao = TMvkETQOrientacao::orNormal; break;
          case 90: e.orientacao = TMvkETQOrientacao::or90; break;
          case 180: e.orientacao = TMvkETQOrientacao::or180; break;
          case 270: e.orientacao = TMvkETQOrientacao::or270; break;
          default: Falhar(o["rotacao"], "rotacao", "deve ser 0, 90, 180 ou 270 (graus)");
        }
      }
      if (o.contains("legenda")) {
        const Json& l = Lista(o, "legenda");
        // For 2 columns the expected value is [["a","b"],["c","d"]], two lists of two texts.
        const std::string uso = "deve ter uma lista por etiqueta inicial, cada uma com um texto por coluna (" +
                                std::to_string(colunas) + " x " + std::to_string(colunas) + ")";
        if (static_cast<int>(l.size()) != colunas) Falhar(l, "legenda", uso);
        for (const Json& linha : l) {
          // Problems inside the lists are reported at the line of the whole legenda list.
          if (!linha.is_array() || static_cast<int>(linha.size()) != colunas) Falhar(l, "legenda", uso);
          e.legenda.emplace_back();
          for (const Json& t : linha) {
            if (!t.is_string()) Falhar(l, "legenda", uso);
            e.legenda.back().push_back(t.get<std::string>());
          }
        }
      }
      for (const char* k : {"seVazio", "sePreenchido"})
        if (o.contains(k)) {
          const std::string campo = Texto(o, k);
          const auto& campos = CamposDaTela(formato_->tela);
          if (std::find(campos.begin(), campos.end(), campo) == campos.end())
            Falhar(o[k], k, "\"" + campo + "\" não é um campo desta tela");
          (std::string_view(k) == "seVazio" ? e.seVazio : e.sePreenchido) = campo;
        }
    } else if (o.contains("barras")) {
      Conhecidos(o, {"barras", "tipo", "larguras", "altura", "digitos", "y", "x"});
      e.tipo = TipoElemento::Barras;
      e.conteudo = ConteudoDe(o, "barras");
      const std::string tipo = Texto(o, "tipo");
      // The order here does not matter for reading; ElementoJson looks names up by the enum's
      // numeric value instead.
      const std::pair<const char*, Simbologia> tipos[] = {
          {"EAN-13", Simbologia::Ean13}, {"EAN-13 ou EAN-8", Simbologia::Ean13ouEan8},
          {"Code 128", Simbologia::Code128}, {"Interleaved 2 of 5", Simbologia::Intercalado2de5},
          {"Code 39", Simbologia::Code39}};
      const auto s = std::find_if(std::begin(tipos), std::end(tipos), [&](const auto& p) { return tipo == p.first; });
      if (s == std::end(tipos))
        Falhar(o["tipo"], "tipo", "\"" + tipo + "\" não é um código de barras; use \"EAN-13\", \"EAN-13 ou EAN-8\", \"Code 128\", \"Interleaved 2 of 5\" ou \"Code 39\"");
      e.simbologia = s->second;
      const Json& l = Lista(o, "larguras");
      // Both widths are in printer dots, each from 0 to 99.
      if (l.size() != 2) Falhar(l, "larguras", "deve ser [barra larga, barra fina], em pontos da impressora");
      e.larga = InteiroDe(l[0], "larguras", 0, 99);
      e.fina = InteiroDe(l[1], "larguras", 0, 99);
      e.altura = Inteiro(o, "altura", 0, 999);
      // When absent, exibe keeps the value it had in the new Elemento.
      if (o.contains("digitos")) e.exibe = Logico(o, "digitos") ? TMvkETQBarraExibeCodigo::becSIM : TMvkETQBarraExibeCodigo::becNAO;
    } else {
      const bool caixa = o.contains("caixa");
      const std::string k = caixa ? "caixa" : "linha";
      // Kept in the model for the editor; the PPLA driver has no command for them yet, and a
      // format that fails at the printer helps nobody.
      Falhar(o[k], k, "linhas e caixas ainda não são impressas por este programa; tire o elemento do formato");
      Conhecidos(o, {k, "y", "x"});
      e.tipo = caixa ? TipoElemento::Caixa : TipoElemento::Linha;
      const Json& g = Objeto(o, k);
      if (caixa) Conhecidos(g, {"largura", "altura", "espessura"});
      else Conhecidos(g, {"largura", "altura"});
      e.largura = Inteiro(g, "largura", 1, 9999);
      e.altura = Inteiro(g, "altura", 1, 9999);
      if (caixa) e.espessura = Inteiro(g, "espessura", 1, 999);
    }
    // Every element kind needs y and x.
    e.vertical = Inteiro(o, "y", 0, 9999);
    const Json& x = Exigir(o, "x");
    // For 3 columns, x may be [10, 120, 230]. A single number is accepted for any column count.
    if (x.is_array()) {
      if (x.empty() || static_cast<int>(x.size()) > colunas)
        Falhar(x, "x", "diga de 1 a " + std::to_string(colunas) + " posições (uma por coluna)");
      for (const Json& h : x) e.horizontal.push_back(InteiroDe(h, "x", 0, 9999));
    } else {
      e.horizontal.push_back(InteiroDe(x, "x", 0, 9999));
    }
    return e;
  }

  // What only the whole format shows: one variant per profile, borrowings that lead somewhere.
  void Conferir(const Formato& f, const Json& impressoras) const {
    // Shared across all printers, so a profile named twice fails, even within one printer.
    std::set<Perfil> vistos;
    for (std::size_t i = 0; i < f.variantes.size(); ++i) {
      const Variante& v = f.variantes[i];
      const Json& onde = impressoras[i];
      for (const Perfil p : v.perfis)
        if (!vistos.insert(p).second)
          Falhar(onde["perfis"], "perfis", "a impressora \"" + std::string(ChavePerfil(p)) + "\" já tem etiquetas neste formato");
      // Other screens allow exactly one arrangement, which the elementos shorthand always gives.
      if (f.tela != 0 && v.campos.size() != 1)
        Falhar(onde["campos"], "campos", "só os formatos de produtos têm mais de um arranjo de campos");
      for (const auto& [fonte, p] : v.comoNaFonte) {
        const Variante* outra = f.DoPerfil(p);
        // The target must be a different printer with its own labels for that source, so
        // borrowings never chain: if A borrows from B for nota, B may not also borrow for nota.
        if (outra == nullptr || outra == &v || outra->comoNaFonte.count(fonte) != 0)
          Falhar(onde["fontes"], "fontes", "\"" + std::string(ChavePerfil(p)) + "\" deve ser outra impressora deste formato, com etiquetas próprias para essa fonte");
      }
      for (std::size_t c = 0; c < v.campos.size(); ++c) {
        if (!v.campos[c].como) continue;
        const Variante* outra = f.DoPerfil(*v.campos[c].como);
        // Reached only when this arrangement borrows, which happens only in the "campos" form, so
        // the path exists.
        const Json& onde2 = onde["campos"][c]["como"];
        // Same rule for each arrangement: the target needs an arrangement at the same index that
        // does not itself borrow.
        if (outra == nullptr || outra == &v || c >= outra->campos.size() || outra->campos[c].como)
          Falhar(onde2, "como", "\"" + std::string(ChavePerfil(*v.campos[c].como)) + "\" deve ser outra impressora deste formato, com etiquetas próprias neste arranjo");
      }
    }
  }

  const std::string& arquivo_;
  const Construtor& construtor_;
  const Formato* formato_ = nullptr;
};

// ---- writing ----

using Ordenado = nlohmann::ordered_json;

Ordenado Medida(double mm) {
  // Whole millimetres are written as integers: 50.0 becomes 50, while 22.5 stays 22.5.
  if (mm == std::floor(mm)) return static_cast<long long>(mm);
  return mm;
}

Ordenado ElementoJson(const Formato& f, const Elemento& e) {
  // ordered_json keeps keys in insertion order, so fields come out in the order set here.
  Ordenado o = Ordenado::object();
  switch (e.tipo) {
    case TipoElemento::Texto: {
      o["texto"] = e.conteudo.Modelo();
      if (!e.legenda.empty()) o["legenda"] = e.legenda;
      if (!e.seVazio.empty()) o["seVazio"] = e.seVazio;
      if (!e.sePreenchido.empty()) o["sePreenchido"] = e.sePreenchido;
      // The font and multiplier are always written; the rotation only when it is not 0.
      o["fonte"] = e.fonte;
      o["multiplicador"] = {e.multiplicadorH, e.multiplicadorV};
      switch (e.orientacao) {
        case TMvkETQOrientacao::orNormal: break;
        case TMvkETQOrientacao::or90: o["rotacao"] = 90; break;
        case TMvkETQOrientacao::or180: o["rotacao"] = 180; break;
        case TMvkETQOrientacao::or270: o["rotacao"] = 270; break;
      }
      break;
    }
    case TipoElemento::Barras: {
      o["barras"] = e.conteudo.Modelo();
      const char* tipos[] = {"EAN-13", "EAN-13 ou EAN-8", "Code 128", "Interleaved 2 of 5", "Code 39"};
      // Indexed by the enum's numeric value, so this list must follow Simbologia's order.
      o["tipo"] = tipos[static_cast<int>(e.simbologia)];
      o["larguras"] = {e.larga, e.fina};
      o["altura"] = e.altura;
      if (e.exibe != TMvkETQBarraExibeCodigo::becPadrao) o["digitos"] = e.exibe == TMvkETQBarraExibeCodigo::becSIM;
      break;
    }
    case TipoElemento::Linha:
      o["linha"] = {{"largura", e.largura}, {"altura", e.altura}};
      break;
    case TipoElemento::Caixa:
      o["caixa"] = {{"largura", e.largura}, {"altura", e.altura}, {"espessura", e.espessura}};
      break;
  }
  o["y"] = e.vertical;
  // The scalar form is used only for one position on a one-column roll; otherwise x is written as
  // a list, even with a single item.
  if (e.horizontal.size() == 1 && f.colunas == 1) o["x"] = e.horizontal.front();
  else o["x"] = e.horizontal;
  return o;
}

Ordenado ElementosJson(const Formato& f, const std::vector<Elemento>& elementos) {
  Ordenado l = Ordenado::array();
  for (const Elemento& e : elementos) l.push_back(ElementoJson(f, e));
  return l;
}

std::string ChaveFonte(FonteProduto f) {
  switch (f) {
    case FonteProduto::Codigo: return "codigo";
    case FonteProduto::Nota: return "nota";
    case FonteProduto::Grade: return "grade";
  }
  return {};
}

// Whether a value holds a list of objects: those go one item a line, anything else on one line.
bool TemListaDeObjetos(const Ordenado& j) {
  // True when any list anywhere inside holds an object.
  if (j.is_array())
    for (const auto& v : j)
      if (v.is_object()) return true;
  if (j.is_structured())
    for (const auto& v : j)
      if (TemListaDeObjetos(v)) return true;
  return false;
}

void Linha(const Ordenado& j, std::string& s) {
  if (j.is_object()) {
    s += '{';
    bool primeiro = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (!primeiro) s += ", ";
      primeiro = false;
      // Keys go through dump so that quotes and escapes come out right.
      s += Ordenado(it.key()).dump(-1, ' ', false) + ": ";
      Linha(it.value(), s);
    }
    s += '}';
  } else if (j.is_array()) {
    s += '[';
    for (std::size_t i = 0; i < j.size(); ++i) {
      if (i > 0) s += ", ";
      Linha(j[i], s);
    }
    s += ']';
  } else {
    s += j.dump(-1, ' ', false);
  }
}

// A container holding a list of objects somewhere is opened one member per line, two spaces per
// level; everything else goes on one line. So "rolo" comes out as {"colunas": 1, "largura": 50,
// ...}, while each printer and each element gets its own line.
void Escrever(const Ordenado& j, std::string& s, int nivel) {
  if (!TemListaDeObjetos(j)) {
    Linha(j, s);
    return;
  }
  // Members sit one level deeper than their container's closing bracket: at level 0 the members
  // get two spaces and the bracket none.
  const std::string dentro(static_cast<std::size_t>(nivel + 1) * 2, ' ');
  const std::string fora(static_cast<std::size_t>(nivel) * 2, ' ');
  const bool objeto = j.is_object();
  s += objeto ? "{\n" : "[\n";
  std::size_t i = 0;
  for (auto it = j.begin(); it != j.end(); ++it, ++i) {
    s += dentro;
    if (objeto) s += Ordenado(it.key()).dump(-1, ' ', false) + ": ";
    Escrever(it.value(), s, nivel + 1);
    // Every member but the last is followed by a comma.
    s += i + 1 < j.size() ? ",\n" : "\n";
  }
  s += fora + (objeto ? "}" : "]");
}

}  // namespace

Formato LerFormato(std::string_view texto, const std::string& arquivo) {
  // Shared by the builder and both cursors: every read updates it, and the builder counts lines
  // from it.
  const char* lido = texto.data();
  Construtor construtor(texto.data(), &lido);
  const Cursor inicio(texto.data(), &lido), fim(texto.data() + texto.size(), &lido);
  // A parse error names the file and line; otherwise Leitor checks the built document.
  if (!Json::sax_parse(inicio, fim, &construtor)) throw EFormato(arquivo + ", " + construtor.Erro());
  return Leitor(arquivo, construtor).Ler(construtor.raiz);
}

std::string EscreverFormato(const Formato& f) {
  Ordenado raiz = Ordenado::object();
  raiz["formato"] = kVersaoDescricao;
  // The list's leading blank is dropped; the reader adds it back.
  raiz["nome"] = SemBranco(f.nome);
  const char* telas[] = {"produtos", "clientes", "texto livre"};
  // A screen outside 0 to 2 is written as produtos.
  raiz["tela"] = telas[f.tela >= 0 && f.tela < 3 ? f.tela : 0];
  if (!f.figura.empty()) raiz["figura"] = f.figura;
  if (f.gondola) raiz["gondola"] = true;
  // The gap and the margin are written even when they are 0.
  raiz["rolo"] = {{"colunas", f.colunas}, {"largura", Medida(f.largura)}, {"altura", Medida(f.altura)},
                  {"espaco", Medida(f.espaco)}, {"margem", Medida(f.margem)}};
  if (f.tela == 2) raiz["caracteresPorLinha"] = f.maximoTexto;
  Ordenado impressoras = Ordenado::array();
  for (const Variante& v : f.variantes) {
    Ordenado o = Ordenado::object();
    o["perfis"] = Ordenado::array();
    for (const Perfil p : v.perfis) o["perfis"].push_back(ChavePerfil(p));
    // "fontes" and "copias" are created on first assignment and left out when there is nothing to
    // write.
    for (const auto& [fonte, p] : v.comoNaFonte) o["fontes"][ChaveFonte(fonte)] = ChavePerfil(p);
    for (const auto& [fonte, regra] : v.copias)
      o["copias"][ChaveFonte(fonte)] = regra == RegraCopias::Digitadas    ? "digitadas"
                                       : regra == RegraCopias::Quantidade ? "quantidade"
                                                                          : "uma por item";
    // The same shape LerVariante builds from "elementos", so a shorthand file is written back as
    // the shorthand.
    const bool simples = v.campos.size() == 1 && v.campos[0].nome.empty() && !v.campos[0].como &&
                         v.campos[0].tabelas.size() == 1 && v.campos[0].tabelas[0].fontes.empty();
    if (simples) {
      o["elementos"] = ElementosJson(f, v.campos[0].tabelas[0].elementos);
    } else {
      o["campos"] = Ordenado::array();
      for (const Campos& c : v.campos) {
        Ordenado oc = Ordenado::object();
        if (!c.nome.empty()) oc["nome"] = SemBranco(c.nome);
        if (c.como) {
          oc["como"] = ChavePerfil(*c.como);
        } else if (c.tabelas.size() == 1 && c.tabelas[0].fontes.empty()) {
          // An arrangement with one table and no sources uses the "elementos" form LerCampos
          // accepts.
          oc["elementos"] = ElementosJson(f, c.tabelas[0].elementos);
        } else {
          oc["tabelas"] = Ordenado::array();
          for (const Tabela& t : c.tabelas) {
            Ordenado ot = Ordenado::object();
            ot["fontes"] = Ordenado::array();
            for (const FonteProduto fp : t.fontes) ot["fontes"].push_back(ChaveFonte(fp));
            ot["elementos"] = ElementosJson(f, t.elementos);
            oc["tabelas"].push_back(std::move(ot));
          }
        }
        o["campos"].push_back(std::move(oc));
      }
    }
    impressoras.push_back(std::move(o));
  }
  raiz["impressoras"] = std::move(impressoras);
  std::string s;
  Escrever(raiz, s, 0);
  // The text always ends with a newline.
  return s + "\n";
}

}  // namespace labels
