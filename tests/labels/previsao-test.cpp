// What "Imprimir" would do before anything is sent: the reason a job would print nothing, in the
// order the clerk fills the window in, and the counts of one that would print.
#include <gtest/gtest.h>

#include <functional>

#include "Fakes.h"
#include "labels/Previsao.h"

using namespace labels;
using namespace labels::teste;

namespace {

// Builds one product row. marca fills the tick column, where "T" counts as ticked and "F" or a
// lowercase "t" do not, as the "nada marcado" case shows. Quantity defaults to 1 and the bar code
// to 13 characters.
Registro Produto(const std::string& marca, const std::string& qtd = "1",
                 const std::string& barras = "7891234567895") {
  return {{"TARCALC_STATUSINSERCAO", marca}, {"COD", "1"},   {"PRODUTO_NOME", "ARROZ"},
          {"PRECO", "5.9"},                  {"QTD", qtd},   {"CODIGO_BARRA", barras}};
}

// The expected reasons, each starting "Nada a imprimir:"; a job that would print has an empty
// reason.
const std::string kModelo = "Nada a imprimir: escolha o modelo da impressora na aba Configurações.";
const std::string kTela = "Nada a imprimir: escolha em \"Modelo\" o que imprimir (produtos, clientes "
                          "ou texto livre).";
const std::string kFiltro = "Nada a imprimir: escolha um filtro em \"Filtrar por\" e aplique-o.";
const std::string kFormato = "Nada a imprimir: escolha o tipo de etiqueta.";
const std::string kCampos = "Nada a imprimir: escolha os campos da etiqueta.";
const std::string kInicio = "Nada a imprimir: escolha em \"Iniciar impressão\" a etiqueta por onde a "
                            "primeira carreira começa.";
const std::string kCopias = "Nada a imprimir: informe o número de cópias.";
const std::string kZero = "Nada a imprimir: o número de cópias é 0.";
const std::string kVazia = "Nada a imprimir: a grade está vazia; aplique um filtro.";
const std::string kMarcado = "Nada a imprimir: nenhum registro marcado na grade.";
const std::string kQuantidade = "Nada a imprimir: os itens marcados da nota têm quantidade 0.";
const std::string kEan = "Nada a imprimir: os produtos marcados não têm código de barras EAN-13 ou "
                         "EAN-8, que esta etiqueta exige.";

// From a job that prints (products, all, 2 columns, copies 2, one ticked record), one change.
TEST(Previsao, MotivoDeNadaImprimirOuOQueSeImprime) {
  struct Caso {
    const char* nome;
    std::function<void(Bancada&)> mudar;
    std::string motivo;
    int carreiras;
    std::int64_t etiquetas;
  };
  // Returns a reference into the all-products grid source, so cases can clear or replace the
  // records the base job prints.
  const auto grade = [](Bancada& b) -> std::vector<Registro>& {
    return b.Fonte(IdFonte::GridProdAll).registros;
  };
  // Base job: 1 ticked record × 2 copies = 2 labels, one row in 2 columns. Starting at the third
  // label fits only with 3 columns, where one label fills row 1's last column and one goes to row
  // 2, giving 2 rows. Format 3 needs neither fields nor a starting label, and a filter or format
  // from another screen counts as none chosen. Negative copies give the zero reason, not the empty
  // one.
  const Caso casos[] = {
      {"imprime", [](Bancada&) {}, "", 1, 2},
      {"sem modelo", [](Bancada& b) { b.entradas.impressora = -1; }, kModelo, 0, 0},
      {"sem tela", [](Bancada& b) { b.entradas.tela = -1; }, kTela, 0, 0},
      {"sem filtro", [](Bancada& b) { b.entradas.filtro = -1; }, kFiltro, 0, 0},
      {"filtro de outra tela", [](Bancada& b) { b.entradas.tela = 1; }, kFiltro, 0, 0},
      {"sem formato", [](Bancada& b) { b.entradas.formato = -1; }, kFormato, 0, 0},
      {"formato de outra tela", [](Bancada& b) { b.entradas.formato = 5; }, kFormato, 0, 0},
      {"sem campos", [](Bancada& b) { b.entradas.campos = -1; }, kCampos, 0, 0},
      {"gondola sem campos nem inicio",
       [](Bancada& b) { b.entradas.formato = 3; b.entradas.campos = -1; b.entradas.ignorar = -1; }, "", 1, 2},
      {"sem inicio", [](Bancada& b) { b.entradas.ignorar = -1; }, kInicio, 0, 0},
      {"3a etiqueta em 2 colunas", [](Bancada& b) { b.entradas.ignorar = 2; }, kInicio, 0, 0},
      {"3a etiqueta em 3 colunas", [](Bancada& b) { b.entradas.formato = 2; b.entradas.ignorar = 2; }, "", 2, 2},
      {"copias vazias", [](Bancada& b) { b.entradas.copias = ""; }, kCopias, 0, 0},
      {"copias em branco", [](Bancada& b) { b.entradas.copias = "  "; }, kCopias, 0, 0},
      {"copias 0", [](Bancada& b) { b.entradas.copias = "0"; }, kZero, 0, 0},
      {"copias 0 na gondola", [](Bancada& b) { b.entradas.formato = 4; b.entradas.copias = "00"; }, kZero, 0, 0},
      {"copias negativas", [](Bancada& b) { b.entradas.copias = "-3"; }, kZero, 0, 0},
      {"grade vazia", [&](Bancada& b) { grade(b).clear(); }, kVazia, 0, 0},
      {"nada marcado", [&](Bancada& b) { grade(b) = {Produto("F"), Produto("t")}; }, kMarcado, 0, 0},
      {"nota le a quantidade, nao as copias",
       [](Bancada& b) {
         // Filter 1 reads the invoice source, where each record's QTD gives its labels, and empty
         // copies raise no reason: 5 labels over 2 columns make 3 rows.
         b.entradas.filtro = 1;
         b.entradas.copias = "";
         b.Fonte(IdFonte::ProdNota).registros = {Produto("T", "5")};
       },
       "", 3, 5},
      {"nota com quantidade 0",
       [](Bancada& b) {
         b.entradas.filtro = 1;
         // A quantity of "0" and an empty one both count as nothing to print.
         b.Fonte(IdFonte::ProdNota).registros = {Produto("T", "0"), Produto("T", "")};
       },
       kQuantidade, 0, 0},
      {"gondola elgin sem EAN",
       [&](Bancada& b) {
         // With printer 1 and format 3, a ticked code of 5 characters and an unticked valid one
         // leave no product this label accepts.
         b.entradas.impressora = 1;
         b.entradas.formato = 3;
         grade(b) = {Produto("T", "1", "12345"), Produto("F")};
       },
       kEan, 0, 0},
      // The printer repeats a single label: 20 copies are 20 labels in one row.
      {"gondola com 20 copias", [](Bancada& b) { b.entradas.formato = 3; b.entradas.copias = "20"; }, "", 1, 20},
      {"texto livre", [](Bancada& b) { b.entradas.tela = 2; b.entradas.filtro = -1; b.entradas.formato = 3; },
       "", 1, 2},
  };
  // Each case starts from a new Bancada, so no change leaks into the next.
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Bancada b;
    b.entradas.filtro = 5;
    b.entradas.copias = "2";
    grade(b) = {Produto("T"), Produto("F")};
    // Applied after the base setup so a case can override any of it.
    c.mudar(b);
    const Previsao p = PreverTrabalho(b.entradas, b.fontes);
    EXPECT_EQ(p.motivo, c.motivo);
    EXPECT_EQ(p.resumo.carreiras, c.carreiras);
    EXPECT_EQ(p.resumo.etiquetas, c.etiquetas);
    // Nothing reaches the printer while the job is only foreseen.
    EXPECT_EQ(b.entradas.ativacoes, 0);
    EXPECT_TRUE(b.log.empty());
  }
}

// Unlike "-3", which parses and gives the zero reason, "2x" is not a number, so the forecast
// throws instead of returning a reason. The message names the field and value on a first line.
TEST(Previsao, CopiasQueNaoSaoNumeroDaoOErroDeSempre) {
  Bancada b;
  b.entradas.filtro = 5;
  b.entradas.copias = "2x";
  b.Fonte(IdFonte::GridProdAll).registros = {Produto("T")};
  try {
    PreverTrabalho(b.entradas, b.fontes);
    FAIL() << "no error";
  } catch (const settings::EConversao& e) {
    EXPECT_STREQ(e.what(), "Cópias: '2x' não é um número inteiro\n'2x' is not a valid integer value");
  }
}

}  // namespace
