#pragma once
// Label layouts as data. Each label is a table of element rows written the way the layout sheets
// read: content, font, multipliers, vertical, one horizontal per column, bar code, orientation.
// The small vocabulary below lets a row's content read like the sheet ("Cod." + COD,
// RemoveAcento(Copy(PRODUTO_NOME, 1, 27)), RemoveAcento(CIDADE) + " - " + ESTADO).

#include <array>
#include <span>
#include <string_view>

#include "FonteRegistros.h"
#include "etq/MvkETQTypes.h"

namespace labels {

// What a content part reads: a field of the record being printed, or a free-text line.
enum class Campo : unsigned char {
  Nenhum,
  COD,           // "as a decimal integer"
  PRECO,         // "as 0.00"
  PrecoGondola,  // whole price text of the Argox shelf labels: "R$ #,##0.00" for the product-code
                 // source, "R$ " + PRECO for the others
  PRODUTO_NOME, CODIGO_BARRA, REFERENCIA, FORNECEDOR,
  NOME, ENDERECO, COMPLEMENTO, NUMERO, BAIRRO, CEP, CIDADE, ESTADO,
  edtCampo1, edtCampo2, edtCampo3, edtCampo4, edtCampo5,
};

// A field, cut to its first `corte` characters (0: whole) and then without accents, if asked.
struct Parte {
  Campo campo = Campo::Nenhum;
  int corte = 0;
  bool semAcento = false;
};

// A caption that changes with the column a label is placed in and the job's start position,
// indexed [start][column], for the two-column customer label.
struct Legenda {
  std::string_view texto[2][2];
};

// prefix + part [+ middle + part]; a caption, when given, takes the prefix's place.
struct Conteudo {
  std::string_view prefixo;
  const Legenda* legenda = nullptr;
  Parte primeira;
  std::string_view meio;
  Parte segunda;

  constexpr Conteudo() = default;
  constexpr Conteudo(Parte p) : primeira(p) {}
  constexpr Conteudo(Campo c) : primeira{c} {}
};

constexpr Parte Copy(Campo c, int /*inicio, always 1*/, int n) { return {c, n, false}; }
constexpr Parte RemoveAcento(Parte p) { return {p.campo, p.corte, true}; }
constexpr Parte RemoveAcento(Campo c) { return {c, 0, true}; }

constexpr Conteudo operator+(const char* prefixo, Conteudo c) {
  c.prefixo = prefixo;
  return c;
}
constexpr Conteudo operator+(const Legenda& legenda, Conteudo c) {
  c.legenda = &legenda;
  return c;
}
// With no class operand, an operator on an enumeration must name it (no conversion is tried).
constexpr Conteudo operator+(const char* prefixo, Campo c) { return prefixo + Conteudo(c); }
constexpr Conteudo operator+(const Legenda& legenda, Campo c) { return legenda + Conteudo(c); }
constexpr Conteudo operator+(Conteudo c, const char* meio) {
  c.meio = meio;
  return c;
}
constexpr Conteudo operator+(Conteudo c, Campo segunda) {
  c.segunda = Parte{segunda};
  return c;
}

// The bar code cell: type, wide and narrow widths, height, digit line. The string form goes to the
// overload that takes the PPLA letter and widths as text; barEAN13ouEAN8 goes to the enumeration
// overload with barEAN13 or barEAN8, whichever the code's length asks for.
struct EanPorComprimento {};
inline constexpr EanPorComprimento barEAN13ouEAN8{};

struct CodBarras {
  std::string_view tipo;  // empty: barEAN13 or barEAN8
  std::string_view larga, fina;
  int larguraLarga = 0, larguraFina = 0;
  int altura = 0;
  etq::TMvkETQBarraExibeCodigo exibe = etq::TMvkETQBarraExibeCodigo::becPadrao;

  constexpr CodBarras() = default;
  constexpr CodBarras(const char* t, const char* l, const char* f, int a,
                      etq::TMvkETQBarraExibeCodigo e)
      : tipo(t), larga(l), fina(f), altura(a), exibe(e) {}
  constexpr CodBarras(EanPorComprimento, int l, int f, int a, etq::TMvkETQBarraExibeCodigo e)
      : larguraLarga(l), larguraFina(f), altura(a), exibe(e) {}
  constexpr bool PorComprimento() const { return tipo.empty(); }
};

enum class TipoElemento : unsigned char { Texto, Barras };

struct Elemento {
  TipoElemento tipo;
  Conteudo conteudo;
  int fonte, multiplicadorH, multiplicadorV;
  int vertical;
  std::array<int, 3> horizontal;  // column 1 / 2 / 3; single labels use the first
  CodBarras barras;
  etq::TMvkETQOrientacao orientacao;
};

constexpr Elemento Texto(Conteudo c, int fonte, int multH, int multV, int vertical,
                         std::array<int, 3> horizontal,
                         etq::TMvkETQOrientacao o = etq::TMvkETQOrientacao::orNormal) {
  return {TipoElemento::Texto, c, fonte, multH, multV, vertical, horizontal, {}, o};
}
// Bar codes always go out upright, with the data as stored.
constexpr Elemento Barras(Conteudo c, int vertical, std::array<int, 3> horizontal, CodBarras b) {
  return {TipoElemento::Barras, c, 0, 0, 0, vertical, horizontal, b,
          etq::TMvkETQOrientacao::orNormal};
}

using Etiqueta = std::span<const Elemento>;

// ---- which table a label uses ----

enum class Perfil { Argox, Elgin };  // cbxImpressora 0 and 1

// Product formats 0 to 2 (two and three columns) with arrangements 0 to 4; empty outside.
Etiqueta EtiquetaProduto(Perfil perfil, IdFonte fonte, int formato, int campos);
// Product formats 3 and 4 (shelf labels); empty outside. The Elgin grid tables leave the bar
// code type to the record's code length.
Etiqueta EtiquetaGondola(Perfil perfil, IdFonte fonte, int formato);

Etiqueta EtiquetaClienteSimples(Perfil perfil);
// The two-column customer label: the rows every label has, then one of two forms chosen by
// whether COMPLEMENTO is empty.
struct EtiquetaCliente {
  Etiqueta comum, semComplemento, comComplemento;
};
EtiquetaCliente EtiquetaCliente2Colunas(Perfil perfil);

// Free-text formats 0 (single) to 3; empty outside.
Etiqueta EtiquetaTextoLivre(Perfil perfil, int formato);

}  // namespace labels
