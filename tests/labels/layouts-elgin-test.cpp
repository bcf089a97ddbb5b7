// Elgin L42 labels, stream by stream, worked out by hand from the layout sheets. Bar codes
// without the printer's digit line go out with a lower-case type letter and are followed by the
// digits as a text of their own.
#include <gtest/gtest.h>

#include "Fakes.h"

using namespace labels;
using namespace labels::teste;

namespace {

// The same product texts as the Argox tests without N21 and F27: the Elgin layouts send name and
// supplier whole, and N27 appears only where invoices fall back to the Argox labels.
const std::string N = "PAO DE ACUCAR COM CAFE 500G AB";
const std::string N27 = "PAO DE ACUCAR COM CAFE 500G";
const std::string F = "DISTRIBUIDORA SAO JOAO LTDA ME";
const std::string P = "R$ 1.234,50";
const std::string B = "7891234567895";

using Linhas = std::vector<std::string>;

}  // namespace

using ElginProdutos = LayoutBr;

// Text lines read as on the Argox. "1f3305001200020" is type f in lower case, so no digit line,
// widths 3 and 3, height 050, vertical 0120, horizontal 0020; the line after it prints the 13
// digits as plain text with rotation 1, font 1, multipliers 2 and 1, at vertical 0180, ten further
// right. Column two sits 440 further right (0010 → 0450).
TEST_F(ElginProdutos, TwoColumns52x25) {
  const Linhas esperado[] = {
      // Código | Preço | Produto | Cód. Barras
      Linha({"101400000350010Cod.123", "101400000350210" + P, "101200000900010" + N,
             "1f3305001200020" + B, "112100001800030" + B,
             "101400000350450Cod.123", "101400000350650" + P, "101200000900450" + N,
             "1f3305001200460" + B, "112100001800470" + B}),
      // Produto | Preço | Cód. Barras
      Linha({"101400000300010" + N, "101400000750010" + P, "1f3305001200020" + B,
             "112100001800030" + B,
             "101400000300450" + N, "101400000750450" + P, "1f3305001200460" + B,
             "112100001800470" + B}),
      // Produto | Fornecedor | Preço | Cód. Barras
      Linha({"101200000350010" + N, "101200000650010" + F, "101200000950010" + P,
             "1f3305001200020" + B, "112100001800030" + B,
             "101200000350450" + N, "101200000650450" + F, "101200000950450" + P,
             "1f3305001200460" + B, "112100001800470" + B}),
      // Produto | Fornecedor | Código | Preço | Cód. Barras: the price moves by 460
      Linha({"101200000350010" + N, "101200000650010" + F, "101200000950010Cod.123",
             "101200000950210" + P, "1f3305001200020" + B, "112100001800030" + B,
             "101200000350450" + N, "101200000650450" + F, "101200000950450Cod.123",
             "101200000950670" + P, "1f3305001200460" + B, "112100001800470" + B}),
      // Código | Produto | Referência | Preço: the Argox label
      Linha({"121200001800050Cod.123", "111200001300050" + N,
             "121200000800050Ref.AGUA-TONICA-12345678", "121200000200050R$  1.234,50",
             "121200001800600Cod.123", "111200001300600" + N,
             "121200000800600Ref.AGUA-TONICA-12345678", "121200000200600R$  1.234,50"}),
  };
  // Filters 0 and 2 share the table: they must give the same stream for every arrangement.
  for (int filtro : {0, 2})
    for (int campos = 0; campos < 5; ++campos)
      EXPECT_EQ(Imprimir({.impressora = 1, .filtro = filtro, .formato = 0, .campos = campos,
                          .copias = "2"}),
                esperado[campos])
          << "filter " << filtro << ", arrangement " << campos;
}

