/*
 * Turns each element the renderer measures into a warning for the clerk. Bar code errors are
 * reworded from the encoder's message. Other elements are checked against the neighbouring label
 * columns and their own label, or, without a known sheet, against the counted edge and the left
 * edge. AvisosDoFluxo gathers the warnings of a whole stream. AvisosDaCarreira leads each one with
 * its label's record name or the row number.
 */
#include "Avisos.h"

#include "labels/Formatos.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace render {

namespace {

// Tenths of a millimetre rounded half away from zero, written "9,8 mm" whatever the locale.
std::string Milimetros(int pontos, int dpi) {
  // 254 tenths of a millimetre per inch: 80 dots at 203 dpi is about 100.1, rounded to 100 and
  // written "10,0 mm".
  const long long decimos = std::llround(pontos * 254.0 / dpi);
  // The digits come from the magnitude, so -5 tenths reads "-0,5 mm" rather than "0,-5 mm".
  const long long a = decimos < 0 ? -decimos : decimos;
  return (decimos < 0 ? "-" : "") + std::to_string(a / 10) + "," + std::to_string(a % 10) + " mm";
}

// The comparisons are strict, so boxes that only touch at an edge do not cross.
bool Cruza(const Caixa& a, const Caixa& b) {
  return a.x < b.Direita() && b.x < a.Direita() && a.y < b.Baixo() && b.y < a.Baixo();
}

}  // namespace

// Printer 1 takes the Elgin profile and any other value takes Argox. Indexes naming no known
// geometry fall back to one 100 × 40 label with the sheet marked unknown.
OpcoesTrabalho OpcoesDoTrabalho(int impressora, int tela, int formato, int indiceDpi) {
  OpcoesTrabalho o;
  o.render.dpi = labels::PontosPorPolegada(indiceDpi);
  AplicarPerfil(o.render, impressora == 1 ? Perfil::Elgin : Perfil::Argox);
  if (const auto g = GeometriaDoTrabalho(tela, formato)) {
    o.render.geometria = *g;
  } else {
    o.render.geometria = GeometriaUnica(100, 40);
    o.folhaConhecida = false;
  }
  return o;
}

