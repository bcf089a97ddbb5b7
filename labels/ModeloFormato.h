#pragma once
// A label format as the descriptions say it (the built-in ones and the shop's files alike): its
// roll, the labels of each printer profile and, for products, of each field arrangement. Held as
// plain values, so that an editor can change an element and make the stream again.

#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "etq/MvkETQTypes.h"

namespace labels {

// A description that cannot serve; the text says where and why, for the clerk.
class EFormato : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

enum class Perfil { Argox, Elgin };  // cbxImpressora 0 and 1

// The kinds of product source a label may differ by: the product code, an invoice, the grid.
enum class FonteProduto { Codigo, Nota, Grade };

// How many labels a record gets: the typed copies, the invoice item's quantity, or one per
// invoice item whatever its quantity.
enum class RegraCopias { Digitadas, Quantidade, UmaPorItem };

// One piece of a content: fixed text, or a field cut to its first `corte` characters (0: whole)
// and then, if asked, without accents.
struct Parte {
  std::string texto;  // the fixed text; empty for a field
  std::string campo;  // the field's name; empty for fixed text
  int corte = 0;
  bool semAcento = false;
};

// What an element shows, written as the shop reads it: "Cod.{COD}", "R$ {PRECO}",
// "{PRODUTO_NOME:27,sem acentos}", "{CIDADE:sem acentos} - {ESTADO}".
class Conteudo {
public:
  Conteudo() = default;
  // Throws EFormato naming what is wrong in `modelo`.
  static Conteudo Analisar(std::string_view modelo);
  const std::string& Modelo() const { return modelo_; }
  const std::vector<Parte>& Partes() const { return partes_; }

private:
  std::string modelo_;
  std::vector<Parte> partes_;
};

enum class TipoElemento { Texto, Barras, Linha, Caixa };

// EAN-13 goes out as EAN-8 when the code is a valid EAN-8, so that the label scans as that
// product. Ean13ouEan8 takes the symbol from the code's length (13 or 8 characters) and a record
// with any other length gets no label at all.
enum class Simbologia { Ean13, Ean13ouEan8, Code128, Intercalado2de5, Code39 };

struct Elemento {
  TipoElemento tipo = TipoElemento::Texto;
  Conteudo conteudo;  // texts and bar codes
  // A caption before the content that changes with the start position and the column:
  // [start][column]. Empty: none.
  std::vector<std::vector<std::string>> legenda;
  // Placed only when this field of the record is empty, or only when it is not.
  std::string seVazio, sePreenchido;
  int fonte = 2, multiplicadorH = 1, multiplicadorV = 1;
  etq::TMvkETQOrientacao orientacao = etq::TMvkETQOrientacao::orNormal;
  // In the printer's units (tenths of a millimetre). One horizontal per column; with fewer, the
  // next columns step by the label's width plus the gap.
  int vertical = 0;
  std::vector<int> horizontal;
  // Bar codes.
  Simbologia simbologia = Simbologia::Ean13;
  int larga = 0, fina = 0;
  etq::TMvkETQBarraExibeCodigo exibe = etq::TMvkETQBarraExibeCodigo::becPadrao;
  // Bar codes, lines and boxes: the bars' height; the line's or box's size and border.
  int altura = 0, largura = 0, espessura = 0;
};

// The elements of one label, for the product sources it serves (none named: all).
struct Tabela {
  std::vector<FonteProduto> fontes;
  std::vector<Elemento> elementos;
  bool Serve(FonteProduto f) const;
  // Whether its bar code takes the symbol from the code's length.
  const Elemento* BarrasPorComprimento() const;
};

// A field arrangement ("Campos"): its name in the list and its tables. `como`: the same
// arrangement of another printer profile is printed instead.
struct Campos {
  std::string nome;
  std::optional<Perfil> como;
  std::vector<Tabela> tabelas;
};

// What one or more printer profiles print for a format.
struct Variante {
  std::vector<Perfil> perfis;
  // With these sources the labels of another profile are printed (its copies rule stays ours).
  std::map<FonteProduto, Perfil> comoNaFonte;
  // Copies rules other than the usual (the invoice's quantity under the invoice, else the typed
  // copies).
  std::map<FonteProduto, RegraCopias> copias;
  std::vector<Campos> campos;
};

enum class Origem { Embutido, Loja, Usuario };

// One label format of a screen's cbxEtq list.
struct Formato {
  std::string nome;       // the item text
  int tela = 0;           // cbxTela
  int colunas = 1;        // labels per row; 1: one label per print, no start choice
  bool gondola = false;   // a shelf label: its size comes from its layout
  double largura = 0, altura = 0, espaco = 0, margem = 0;  // label, gap between columns and
                                                          // left margin, millimetres
  int maximoTexto = 0;    // free text: characters per line; 0 on the record screens
  std::string figura;     // the preview picture's stem: "produtos-1" gives "produtos-1-argox.jpg"
  std::vector<Variante> variantes;
  Origem origem = Origem::Embutido;
  std::filesystem::path arquivo;  // where a shop's or user's format was read

  const Variante* DoPerfil(Perfil p) const;

  // The label a record gets: its table and how many copies.
  struct Escolha {
    const Tabela* tabela = nullptr;
    RegraCopias copias = RegraCopias::Digitadas;
  };
  // Nothing when the profile, the arrangement or the source has no label here. A format with
  // one arrangement uses it whatever arrangement is chosen.
  std::optional<Escolha> Etiqueta(Perfil perfil, FonteProduto fonte, int campos) const;

  // The horizontal of `e` in column `coluna` (from 0).
  int Horizontal(const Elemento& e, int coluna) const;
};

// The fields a screen's records (or the free-text lines) offer to a content.
const std::vector<std::string_view>& CamposDaTela(int tela);

// "argox" / "elgin", as the descriptions write them, and the printer's name for the clerk.
std::string_view ChavePerfil(Perfil p);
std::string_view NomePerfil(Perfil p);

}  // namespace labels