// Three columns 280 apart (0020, 0300, 0580); bars and digits sit 10 and 20 right of the text.
// When the supplier is present (arrangements 2 and 3) the bars drop to height 040 at 0110 and the
// digits move to 0160.
TEST_F(ElginProdutos, ThreeColumns33x22) {
  const Linhas esperado[] = {
      // no blank after "R$" here, and the name is never cut on this printer
      Linha({"101200000300020Cod.123", "101200000300130R$1.234,50", "101200000600020" + N,
             "1f2205000900030" + B, "121100001500040" + B,
             "101200000300300Cod.123", "101200000300410R$1.234,50", "101200000600300" + N,
             "1f2205000900310" + B, "121100001500320" + B,
             "101200000300580Cod.123", "101200000300690R$1.234,50", "101200000600580" + N,
             "1f2205000900590" + B, "121100001500600" + B}),
      Linha({"101200000300020" + N, "101200000600020" + P, "1f2205000900030" + B,
             "121100001500040" + B,
             "101200000300300" + N, "101200000600300" + P, "1f2205000900310" + B,
             "121100001500320" + B,
             "101200000300580" + N, "101200000600580" + P, "1f2205000900590" + B,
             "121100001500600" + B}),
      Linha({"101200000300020" + N, "101200000550020" + F, "101200000800020" + P,
             "1f2204001100030" + B, "121100001600040" + B,
             "101200000300300" + N, "101200000550300" + F, "101200000800300" + P,
             "1f2204001100310" + B, "121100001600320" + B,
             "101200000300580" + N, "101200000550580" + F, "101200000800580" + P,
             "1f2204001100590" + B, "121100001600600" + B}),
      Linha({"101200000300020" + N, "101200000550020" + F, "101200000800020Cod.123",
             "101200000800130" + P, "1f2204001100030" + B, "121100001600040" + B,
             "101200000300300" + N, "101200000550300" + F, "101200000800300Cod.123",
             "101200000800410" + P, "1f2204001100310" + B, "121100001600320" + B,
             "101200000300580" + N, "101200000550580" + F, "101200000800580Cod.123",
             "101200000800690" + P, "1f2204001100590" + B, "121100001600600" + B}),
  };
  // Arrangement 4 is left out here; filters 0 and 4 must agree on the other four.
  for (int filtro : {0, 4})
    for (int campos = 0; campos < 4; ++campos)
      EXPECT_EQ(Imprimir({.impressora = 1, .filtro = filtro, .formato = 2, .campos = campos,
                          .copias = "3"}),
                esperado[campos])
          << "filter " << filtro << ", arrangement " << campos;
}

// Invoices print the Argox labels on this printer too, names cut to 27 included.
TEST_F(ElginProdutos, InvoiceUsesTheArgoxLabels) {
  // Invoice source with copias empty: the two labels come from QTD = 2. On the three-column format
  // they fill two of the three columns of one row; on the two-column one they fill it.
  Registro r = ProdutoPadrao();
  r["QTD"] = "2";
  EXPECT_EQ(Imprimir({.impressora = 1, .filtro = 1, .formato = 2, .campos = 1, .copias = "",
                      .registros = {r}}),
            Linha({"111200001700020" + N27, "111200001300020" + P, "1F2207000200020" + B,
                   "111200001700370" + N27, "111200001300370" + P, "1F2207000200370" + B}));
  EXPECT_EQ(Imprimir({.impressora = 1, .filtro = 1, .formato = 0, .campos = 0, .copias = "",
                      .registros = {r}}),
            Linha({"121200001800050Cod.123", "121200001800250" + P, "111200001300050" + N,
                   "1F3307000200070" + B,
                   "121200001800600Cod.123", "121200001800820" + P, "111200001300600" + N,
                   "1F3307000200620" + B}));
}