std::optional<Aviso> AvisoDoElemento(const ElementoDesenhado& e, const OpcoesTrabalho& o) {
  Aviso a;
  a.etiqueta = e.etiqueta;
  a.linha = e.linha;
  a.caixa = e.caixa;
  // The record's data starts at its sixteenth character; a shorter record has none.
  const std::string dados = e.registro.size() > 15 ? e.registro.substr(15) : std::string();
  // Pictures never stored, texts in a font the printer lacks, unreadable lines and boxes:
  // the reason says it all. Bar codes are named by their data below.
  const char tipo = e.registro.size() > 1 ? e.registro[1] : '\0';
  const bool barras = std::isalpha(static_cast<unsigned char>(tipo)) && tipo != 'X' && tipo != 'Y';
  if (e.tipo == TipoElemento::Erro && e.simbologia.empty() && !barras) {
    a.mensagem = e.erro;
    return a;
  }
  if (e.tipo == TipoElemento::Erro) {
    const std::string codigo = dados.empty() ? "código de barras vazio" : "código de barras " + dados;
    // "EAN-13: precisa de 12 ou 13 dígitos" says which symbology the data is not.
    const std::string prefixo = e.simbologia + ": ";
    // Width or height errors concern the drawing, not the data, so they are never recast as the
    // data not being that symbology.
    const bool doDesenho = e.erro.find("largura") != std::string::npos ||
                           e.erro.find("altura") != std::string::npos;
    // With simbologia "EAN-13" and erro "EAN-13: precisa de 12 ou 13 dígitos", data "78912342"
    // gives "código de barras 78912342 não é EAN-13 (precisa de 12 ou 13 dígitos)".
    if (dados.empty() && !e.simbologia.empty() && e.erro.rfind(prefixo, 0) == 0 && !doDesenho)
      a.mensagem = "sem código de barras (" + e.simbologia + " " + e.erro.substr(prefixo.size()) + ")";
    else if (!e.simbologia.empty() && e.erro.rfind(prefixo, 0) == 0 && !doDesenho)
      a.mensagem = codigo + " não é " + e.simbologia + " (" +
                   e.erro.substr(prefixo.size()) + ")";
    else
      a.mensagem = codigo + ": " + e.erro;
    return a;
  }
  const Geometria& g = o.render.geometria;
  const int dpi = o.render.dpi;
  const std::string oque = e.tipo == TipoElemento::Texto     ? "texto \"" + dados + "\""
                          : e.tipo == TipoElemento::Grafico ? "linha ou caixa da linha " +
                                                                  std::to_string(e.linha)
                          : e.tipo == TipoElemento::Imagem  ? "imagem " + dados
                                                            : "código de barras " + dados;
  if (!o.folhaConhecida) {
    // Without a sheet the label's width and height are not known, but the edge the printer
    // counts rows from and the left edge are: an element beyond them is cut off whatever the
    // label's size.
    const Caixa folha = CaixaDaEtiqueta(g, 0, dpi);
    const bool cima = o.render.origem == Origem::Cima;
    // Each value is the number of dots beyond an edge. With origin at the top, a box starting 16
    // dots above the label gives alem 16, and the larger of the two values names the edge.
    const int alem = cima ? folha.y - e.caixa.y : e.caixa.Baixo() - folha.Baixo();
    const int esquerda = folha.x - e.caixa.x;
    if (alem <= 0 && esquerda <= 0) return std::nullopt;
    a.mensagem = oque + " sai da etiqueta pela borda " +
                 (alem >= esquerda ? (cima ? "de cima" : "de baixo") : "da esquerda") + " em " +
                 Milimetros(std::max(alem, esquerda), dpi);
    return a;
  }
  if (e.etiqueta < 0) {
    a.mensagem = oque + " fica fora das etiquetas";
    return a;
  }
  // An element already inside its own label needs no warning.
  if (e.dentro) return std::nullopt;
  const Caixa propria = CaixaDaEtiqueta(g, e.etiqueta, dpi);
  // The first column crossed, in index order, is reported before any overshoot of the element's
  // own label.
  for (int i = 0; i < g.colunas; ++i) {
    if (i == e.etiqueta) continue;
    const Caixa vizinha = CaixaDaEtiqueta(g, i, dpi);
    if (!Cruza(e.caixa, vizinha)) continue;
    // Only the horizontal overlap is measured: a box at x 300 to 420 against a neighbour starting
    // at 400 gives 20 dots.
    const int dentroDaVizinha = std::min(e.caixa.Direita(), vizinha.Direita()) -
                                std::max(e.caixa.x, vizinha.x);
    a.mensagem = oque + " invade a etiqueta vizinha em " + Milimetros(dentroDaVizinha, dpi);
    return a;
  }
  // The largest overshoot on any side is reported: 10 dots past the right and 4 above gives 10.
  const int fora = std::max({propria.x - e.caixa.x, e.caixa.Direita() - propria.Direita(),
                             propria.y - e.caixa.y, e.caixa.Baixo() - propria.Baixo()});
  a.mensagem = oque + " sai da etiqueta em " + Milimetros(fora, dpi);
  return a;
}

std::vector<Aviso> AvisosDoFluxo(std::string_view fluxo, const OpcoesTrabalho& o) {
  std::vector<Aviso> avisos;
  // The measure's problems are ignored; only the elements' warnings are collected, form by form.
  MedirCada(
      fluxo, o.render,
      [&](FormularioDesenhado& f) {
        for (const auto& e : f.elementos)
          if (auto a = AvisoDoElemento(e, o)) avisos.push_back(std::move(*a));
      },
      [](const Problema&) {});
  return avisos;
}

std::vector<std::string> AvisosDaCarreira(std::string_view fluxo,
                                          const std::vector<std::string>& registros,
                                          int carreira, const OpcoesTrabalho& o) {
  std::vector<std::string> lista;
  for (const auto& a : AvisosDoFluxo(fluxo, o)) {
    const auto i = static_cast<std::size_t>(a.etiqueta);
    // The row number is used instead when the element is on no label, its column lies past
    // registros, or the record's name is empty.
    const bool nomeado = a.etiqueta >= 0 && i < registros.size() && !registros[i].empty();
    lista.push_back((nomeado ? registros[i] : "Carreira " + std::to_string(carreira)) + ": " +
                    a.mensagem);
  }
  return lista;
}

}  // namespace render
