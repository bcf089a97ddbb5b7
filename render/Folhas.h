#pragma once
// The sheet a row of labels is printed on: label size, columns and the gap between them.

#include <optional>
#include <string>
#include <string_view>

namespace render {

struct Geometria {
  double larguraFolhaMm = 100;    // the whole row, every column
  double larguraEtiquetaMm = 100;
  double alturaEtiquetaMm = 40;
  int colunas = 1;
  double espacoMm = 0;            // between two columns
  double margemMm = 0;            // from the printer's column 0 to the first label
};

// The sheets of the print job's label formats. A shelf label's size is the caller's (GeometriaUnica).
enum class Folha { Simples100x40, Duas52x25, Duas50x30, Tres33x22 };

Geometria GeometriaDaFolha(Folha f);
Geometria GeometriaUnica(double larguraMm, double alturaMm);

// "100x40", "2x52x25", "2x50x30", "3x33x22", or "LxA" in millimetres for one label.
std::optional<Geometria> GeometriaPorNome(std::string_view nome);

// The sheet of a print job's format, by the window's screen (0 products, 1 customers, 2 free
// text) and format index; nothing for the shelf formats, whose size the layout gives.
std::optional<Geometria> GeometriaDoTrabalho(int tela, int formato);

// A rectangle in dots: x to the right, y down from the top edge of the row picture.
struct Caixa {
  int x = 0, y = 0, largura = 0, altura = 0;
  int Direita() const { return x + largura; }
  int Baixo() const { return y + altura; }
  bool Contem(const Caixa& c) const {
    return c.x >= x && c.y >= y && c.Direita() <= Direita() && c.Baixo() <= Baixo();
  }
  friend bool operator==(const Caixa&, const Caixa&) = default;
};

int MmParaPontos(double mm, int dpi);

// Label `coluna` (from 0) of the row, in dots.
Caixa CaixaDaEtiqueta(const Geometria& g, int coluna, int dpi);

}  // namespace render