TEST_F(ElginProdutos, ShelfLabels) {
  // B8 is an 8-character code, what the grid cases need for an EAN-8 label.
  const std::string B8 = "12345670";
  // Each case names itself in the failure message; codigoBarra and qtd go into the one record the
  // job receives.
  struct Caso {
    const char* nome;
    int filtro, formato;
    std::string codigoBarra, qtd;
    Linhas esperado;
  };
  // The code and reference sources print copias labels (2) whatever QTD says; the invoice source
  // prints QTD (4 and 3). The grid filters pick the bar type from the code's length in characters:
  // 13 gives f, 8 gives g, and any other length, 12 or empty, prints nothing for that record.
  const Caso casos[] = {
      /* 0*/ {"code, product-code source: no thousands separator", 0, 3, B, "9",
              Linha({"411200001500050123", "121300000200120" + N, "1f1308801000120" + B,
                     "112100002000130" + B, "112800001000460" + P},
                    2)},
      /* 1*/ {"reference, product-code source", 0, 4, B, "9",
              Linha({"411200000300050Ref.AGUA-TONICA-12345678", "121300001900120" + N,
                     "1F1308800200120" + B, "141300000250640" + P},
                    2)},
      /* 2*/ {"code, invoice: the Argox label, QTD copies", 1, 3, B, "4",
              Linha({"411200001100050123", "121300001900120" + N, "1F1311000200120" + B,
                     "141300000250640" + P},
                    4)},
      /* 3*/ {"reference, invoice", 1, 4, B, "3",
              Linha({"411200000300050Ref.AGUA-TONICA-12345678", "121300001900120" + N,
                     "1F1311000200120" + B, "141300000250640" + P},
                    3)},
      /* 4*/ {"code, grid, 13 characters: EAN-13", 2, 3, B, "9",
              Linha({"411200001500050123", "121300000200120" + N, "1f0308800970120" + B,
                     "112100001970130" + B, "112600000970460" + P},
                    2)},
      /* 5*/ {"code, grid, 8 characters: EAN-8", 3, 3, B8, "9",
              Linha({"411200001500050123", "121300000200120" + N, "1g0308800970120" + B8,
                     "112100001970130" + B8, "112600000970460" + P},
                    2)},
      /* 6*/ {"reference, grid, 13 characters: reference cut at 10", 4, 4, B, "9",
              Linha({"411200001800050Ref.AGUA-TONIC", "121300000200120" + N,
                     "1f0308800970120" + B, "112100001970130" + B, "112600000970460" + P},
                    2)},
      /* 7*/ {"reference, grid, 8 characters", 5, 4, B8, "9",
              Linha({"411200001800050Ref.AGUA-TONIC", "121300000200120" + N,
                     "1g0308800970120" + B8, "112100001970130" + B8, "112600000970460" + P},
                    2)},
      /* 8*/ {"code, grid, 12 characters: nothing", 2, 3, "789123456789", "9", {}},
      /* 9*/ {"reference, grid, empty code: nothing", 5, 4, "", "9", {}},
      /*10*/ {"code, grid, 8 characters counted as characters", 2, 3, "ÇÇÇÇÇÇÇÇ", "9",
              Linha({"411200001500050123", "121300000200120" + N, "1g0308800970120\xC7\xC7\xC7\xC7\xC7\xC7\xC7\xC7",
                     "112100001970130CCCCCCCC", "112600000970460" + P},
                    2)},
  };
  // Every case is its own job; an empty expected list means the job sends no command line at all.
  for (const auto& c : casos) {
    // In case 10 the eight Ç count as eight characters, not sixteen bytes, so the code takes type
    // g; the bar line carries one byte per character and the digit line the folded C.
    Registro r = ProdutoPadrao(c.codigoBarra);
    r["QTD"] = c.qtd;
    EXPECT_EQ(Imprimir({.impressora = 1, .filtro = c.filtro, .formato = c.formato,
                        .ignorar = -1, .copias = "2", .registros = {r}}),
              c.esperado)
        << c.nome;
  }
}

// Grid source over three records: a 12-character code, the default 13-digit one and an empty code.
// Only the middle record prints, so the log holds one print call and one "pausa 1000", and the
// source is reopened once, logged as "()".
TEST_F(ElginProdutos, GridShelfSkipsOnlyTheRecordWithoutEan) {
  Bancada b;
  b.entradas.impressora = 1;
  b.entradas.filtro = 5;
  b.entradas.formato = 3;
  b.Fonte(IdFonte::GridProdAll).registros = {ProdutoPadrao("789123456789"), ProdutoPadrao(),
                                             ProdutoPadrao("")};
  // An empty result means the job ran to the end; the counts below depend on it.
  ASSERT_EQ(b.Rodar(), "");
  int impressoes = 0, pausas = 0;
  for (const auto& r : b.log) {
    // Print calls are counted by prefix; a pause only counts when the whole entry matches.
    impressoes += r.starts_with("- Imprimir.");
    pausas += r == "pausa 1000";
  }
  EXPECT_EQ(impressoes, 1);
  EXPECT_EQ(pausas, 1);
  EXPECT_EQ(b.Fonte(IdFonte::GridProdAll).reaberturas, std::vector<std::string>{"()"});
}

using ElginClientes = LayoutBr;

