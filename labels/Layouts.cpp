/*
 * Holds the built-in label layouts as constant tables of placed elements, one per printer profile,
 * label size and field arrangement, and hands them out by the screen's choices. Each table lists
 * Texto and Barras elements whose Horizontal list gives one start per label column, so a
 * two-column table places each element once per column. The grids and arrays near the end are
 * indexed by format and arrangement numbers, and the five functions after them turn a profile, a
 * record source and those indices into one table, or an empty Etiqueta when an index is out of
 * range. The Elgin profile falls back to the Argox tables for some sources and arrangements.
 */
#include "Layouts.h"

namespace labels {

namespace {

using enum Campo;
using etq::TMvkETQBarraExibeCodigo::becNAO;
using etq::TMvkETQBarraExibeCodigo::becPadrao;
using etq::TMvkETQOrientacao::or90;

// Rows: Texto(content, Fonte, MultiplicadorH, MultiplicadorV, Vertical, {Horizontal per column}
//             [, Orientacao])
//       Barras(content, Vertical, {Horizontal per column}, {type, wide, narrow, height, digits})

// =============================== Argox OS-214 Plus: products ===============================

// " Etiqueta 2 colunas 52 x 25"
constexpr Elemento kArgox52x25Codigo[] = {  // Código | Preço | Produto | Cód. Barras
    Texto("Cod." + COD,                    2, 1, 2, 180, {50, 600}),
    Texto("R$ " + PRECO,                   2, 1, 2, 180, {250, 820}),
    Texto(RemoveAcento(PRODUTO_NOME),      1, 1, 2, 130, {50, 600}),
    Barras(CODIGO_BARRA,                   20, {70, 620}, {"F", "3", "3", 70, becPadrao}),
};
// With two columns each element is listed once and placed at both Horizontal starts, 50 and 600,
// so the second label sits 550 to the right of the first; the name takes the 180 line the code
// used in the Código arrangement. In the Argox tables Vertical falls from the first element to the
// last, here 180, 130, then the bar code at 20.
constexpr Elemento kArgox52x25Produto[] = {  // Produto | Preço | Cód. Barras
    Texto(RemoveAcento(PRODUTO_NOME),      2, 1, 2, 180, {50, 600}),
    Texto("R$ " + PRECO,                   1, 1, 2, 130, {50, 600}),
    Barras(CODIGO_BARRA,                   20, {70, 620}, {"F", "3", "3", 70, becPadrao}),
};
// Four lines in font 1 on the 52 x 25 label: name at 200, supplier at 165, price at 130 and the
// bar code at 20, all at the left start of each column.
constexpr Elemento kArgox52x25Fornecedor[] = {  // Produto | Fornecedor | Preço | Cód. Barras
    Texto(RemoveAcento(PRODUTO_NOME),      1, 1, 2, 200, {50, 600}),
    Texto(RemoveAcento(FORNECEDOR),        1, 1, 2, 165, {50, 600}),
    Texto("R$ " + PRECO,                   1, 1, 2, 130, {50, 600}),
    Barras(CODIGO_BARRA,                   20, {70, 620}, {"F", "3", "3", 70, becPadrao}),
};
// Code and price share Vertical 130: the price starts 200 further right in each column (250 and
// 820 against 50 and 600), the same offset the Código arrangement uses.
constexpr Elemento kArgox52x25FornecedorCodigo[] = {  // Produto | Fornecedor | Código | Preço | Cód. Barras
    Texto(RemoveAcento(PRODUTO_NOME),      1, 1, 2, 200, {50, 600}),
    Texto(RemoveAcento(FORNECEDOR),        1, 1, 2, 165, {50, 600}),
    Texto("Cod." + COD,                    1, 1, 2, 130, {50, 600}),
    Texto("R$ " + PRECO,                   1, 1, 2, 130, {250, 820}),
    Barras(CODIGO_BARRA,                   20, {70, 620}, {"F", "3", "3", 70, becPadrao}),
};
// The reference arrangement has no bar code, so its four text lines spread down to Vertical 20;
// EtiquetaProduto hands this table to the Elgin profile too, since kElginProdutos has no fifth
// column.
constexpr Elemento kArgox52x25Referencia[] = {  // Código | Produto | Referência | Preço
    Texto("Cod." + COD,                    2, 1, 2, 180, {50, 600}),
    Texto(RemoveAcento(PRODUTO_NOME),      1, 1, 2, 130, {50, 600}),
    Texto("Ref." + RemoveAcento(REFERENCIA), 2, 1, 2, 80, {50, 600}),
    Texto("R$  " + PRECO,                  2, 1, 2, 20, {50, 600}),
};

// " Etiqueta 2 colunas 50 x 30"
constexpr Elemento kArgox50x30Codigo[] = {
    Texto("Cod." + COD,                    2, 1, 2, 210, {30, 560}),
    Texto("R$ " + PRECO,                   2, 1, 2, 210, {240, 770}),
    Texto(RemoveAcento(PRODUTO_NOME),      2, 1, 2, 140, {30, 560}),
    Barras(CODIGO_BARRA,                   20, {50, 580}, {"F", "3", "3", 70, becPadrao}),
};
// The 50 x 30 columns start at 30 and 560, 530 apart, and the bar code starts 20 to the right of
// the text in each (50 and 580).
constexpr Elemento kArgox50x30Produto[] = {
    Texto(RemoveAcento(PRODUTO_NOME),      2, 1, 2, 210, {30, 560}),
    Texto("R$ " + PRECO,                   2, 1, 2, 140, {30, 560}),
    Barras(CODIGO_BARRA,                   20, {50, 580}, {"F", "3", "3", 70, becPadrao}),
};
// Supplier and price use MultiplicadorV 3 while the name keeps 2.
constexpr Elemento kArgox50x30Fornecedor[] = {
    Texto(RemoveAcento(PRODUTO_NOME),      2, 1, 2, 220, {30, 560}),
    Texto(RemoveAcento(FORNECEDOR),        1, 1, 3, 170, {30, 560}),
    Texto("R$ " + PRECO,                   1, 1, 3, 130, {30, 560}),
    Barras(CODIGO_BARRA,                   20, {50, 580}, {"F", "3", "3", 70, becPadrao}),
};
// Code at 30/560 and price at 240/770 share Vertical 130, the price 210 to the right of the code
// in each column.
constexpr Elemento kArgox50x30FornecedorCodigo[] = {
    Texto(RemoveAcento(PRODUTO_NOME),      2, 1, 2, 220, {30, 560}),
    Texto(RemoveAcento(FORNECEDOR),        1, 1, 3, 170, {30, 560}),
    Texto("Cod." + COD,                    1, 1, 3, 130, {30, 560}),
    Texto("R$ " + PRECO,                   1, 1, 3, 130, {240, 770}),
    Barras(CODIGO_BARRA,                   20, {70, 580}, {"F", "3", "3", 70, becPadrao}),
};
// Vertical runs 220, 170, 110, 40 with no bar code, and the price caption carries two spaces after
// "R$" as in the 52 x 25 reference table.
constexpr Elemento kArgox50x30Referencia[] = {
    Texto("Cod." + COD,                    2, 1, 2, 220, {30, 560}),
    Texto(RemoveAcento(PRODUTO_NOME),      1, 1, 2, 170, {30, 560}),
    Texto("Ref." + RemoveAcento(REFERENCIA), 2, 1, 2, 110, {30, 560}),
    Texto("R$  " + PRECO,                  2, 1, 2, 40, {30, 560}),
};

// " Etiqueta 3 colunas 33 x 22"
constexpr Elemento kArgox33x22Codigo[] = {
    Texto("Cod." + COD,                    1, 1, 2, 170, {20, 370, 720}),
    Texto("R$ " + PRECO,                   1, 1, 2, 170, {150, 500, 850}),
    Texto(RemoveAcento(Copy(PRODUTO_NOME, 1, 27)), 1, 1, 2, 130, {20, 370, 720}),
    Barras(CODIGO_BARRA,                   20, {20, 370, 720}, {"F", "2", "2", 70, becPadrao}),
};
// Three columns at 20, 370 and 720, 350 apart; the name passes through Copy(…, 1, 27) before
// RemoveAcento.
constexpr Elemento kArgox33x22Produto[] = {
    Texto(RemoveAcento(Copy(PRODUTO_NOME, 1, 27)), 1, 1, 2, 170, {20, 370, 720}),
    Texto("R$ " + PRECO,                   1, 1, 2, 130, {20, 370, 720}),
    Barras(CODIGO_BARRA,                   20, {20, 370, 720}, {"F", "2", "2", 70, becPadrao}),
};
// Both name and supplier are cut to 27 here, and the bar codes use "2" and "2" for wide and narrow
// against "3" and "3" on the two-column labels.
constexpr Elemento kArgox33x22Fornecedor[] = {
    Texto(RemoveAcento(Copy(PRODUTO_NOME, 1, 27)), 1, 1, 2, 170, {20, 370, 720}),
    Texto(RemoveAcento(Copy(FORNECEDOR, 1, 27)),   1, 1, 2, 140, {20, 370, 720}),
    Texto("R$ " + PRECO,                   1, 1, 2, 110, {20, 370, 720}),
    Barras(CODIGO_BARRA,                   20, {20, 370, 720}, {"F", "2", "2", 70, becPadrao}),
};
// Code and price share Vertical 110 with the price 130 to the right in each column (150, 500 and
// 850 against 20, 370 and 720).
constexpr Elemento kArgox33x22FornecedorCodigo[] = {
    Texto(RemoveAcento(Copy(PRODUTO_NOME, 1, 27)), 1, 1, 2, 170, {20, 370, 720}),
    Texto(RemoveAcento(Copy(FORNECEDOR, 1, 27)),   1, 1, 2, 140, {20, 370, 720}),
    Texto("Cod." + COD,                    1, 1, 2, 110, {20, 370, 720}),
    Texto("R$ " + PRECO,                   1, 1, 2, 110, {150, 500, 850}),
    Barras(CODIGO_BARRA,                   20, {20, 370, 720}, {"F", "2", "2", 70, becPadrao}),
};
// Every element uses font 2 with MultiplicadorV 1, the name is cut to 21 and the reference to 16,
// and the caption is "Ref:" rather than "Ref.".
constexpr Elemento kArgox33x22Referencia[] = {  // the reference keeps its accents here
    Texto("Cod." + COD,                    2, 1, 1, 165, {20, 370, 720}),
    Texto(RemoveAcento(Copy(PRODUTO_NOME, 1, 21)), 2, 1, 1, 120, {20, 370, 720}),
    Texto("Ref:" + Copy(REFERENCIA, 1, 16), 2, 1, 1, 75, {20, 370, 720}),
    Texto("R$  " + PRECO,                  2, 1, 1, 25, {20, 370, 720}),
};

// " Gôndola com Código do Produto" and " Gôndola com Referência do Produto"
constexpr Elemento kArgoxGondolaCodigo[] = {
    Texto(COD,                             1, 1, 2, 110, {50}, or90),
    Texto(RemoveAcento(PRODUTO_NOME),      2, 1, 3, 190, {120}),
    Barras(CODIGO_BARRA,                   20, {120}, {"F", "1", "3", 110, becPadrao}),
    Texto(PrecoGondola,                    4, 1, 3, 25, {640}),
};
// Gondola labels have one column, so each Horizontal list holds a single start; the reference runs
// rotated by or90 at 50, name and bar code start at 120, and the price at 640 uses PrecoGondola
// rather than a "R$ " + PRECO text.
constexpr Elemento kArgoxGondolaReferencia[] = {
    Texto("Ref." + RemoveAcento(REFERENCIA), 1, 1, 2, 30, {50}, or90),
    Texto(RemoveAcento(PRODUTO_NOME),      2, 1, 3, 190, {120}),
    Barras(CODIGO_BARRA,                   20, {120}, {"F", "1", "3", 110, becPadrao}),
    Texto(PrecoGondola,                    4, 1, 3, 25, {640}),
};

// Indexed [formato][campos]: rows are the sizes 52 x 25, 50 x 30 and 33 x 22 as formats 0 to 2,
// columns the arrangements Código, Produto, Fornecedor, Fornecedor com Código and Referência as 0
// to 4; formato 2, campos 1 gives kArgox33x22Produto. Reordering either changes what a saved
// choice prints.
constexpr Etiqueta kArgoxProdutos[3][5] = {
    {kArgox52x25Codigo, kArgox52x25Produto, kArgox52x25Fornecedor, kArgox52x25FornecedorCodigo,
     kArgox52x25Referencia},
    {kArgox50x30Codigo, kArgox50x30Produto, kArgox50x30Fornecedor, kArgox50x30FornecedorCodigo,
     kArgox50x30Referencia},
    {kArgox33x22Codigo, kArgox33x22Produto, kArgox33x22Fornecedor, kArgox33x22FornecedorCodigo,
     kArgox33x22Referencia},
};
// Indexed by formato − 3: format 3 gives the code gondola, format 4 the reference gondola.
constexpr Etiqueta kArgoxGondola[2] = {kArgoxGondolaCodigo, kArgoxGondolaReferencia};

// ======================= Argox OS-214 Plus: customers and free text ========================

constexpr Elemento kArgoxClienteSimples[] = {  // " Etiqueta Simples 100 x 40"
    Texto(RemoveAcento(NOME),              2, 1, 2, 315, {50}),
    Texto(RemoveAcento(ENDERECO),          2, 1, 2, 245, {50}),
    Texto(RemoveAcento(COMPLEMENTO),       2, 1, 2, 245, {600}),
    Texto("N.: " + NUMERO,                 2, 1, 2, 175, {50}),
    Texto("BAIRRO: " + RemoveAcento(BAIRRO), 2, 1, 2, 175, {400}),
    Texto("CEP: " + CEP,                   2, 1, 2, 105, {50}),
    Texto(RemoveAcento(CIDADE) + " - " + ESTADO, 2, 1, 2, 35, {50}),
};

// " Etiqueta 2 colunas 50 x 30"; [start][column]
constexpr Legenda kArgoxBairro = {{{"BAIRRO: ", "Bairro: "}, {"BAIRRO: ", "Bairro: "}}};

// Without a complement the bairro line shares Vertical 130 with the number and starts 150 to its
// right (180 against 30), its caption coming from kArgoxBairro.
constexpr Elemento kArgoxCliente2SemComplemento[] = {
    Texto(RemoveAcento(NOME),              1, 1, 2, 230, {30, 560}),
    Texto(RemoveAcento(ENDERECO),          1, 1, 2, 180, {30, 560}),
    Texto("N.: " + NUMERO,                 1, 1, 2, 130, {30, 560}),
    Texto(kArgoxBairro + RemoveAcento(BAIRRO), 1, 1, 2, 130, {180, 710}),
    Texto("CEP: " + CEP,                   1, 1, 2, 80, {30, 560}),
    Texto(RemoveAcento(CIDADE) + " - " + ESTADO, 1, 1, 2, 30, {30, 560}),
};
// With a complement that line takes 130, the number moves right to 330/860 beside it, and bairro
// drops to 80 beside CEP, with the fixed caption "Bairro: ".
constexpr Elemento kArgoxCliente2ComComplemento[] = {
    Texto(RemoveAcento(NOME),              1, 1, 2, 230, {30, 560}),
    Texto(RemoveAcento(ENDERECO),          1, 1, 2, 180, {30, 560}),
    Texto(RemoveAcento(COMPLEMENTO),       1, 1, 2, 130, {30, 560}),
    Texto("N.: " + NUMERO,                 1, 1, 2, 130, {330, 860}),
    Texto("Bairro: " + RemoveAcento(BAIRRO), 1, 1, 2, 80, {30, 560}),
    Texto("CEP: " + CEP,                   1, 1, 2, 80, {330, 860}),
    Texto(RemoveAcento(CIDADE) + " - " + ESTADO, 1, 1, 2, 30, {30, 560}),
};

// Free text: each of the five edit lines, edtCampo1 to edtCampo5, gets a line of its own; on the
// simple 100 x 40 label they sit 70 apart, from 315 down to 35.
constexpr Elemento kArgoxTextoSimples[] = {  // " Etiqueta Simples 100 x 40"
    Texto(RemoveAcento(edtCampo1),         2, 1, 2, 315, {50}),
    Texto(RemoveAcento(edtCampo2),         2, 1, 2, 245, {50}),
    Texto(RemoveAcento(edtCampo3),         2, 1, 2, 175, {50}),
    Texto(RemoveAcento(edtCampo4),         2, 1, 2, 105, {50}),
    Texto(RemoveAcento(edtCampo5),         2, 1, 2, 35, {50}),
};
// On 52 x 25 the lines are 40 apart, from 200 down to 40, in font 1 at both column starts.
constexpr Elemento kArgoxTexto52x25[] = {
    Texto(RemoveAcento(edtCampo1),         1, 1, 2, 200, {50, 600}),
    Texto(RemoveAcento(edtCampo2),         1, 1, 2, 160, {50, 600}),
    Texto(RemoveAcento(edtCampo3),         1, 1, 2, 120, {50, 600}),
    Texto(RemoveAcento(edtCampo4),         1, 1, 2, 80, {50, 600}),
    Texto(RemoveAcento(edtCampo5),         1, 1, 2, 40, {50, 600}),
};
// On 50 x 30 they are 50 apart, from 230 down to 30.
constexpr Elemento kArgoxTexto50x30[] = {
    Texto(RemoveAcento(edtCampo1),         1, 1, 2, 230, {30, 560}),
    Texto(RemoveAcento(edtCampo2),         1, 1, 2, 180, {30, 560}),
    Texto(RemoveAcento(edtCampo3),         1, 1, 2, 130, {30, 560}),
    Texto(RemoveAcento(edtCampo4),         1, 1, 2, 80, {30, 560}),
    Texto(RemoveAcento(edtCampo5),         1, 1, 2, 30, {30, 560}),
};
// On 33 x 22 they are 40 apart, from 170 down to 10, repeated in each of the three columns.
constexpr Elemento kArgoxTexto33x22[] = {
    Texto(RemoveAcento(edtCampo1),         1, 1, 2, 170, {20, 370, 720}),
    Texto(RemoveAcento(edtCampo2),         1, 1, 2, 130, {20, 370, 720}),
    Texto(RemoveAcento(edtCampo3),         1, 1, 2, 90, {20, 370, 720}),
    Texto(RemoveAcento(edtCampo4),         1, 1, 2, 50, {20, 370, 720}),
    Texto(RemoveAcento(edtCampo5),         1, 1, 2, 10, {20, 370, 720}),
};
// Indexed by the free-text format: 0 simple, 1 for 52 x 25, 2 for 50 x 30, 3 for 33 x 22, as
// EtiquetaTextoLivre reads it.
constexpr Etiqueta kArgoxTextoLivre[4] = {kArgoxTextoSimples, kArgoxTexto52x25, kArgoxTexto50x30,
                                          kArgoxTexto33x22};

// ==================================== Elgin L42: products ==================================
// Bar codes without the printer's digit line are followed by the digits as a text of their own.

// " Etiqueta 2 colunas 52 x 25"
constexpr Elemento kElgin52x25Codigo[] = {
    Texto("Cod." + COD,                    0, 1, 4, 35, {10, 450}),
    Texto("R$ " + PRECO,                   0, 1, 4, 35, {210, 650}),
    Texto(RemoveAcento(PRODUTO_NOME),      0, 1, 2, 90, {10, 450}),
    Barras(CODIGO_BARRA,                   120, {20, 460}, {"F", "3", "3", 50, becNAO}),
    Texto(CODIGO_BARRA,                    1, 2, 1, 180, {30, 470}),
};
// Vertical rises down the Elgin tables: the bar code at 120 plus its height of 50 gives 170, 10
// short of the digit text at 180. In each column the bar code starts 10 and the digits 20 right of
// the text (20 and 30 against 10).
constexpr Elemento kElgin52x25Produto[] = {
    Texto(RemoveAcento(PRODUTO_NOME),      0, 1, 4, 30, {10, 450}),
    Texto("R$ " + PRECO,                   0, 1, 4, 75, {10, 450}),
    Barras(CODIGO_BARRA,                   120, {20, 460}, {"F", "3", "3", 50, becNAO}),
    Texto(CODIGO_BARRA,                    1, 2, 1, 180, {30, 470}),
};
// All three text lines use font 0 with MultiplicadorV 2, 30 apart at 35, 65 and 95.
constexpr Elemento kElgin52x25Fornecedor[] = {
    Texto(RemoveAcento(PRODUTO_NOME),      0, 1, 2, 35, {10, 450}),
    Texto(RemoveAcento(FORNECEDOR),        0, 1, 2, 65, {10, 450}),
    Texto("R$ " + PRECO,                   0, 1, 2, 95, {10, 450}),
    Barras(CODIGO_BARRA,                   120, {20, 460}, {"F", "3", "3", 50, becNAO}),
    Texto(CODIGO_BARRA,                    1, 2, 1, 180, {30, 470}),
};
// Code and price share Vertical 95; the price starts at 210 in the first column and 670 in the
// second.
constexpr Elemento kElgin52x25FornecedorCodigo[] = {
    Texto(RemoveAcento(PRODUTO_NOME),      0, 1, 2, 35, {10, 450}),
    Texto(RemoveAcento(FORNECEDOR),        0, 1, 2, 65, {10, 450}),
    Texto("Cod." + COD,                    0, 1, 2, 95, {10, 450}),
    Texto("R$ " + PRECO,                   0, 1, 2, 95, {210, 670}),
    Barras(CODIGO_BARRA,                   120, {20, 460}, {"F", "3", "3", 50, becNAO}),
    Texto(CODIGO_BARRA,                    1, 2, 1, 180, {30, 470}),
};

// " Etiqueta 2 colunas 50 x 30"
constexpr Elemento kElgin50x30Codigo[] = {
    Texto("Cod." + COD,                    0, 1, 4, 35, {25, 450}),
    Texto("R$ " + PRECO,                   0, 1, 4, 35, {180, 605}),
    Texto(RemoveAcento(PRODUTO_NOME),      0, 1, 4, 95, {25, 450}),
    Barras(CODIGO_BARRA,                   150, {35, 460}, {"F", "3", "3", 50, becNAO}),
    Texto(CODIGO_BARRA,                    1, 2, 1, 210, {45, 470}),
};
// On this profile the 50 x 30 columns start at 25 and 450; the bar code at 150 plus height 50
// gives 200, 10 short of the digits at 210.
constexpr Elemento kElgin50x30Produto[] = {
    Texto(RemoveAcento(PRODUTO_NOME),      0, 1, 4, 35, {25, 450}),
    Texto("R$ " + PRECO,                   0, 1, 4, 95, {25, 450}),
    Barras(CODIGO_BARRA,                   150, {35, 460}, {"F", "3", "3", 50, becNAO}),
    Texto(CODIGO_BARRA,                    1, 2, 1, 210, {45, 470}),
};
// The name keeps MultiplicadorV 4 while supplier and price drop to 2, at 85 and 115.
constexpr Elemento kElgin50x30Fornecedor[] = {
    Texto(RemoveAcento(PRODUTO_NOME),      0, 1, 4, 35, {25, 450}),
    Texto(RemoveAcento(FORNECEDOR),        0, 1, 2, 85, {25, 450}),
    Texto("R$ " + PRECO,                   0, 1, 2, 115, {25, 450}),
    Barras(CODIGO_BARRA,                   150, {35, 460}, {"F", "3", "3", 50, becNAO}),
    Texto(CODIGO_BARRA,                    1, 2, 1, 210, {45, 470}),
};
// Code and price share Vertical 115, the price 155 to the right in each column (180 and 605
// against 25 and 450).
constexpr Elemento kElgin50x30FornecedorCodigo[] = {
    Texto(RemoveAcento(PRODUTO_NOME),      0, 1, 4, 35, {25, 450}),
    Texto(RemoveAcento(FORNECEDOR),        0, 1, 2, 85, {25, 450}),
    Texto("Cod." + COD,                    0, 1, 2, 115, {25, 450}),
    Texto("R$ " + PRECO,                   0, 1, 2, 115, {180, 605}),
    Barras(CODIGO_BARRA,                   150, {35, 460}, {"F", "3", "3", 50, becNAO}),
    Texto(CODIGO_BARRA,                    1, 2, 1, 210, {45, 470}),
};

// " Etiqueta 3 colunas 33 x 22": names are not cut on this printer
constexpr Elemento kElgin33x22Codigo[] = {
    Texto("Cod." + COD,                    0, 1, 2, 30, {20, 300, 580}),
    Texto("R$" + PRECO,                    0, 1, 2, 30, {130, 410, 690}),
    Texto(RemoveAcento(PRODUTO_NOME),      0, 1, 2, 60, {20, 300, 580}),
    Barras(CODIGO_BARRA,                   90, {30, 310, 590}, {"F", "2", "2", 50, becNAO}),
    Texto(CODIGO_BARRA,                    2, 1, 1, 150, {40, 320, 600}),
};
// Three columns 280 apart at 20, 300 and 580; the bar code at 90 plus height 50 gives 140, 10
// short of the digits at 150.
constexpr Elemento kElgin33x22Produto[] = {
    Texto(RemoveAcento(PRODUTO_NOME),      0, 1, 2, 30, {20, 300, 580}),
    Texto("R$ " + PRECO,                   0, 1, 2, 60, {20, 300, 580}),
    Barras(CODIGO_BARRA,                   90, {30, 310, 590}, {"F", "2", "2", 50, becNAO}),
    Texto(CODIGO_BARRA,                    2, 1, 1, 150, {40, 320, 600}),
};
// A third text line pushes the bar code down to 110 and shortens it to height 40, so it still ends
// at 150, 10 above the digits at 160.
constexpr Elemento kElgin33x22Fornecedor[] = {
    Texto(RemoveAcento(PRODUTO_NOME),      0, 1, 2, 30, {20, 300, 580}),
    Texto(RemoveAcento(FORNECEDOR),        0, 1, 2, 55, {20, 300, 580}),
    Texto("R$ " + PRECO,                   0, 1, 2, 80, {20, 300, 580}),
    Barras(CODIGO_BARRA,                   110, {30, 310, 590}, {"F", "2", "2", 40, becNAO}),
    Texto(CODIGO_BARRA,                    2, 1, 1, 160, {40, 320, 600}),
};
// Code and price share Vertical 80, the price 110 to the right of the code in each column.
constexpr Elemento kElgin33x22FornecedorCodigo[] = {
    Texto(RemoveAcento(PRODUTO_NOME),      0, 1, 2, 30, {20, 300, 580}),
    Texto(RemoveAcento(FORNECEDOR),        0, 1, 2, 55, {20, 300, 580}),
    Texto("Cod." + COD,                    0, 1, 2, 80, {20, 300, 580}),
    Texto("R$ " + PRECO,                   0, 1, 2, 80, {130, 410, 690}),
    Barras(CODIGO_BARRA,                   110, {30, 310, 590}, {"F", "2", "2", 40, becNAO}),
    Texto(CODIGO_BARRA,                    2, 1, 1, 160, {40, 320, 600}),
};

// " Gôndola com Código do Produto", product-code source and grid source
constexpr Elemento kElginGondolaCodigoProdCod[] = {
    Texto(COD,                             1, 1, 2, 150, {50}, or90),
    Texto(RemoveAcento(PRODUTO_NOME),      2, 1, 3, 20, {120}),
    Barras(CODIGO_BARRA,                   100, {120}, {"F", "1", "3", 88, becNAO}),
    Texto(CODIGO_BARRA,                    1, 2, 1, 200, {130}),
    Texto("R$ " + PRECO,                   1, 2, 8, 100, {460}),
};
// For the grid source the bar code takes barEAN13ouEAN8 as its type and 0 as wide, where the
// product-code table gives "F" and "1"; bar code and digits sit at 97 and 197, 3 less than that
// table's 100 and 200.
constexpr Elemento kElginGondolaCodigoGrade[] = {
    Texto(COD,                             1, 1, 2, 150, {50}, or90),
    Texto(RemoveAcento(PRODUTO_NOME),      2, 1, 3, 20, {120}),
    Barras(CODIGO_BARRA,                   97, {120}, {barEAN13ouEAN8, 0, 3, 88, becNAO}),
    Texto(CODIGO_BARRA,                    1, 2, 1, 197, {130}),
    Texto("R$ " + PRECO,                   1, 2, 6, 97, {460}),
};

// " Gôndola com Referência do Produto", product-code source and grid source
constexpr Elemento kElginGondolaReferenciaProdCod[] = {
    Texto("Ref." + RemoveAcento(REFERENCIA), 1, 1, 2, 30, {50}, or90),
    Texto(RemoveAcento(PRODUTO_NOME),      2, 1, 3, 190, {120}),
    Barras(CODIGO_BARRA,                   20, {120}, {"F", "1", "3", 88, becPadrao}),
    Texto("R$ " + PRECO,                   4, 1, 3, 25, {640}),
};
// The grid reference is cut to 10 and placed rotated at 180; the remaining lines match
// kElginGondolaCodigoGrade element for element.
constexpr Elemento kElginGondolaReferenciaGrade[] = {
    Texto("Ref." + RemoveAcento(Copy(REFERENCIA, 1, 10)), 1, 1, 2, 180, {50}, or90),
    Texto(RemoveAcento(PRODUTO_NOME),      2, 1, 3, 20, {120}),
    Barras(CODIGO_BARRA,                   97, {120}, {barEAN13ouEAN8, 0, 3, 88, becNAO}),
    Texto(CODIGO_BARRA,                    1, 2, 1, 197, {130}),
    Texto("R$ " + PRECO,                   1, 2, 6, 97, {460}),
};

// Arrangement 4 has no Elgin table of its own.
constexpr Etiqueta kElginProdutos[3][4] = {
    {kElgin52x25Codigo, kElgin52x25Produto, kElgin52x25Fornecedor, kElgin52x25FornecedorCodigo},
    {kElgin50x30Codigo, kElgin50x30Produto, kElgin50x30Fornecedor, kElgin50x30FornecedorCodigo},
    {kElgin33x22Codigo, kElgin33x22Produto, kElgin33x22Fornecedor, kElgin33x22FornecedorCodigo},
};
// Indexed by formato − 3 like kArgoxGondola; its reference entry keeps positions close to
// kArgoxGondolaReferencia's, with bar height 88 against 110 and a "R$ " + PRECO price instead of
// PrecoGondola.
constexpr Etiqueta kElginGondolaProdCod[2] = {kElginGondolaCodigoProdCod,
                                              kElginGondolaReferenciaProdCod};
// Used only for the GridProdAll source; EtiquetaGondola sends ProdNota to the Argox gondola tables
// on either profile.
constexpr Etiqueta kElginGondolaGrade[2] = {kElginGondolaCodigoGrade, kElginGondolaReferenciaGrade};

// ============================ Elgin L42: customers and free text ===========================

constexpr Elemento kElginClienteSimples[] = {  // the complement is placed even when empty
    Texto(RemoveAcento(NOME),              2, 1, 2, 35, {40}),
    Texto(RemoveAcento(ENDERECO),          2, 1, 2, 95, {40}),
    Texto(RemoveAcento(COMPLEMENTO),       2, 1, 2, 95, {590}),
    Texto("N.: " + NUMERO,                 2, 1, 2, 155, {40}),
    Texto("BAIRRO: " + RemoveAcento(BAIRRO), 2, 1, 2, 155, {390}),
    Texto("CEP: " + CEP,                   2, 1, 2, 215, {40}),
    Texto(RemoveAcento(CIDADE) + " - " + ESTADO, 2, 1, 2, 275, {40}),
};

// " Etiqueta 2 colunas 50 x 30"; captions [start][column]
constexpr Legenda kElginNumero = {{{"N.: ", "N.:"}, {"N.:", "N.:"}}};
// Uppercase "BAIRRO:" in column 0 and "Bairro:" in column 1 for both starts; kElginNumero above
// has "N.: " with a space only at start 0, column 0, and "N.:" in its other three cells.
constexpr Legenda kElginBairro = {{{"BAIRRO:", "Bairro:"}, {"BAIRRO:", "Bairro:"}}};

// Name and address lines shared by both Elgin two-column arrangements; EtiquetaCliente2Colunas
// returns this as the first part, while the Argox arrangements carry these lines themselves.
constexpr Elemento kElginCliente2Comum[] = {
    Texto(RemoveAcento(NOME),              0, 1, 2, 35, {30, 450}),
    Texto(RemoveAcento(ENDERECO),          0, 1, 2, 73, {30, 450}),
};
// Continues below the shared lines at the same step of 38: 35 and 73 in kElginCliente2Comum, then
// 111, 149, 187 and 225 here.
constexpr Elemento kElginCliente2SemComplemento[] = {
    Texto(kElginNumero + NUMERO,           0, 1, 2, 111, {30, 450}),
    Texto(kElginBairro + RemoveAcento(BAIRRO), 0, 1, 2, 149, {30, 450}),
    Texto("CEP:" + CEP,                    0, 1, 2, 187, {30, 450}),
    Texto(RemoveAcento(CIDADE) + " - " + ESTADO, 0, 1, 2, 225, {30, 450}),
};
// The complement takes the 111 line at the column start and the number moves beside it to 280/700,
// with fixed captions instead of the Legenda ones.
constexpr Elemento kElginCliente2ComComplemento[] = {
    Texto(RemoveAcento(COMPLEMENTO),       0, 1, 2, 111, {30, 450}),
    Texto("N.:" + NUMERO,                  0, 1, 2, 111, {280, 700}),
    Texto("Bairro:" + RemoveAcento(BAIRRO), 0, 1, 2, 149, {30, 450}),
    Texto("CEP:" + CEP,                    0, 1, 2, 187, {30, 450}),
    Texto(RemoveAcento(CIDADE) + " - " + ESTADO, 0, 1, 2, 225, {30, 450}),
};

// Five free-text lines rising from 45 to 280, about 59 apart, at 50 on the single-column label.
constexpr Elemento kElginTextoSimples[] = {
    Texto(RemoveAcento(edtCampo1),         2, 1, 2, 45, {50}),
    Texto(RemoveAcento(edtCampo2),         2, 1, 2, 104, {50}),
    Texto(RemoveAcento(edtCampo3),         2, 1, 2, 163, {50}),
    Texto(RemoveAcento(edtCampo4),         2, 1, 2, 222, {50}),
    Texto(RemoveAcento(edtCampo5),         2, 1, 2, 280, {50}),
};
// On 52 x 25 the lines are about 36 apart, from 35 to 180 in font 0, with columns at 10 and 450.
constexpr Elemento kElginTexto52x25[] = {
    Texto(RemoveAcento(edtCampo1),         0, 1, 2, 35, {10, 450}),
    Texto(RemoveAcento(edtCampo2),         0, 1, 2, 71, {10, 450}),
    Texto(RemoveAcento(edtCampo3),         0, 1, 2, 107, {10, 450}),
    Texto(RemoveAcento(edtCampo4),         0, 1, 2, 143, {10, 450}),
    Texto(RemoveAcento(edtCampo5),         0, 1, 2, 180, {10, 450}),
};
// On 50 x 30 the lines are 40 apart, from 40 to 200, with columns at 30 and 450.
constexpr Elemento kElginTexto50x30[] = {
    Texto(RemoveAcento(edtCampo1),         0, 1, 2, 40, {30, 450}),
    Texto(RemoveAcento(edtCampo2),         0, 1, 2, 80, {30, 450}),
    Texto(RemoveAcento(edtCampo3),         0, 1, 2, 120, {30, 450}),
    Texto(RemoveAcento(edtCampo4),         0, 1, 2, 160, {30, 450}),
    Texto(RemoveAcento(edtCampo5),         0, 1, 2, 200, {30, 450}),
};
// On 33 x 22 the lines are 30 apart, from 30 to 150, with columns at 20, 300 and 580.
constexpr Elemento kElginTexto33x22[] = {
    Texto(RemoveAcento(edtCampo1),         0, 1, 2, 30, {20, 300, 580}),
    Texto(RemoveAcento(edtCampo2),         0, 1, 2, 60, {20, 300, 580}),
    Texto(RemoveAcento(edtCampo3),         0, 1, 2, 90, {20, 300, 580}),
    Texto(RemoveAcento(edtCampo4),         0, 1, 2, 120, {20, 300, 580}),
    Texto(RemoveAcento(edtCampo5),         0, 1, 2, 150, {20, 300, 580}),
};
// Same order as kArgoxTextoLivre, so one formato index picks the matching size on either profile.
constexpr Etiqueta kElginTextoLivre[4] = {kElginTextoSimples, kElginTexto52x25, kElginTexto50x30,
                                          kElginTexto33x22};

}  // namespace

// Returns the product table for a size (formato 0 to 2) and arrangement (campos 0 to 4). For
// example the Elgin profile with ProdCod, formato 1, campos 2 gives kElgin50x30Fornecedor, while
// the same choice with ProdNota gives kArgox50x30Fornecedor.
Etiqueta EtiquetaProduto(Perfil perfil, IdFonte fonte, int formato, int campos) {
  // Both bounds are checked before any table is indexed; formats 3 and 4 yield an empty Etiqueta
  // here, and EtiquetaGondola is the one that accepts them.
  if (formato < 0 || formato > 2 || campos < 0 || campos > 4) return {};
  // The Elgin profile borrows the Argox labels for invoices and for the reference arrangement.
  if (perfil == Perfil::Argox || fonte == IdFonte::ProdNota || campos == 4)
    return kArgoxProdutos[formato][campos];
  // Reached only with campos 0 to 3: the campos == 4 test above must stay ahead of this line,
  // since kElginProdutos has four columns and [formato][4] would read past them.
  return kElginProdutos[formato][campos];
}

// Serves formats 3 and 4 only, the code gondola and the reference gondola.
Etiqueta EtiquetaGondola(Perfil perfil, IdFonte fonte, int formato) {
  if (formato < 3 || formato > 4) return {};
  // Format 4 gives i = 1, the reference entry of each two-item table.
  const int i = formato - 3;
  // The Argox profile ignores the source.
  if (perfil == Perfil::Argox) return kArgoxGondola[i];
  // On Elgin the source decides: ProdCod and GridProdAll have tables of their own, ProdNota uses
  // the Argox layout, and any other source, such as the customer ones, gets an empty Etiqueta.
  switch (fonte) {
    case IdFonte::ProdCod: return kElginGondolaProdCod[i];
    case IdFonte::ProdNota: return kArgoxGondola[i];
    case IdFonte::GridProdAll: return kElginGondolaGrade[i];
    default: return {};
  }
}

// Argox gets its own table, any other profile the Elgin one.
Etiqueta EtiquetaClienteSimples(Perfil perfil) {
  return perfil == Perfil::Argox ? Etiqueta(kArgoxClienteSimples) : Etiqueta(kElginClienteSimples);
}

// Returns three parts: the elements shared by both arrangements, the set named for a record
// without a complement and the set named for one with it; only the third places COMPLEMENTO.
EtiquetaCliente EtiquetaCliente2Colunas(Perfil perfil) {
  // The Argox arrangements each repeat name and address, so the shared part is empty.
  if (perfil == Perfil::Argox)
    return {{}, kArgoxCliente2SemComplemento, kArgoxCliente2ComComplemento};
  return {kElginCliente2Comum, kElginCliente2SemComplemento, kElginCliente2ComComplemento};
}

Etiqueta EtiquetaTextoLivre(Perfil perfil, int formato) {
  // Formato 0 to 3 picks simple, 52 x 25, 50 x 30 or 33 x 22; any other value yields an empty
  // Etiqueta before either array is indexed.
  if (formato < 0 || formato > 3) return {};
  return perfil == Perfil::Argox ? kArgoxTextoLivre[formato] : kElginTextoLivre[formato];
}

}  // namespace labels
