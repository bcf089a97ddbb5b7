/*
 * Checks the selection indices in turn and returns at the first gap a Previsao that holds only a
 * reason; once every check passes it counts the job and, if no row would go out, picks the reason
 * from the summary's counters. The screen is checked before the filter because the filter check
 * indexes kFiltrosPorTela by the screen.
 */
#include "Previsao.h"

#include "settings/Conversao.h"
#include "Formatos.h"

namespace labels {

namespace {

// Labels per row of each format of a screen's list (1: one label per print, no start choice).
constexpr int kColunasProdutos[] = {2, 2, 3, 1, 1};
constexpr int kColunasClientes[] = {1, 2};
constexpr int kColunasTexto[] = {1, 2, 2, 3};
// Filters per screen; the free-text screen gets 0, but its filter is never checked.
constexpr int kFiltrosPorTela[] = {static_cast<int>(std::size(kNomesFiltrosProdutos)),
                                   static_cast<int>(std::size(kNomesFiltrosClientes)), 0};
// Fields choices, asked only of multi-column product formats.
constexpr int kArranjosDeCampos = 5;
// The product screen's invoice filter, whose items carry their own quantity.
constexpr int kFiltroNota = 1;

template <std::size_t N>
int Colunas(const int (&tabela)[N], int formato) {
  // Any index outside the table, including -1 when nothing is selected, gives 0, which the caller
  // takes as no format chosen; for example, format 5 on the products list (5 entries) gives 0.
  return formato >= 0 && static_cast<std::size_t>(formato) < N ? tabela[formato] : 0;
}

// An empty string counts as blank too, since find then returns npos.
bool EmBranco(const std::string& s) { return s.find_first_not_of(" \t") == std::string::npos; }

Previsao Motivo(const char* texto) { return {{}, texto}; }

}  // namespace

const char* MotivoSemEtiquetas() { return "Nada a imprimir: nenhum registro marcado gera etiquetas."; }

Previsao PreverTrabalho(EntradasTrabalho& e, ProvedorFontes& fontes) {
  const int impressora = e.IndiceImpressora();
  if (impressora != 0 && impressora != 1)
    return Motivo("Nada a imprimir: escolha o modelo da impressora na aba Configurações.");

  const int tela = e.IndiceTela();
  if (tela < 0 || tela > 2)
    return Motivo("Nada a imprimir: escolha em \"Modelo\" o que imprimir (produtos, clientes ou "
                  "texto livre).");
  const int filtro = e.IndiceFiltro();
  // Free text (screen 2) has no filter to check.
  if (tela != 2 && (filtro < 0 || filtro >= kFiltrosPorTela[tela]))
    return Motivo("Nada a imprimir: escolha um filtro em \"Filtrar por\" e aplique-o.");

  const int formato = e.IndiceEtq();
  const int colunas = tela == 0   ? Colunas(kColunasProdutos, formato)
                      : tela == 1 ? Colunas(kColunasClientes, formato)
                                  : Colunas(kColunasTexto, formato);
  if (colunas == 0) return Motivo("Nada a imprimir: escolha o tipo de etiqueta.");
  const int campos = e.IndiceCampos();
  if (tela == 0 && colunas > 1 && (campos < 0 || campos >= kArranjosDeCampos))
    return Motivo("Nada a imprimir: escolha os campos da etiqueta.");
  const int inicio = e.IndiceIgnorar();
  // The start column must fall within the row; one-column formats have no start choice.
  if (colunas > 1 && (inicio < 0 || inicio >= colunas))
    return Motivo("Nada a imprimir: escolha em \"Iniciar impressão\" a etiqueta por onde a "
                  "primeira carreira começa.");

  // Invoice items carry their own quantity; every other source prints the typed copies.
  if (!(tela == 0 && filtro == kFiltroNota)) {
    const std::string copias = e.TextoCopias();
    if (EmBranco(copias)) return Motivo("Nada a imprimir: informe o número de cópias.");
    // Zero or a negative count stops here, so the count below never runs with no copies.
    if (settings::CampoInteiro("Cópias", copias) <= 0) return Motivo("Nada a imprimir: o número de cópias é 0.");
  }

  Previsao p;
  p.resumo = ContarTrabalho(e, fontes);
  const ResumoTrabalho& r = p.resumo;
  // Some row would print, so the reason stays empty.
  if (r.carreiras > 0) return p;
  if (r.registros == 0 && r.naoMarcados == 0)
    p.motivo = "Nada a imprimir: a grade está vazia; aplique um filtro.";
  else if (r.registros == 0)
    p.motivo = "Nada a imprimir: nenhum registro marcado na grade.";
  else if (r.semCopias > 0 && r.codigoBarrasInvalido == 0)
    p.motivo = "Nada a imprimir: os itens marcados da nota têm quantidade 0.";
  else if (r.codigoBarrasInvalido > 0 && r.semCopias == 0)
    p.motivo = "Nada a imprimir: os produtos marcados não têm código de barras EAN-13 ou EAN-8, "
               "que esta etiqueta exige.";
  else
    p.motivo = MotivoSemEtiquetas();
  return p;
}

}  // namespace labels
