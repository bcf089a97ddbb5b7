/*
 * Turns the named label sheets and the free-text print formats into label geometry in millimetres,
 * and places one label of a row in printer dots. The kFolhas table ties each Folha and its name to
 * a format index of the free-text screen, whose margin, columns, size and gap Montar copies.
 * GeometriaPorNome also accepts a plain "LxA" size for a single label.
 */
#include "Folhas.h"

#include <cmath>
#include <cstdio>

#include "labels/Formatos.h"

namespace render {

namespace {

// One named sheet: its enum value, the name GeometriaPorNome matches exactly, and a format index.
struct LinhaFolha {
  Folha qual;
  const char* nome;
  int formato;  // the free-text format printed on this sheet
};

// The column values of the layouts step by label width plus gap (550 for 52 × 25, 530 for
// 50 × 30, 350 for 33 × 22, in tenths of a millimetre), with the first label at column 0.
constexpr LinhaFolha kFolhas[] = {
    {Folha::Simples100x40, "100x40", 0},
    {Folha::Duas52x25, "2x52x25", 1},
    {Folha::Duas50x30, "2x50x30", 2},
    {Folha::Tres33x22, "3x33x22", 3},
};

// The row width covers every column plus the gaps between them. For example, 2 columns of 52 mm
// with a 3 mm gap give 2 × 52 + 1 × 3 = 107 mm.
Geometria Montar(const labels::Formato& f) {
  Geometria g;
  g.margemMm = f.margem;
  g.colunas = f.colunas;
  g.larguraEtiquetaMm = f.largura;
  g.alturaEtiquetaMm = f.altura;
  g.espacoMm = f.espaco;
  g.larguraFolhaMm = f.colunas * f.largura + (f.colunas - 1) * f.espaco;
  return g;
}

}  // namespace

Geometria GeometriaDaFolha(Folha f) {
  for (const auto& linha : kFolhas)
    if (linha.qual == f) return Montar(*labels::FormatoDaTela(labels::telaTexto, linha.formato));
  // A Folha missing from the table gets the first row's sheet.
  return Montar(*labels::FormatoDaTela(labels::telaTexto, kFolhas[0].formato));
}

Geometria GeometriaUnica(double larguraMm, double alturaMm) {
  Geometria g;
  g.larguraFolhaMm = g.larguraEtiquetaMm = larguraMm;
  g.alturaEtiquetaMm = alturaMm;
  return g;
}

std::optional<Geometria> GeometriaPorNome(std::string_view nome) {
  for (const auto& linha : kFolhas)
    if (nome == linha.nome) return Montar(*labels::FormatoDaTela(labels::telaTexto, linha.formato));
  double l = 0, a = 0;
  char resto = 0;
  const std::string s(nome);
  // The trailing %c makes sscanf return 3 when anything follows the height, so only exactly "LxA"
  // counts. Each side must be above 0 and at most 1000 mm.
  if (std::sscanf(s.c_str(), "%lfx%lf%c", &l, &a, &resto) == 2 && l > 0 && a > 0 && l <= 1000 &&
      a <= 1000)
    return GeometriaUnica(l, a);
  return std::nullopt;
}

// Rounds to the nearest dot. For example, 52 mm at 203 dpi is 415.59, which becomes 416.
int MmParaPontos(double mm, int dpi) { return static_cast<int>(std::lround(mm * dpi / 25.4)); }

Caixa CaixaDaEtiqueta(const Geometria& g, int coluna, int dpi) {
  const double x = g.margemMm + coluna * (g.larguraEtiquetaMm + g.espacoMm);
  Caixa c;
  c.x = MmParaPontos(x, dpi);
  c.y = 0;
  // The width is the difference of two rounded edges, so neighbouring labels meet without a gap or
  // overlap from rounding. At 203 dpi, a 52 mm label at x 0 spans dots 0 to 416.
  c.largura = MmParaPontos(x + g.larguraEtiquetaMm, dpi) - c.x;
  c.altura = MmParaPontos(g.alturaEtiquetaMm, dpi);
  return c;
}

std::optional<Geometria> GeometriaDoTrabalho(int tela, int formato) {
  const labels::Formato* f = labels::FormatoDaTela(tela, formato);
  if (f == nullptr || f->gondola) return std::nullopt;
  return Montar(*f);
}

}  // namespace render