// Client labels put column two 420 further right (0030 → 0450). Without a complement the captions
// follow the column, not the start: column one writes "N.: " and "BAIRRO:", column two "N.:" and
// "Bairro:", whichever label comes first.
TEST_F(ElginClientes, TwoColumnsCaptionsByColumnAndStart) {
  const Linhas comum1 = {"101200000350030JOSE DA CONCEICAO", "101200000730030RUA SAO BENTO"};
  const Linhas comum2 = {"101200000350450JOSE DA CONCEICAO", "101200000730450RUA SAO BENTO"};
  const auto mais = [](Linhas a, const Linhas& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  // Builds the four lines after name and street for a label without complement: number, district,
  // CEP and city at vertical 0111, 0149, 0187 and 0225, 38 apart, with h the column's horizontal
  // position.
  const auto sem = [&](int coluna, const std::string& numero, const std::string& bairro) {
    const std::string h = coluna == 1 ? "0030" : "0450";
    return mais(coluna == 1 ? comum1 : comum2,
                {"10120000111" + h + numero + "45", "10120000149" + h + bairro + "CENTRO HISTORICO",
                 "10120000187" + h + "CEP:01010-000", "10120000225" + h + "SAO PAULO - SP"});
  };
  // With a complement it takes the number's place at 0030 and the number moves 250 right on the
  // same line; the captions are then the same in both columns.
  const Linhas com1 = mais(comum1, {"101200001110030APTO 12 BLOCO U", "101200001110280N.:45",
                                    "101200001490030Bairro:CENTRO HISTORICO",
                                    "101200001870030CEP:01010-000",
                                    "101200002250030SAO PAULO - SP"});
  const Linhas com2 = mais(comum2, {"101200001110450APTO 12 BLOCO U", "101200001110700N.:45",
                                    "101200001490450Bairro:CENTRO HISTORICO",
                                    "101200001870450CEP:01010-000",
                                    "101200002250450SAO PAULO - SP"});
  struct Caso {
    std::string complemento;
    int ignorar;
    Linhas esperado;
  };
  // ignorar 1 puts the first label in column two and wraps the second to column one of a new row.
  const Caso casos[] = {
      /* 0*/ {"", 0, Linha(mais(sem(1, "N.: ", "BAIRRO:"), sem(2, "N.:", "Bairro:")))},
      /* 1*/ {"", 1, Juntar({Linha(sem(2, "N.:", "Bairro:")), Linha(sem(1, "N.:", "BAIRRO:"))})},
      /* 2*/ {"APTO 12 BLOCO Ú", 0, Linha(mais(com1, com2))},
      /* 3*/ {"APTO 12 BLOCO Ú", 1, Juntar({Linha(com2), Linha(com1)})},
  };
  for (std::size_t i = 0; i < std::size(casos); ++i)
    EXPECT_EQ(Imprimir({.impressora = 1, .tela = 1, .filtro = 4, .formato = 1,
                        .ignorar = casos[i].ignorar, .copias = "2",
                        .registros = {ClientePadrao(casos[i].complemento)}}),
              casos[i].esperado)
        << i;
}

TEST_F(ElginClientes, SingleLabelPlacesTheEmptyComplement) {
  EXPECT_EQ(Imprimir({.impressora = 1, .tela = 1, .filtro = 2, .formato = 0, .ignorar = -1,
                      .copias = "1", .registros = {ClientePadrao("")}}),
            Linha({"121200000350040JOSE DA CONCEICAO", "121200000950040RUA SAO BENTO",
                   "121200000950590", "121200001550040N.: 45",
                   "121200001550390BAIRRO: CENTRO HISTORICO", "121200002150040CEP: 01010-000",
                   "121200002750040SAO PAULO - SP"}));
}

using ElginTextoLivre = LayoutBr;

TEST_F(ElginTextoLivre, AllFourFormats) {
  // Ç becomes C and ç, ã become c, a in the stream; the three empty lines still get their
  // commands.
  const Pedido base = {.impressora = 1, .tela = 2,
                       .linhas = {"Atenção", "", "", "", "Ç"}};
  const auto com = [&](int formato, std::string copias) {
    Pedido p = base;
    p.formato = formato;
    p.copias = copias;
    return Imprimir(p);
  };
  // Format 0 lines step by 59 from 0045, the last by 58 (0222 → 0280).
  EXPECT_EQ(com(0, "1"), Linha({"121200000450050Atencao", "121200001040050", "121200001630050",
                                "121200002220050", "121200002800050C"}));
  EXPECT_EQ(com(1, "2"), Linha({"101200000350010Atencao", "101200000710010", "101200001070010",
                                "101200001430010", "101200001800010C",
                                "101200000350450Atencao", "101200000710450", "101200001070450",
                                "101200001430450", "101200001800450C"}));
  EXPECT_EQ(com(2, "2"), Linha({"101200000400030Atencao", "101200000800030", "101200001200030",
                                "101200001600030", "101200002000030C",
                                "101200000400450Atencao", "101200000800450", "101200001200450",
                                "101200001600450", "101200002000450C"}));
  EXPECT_EQ(com(3, "3"), Linha({"101200000300020Atencao", "101200000600020", "101200000900020",
                                "101200001200020", "101200001500020C",
                                "101200000300300Atencao", "101200000600300", "101200000900300",
                                "101200001200300", "101200001500300C",
                                "101200000300580Atencao", "101200000600580", "101200000900580",
                                "101200001200580", "101200001500580C"}));
}
