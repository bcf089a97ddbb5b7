// Argox OS-214 Plus labels, stream by stream. Every expected line below was worked out by hand
// from the layout sheets (rotation, font, multipliers, "000", vertical, horizontal, data), not
// taken from the program's output.
#include <gtest/gtest.h>

#include "Fakes.h"

using namespace labels;
using namespace labels::teste;

namespace {

// N is the 30-character product name as it reaches the stream, accents already gone; N27 and N21
// are its first 27 and 21 characters, the cuts the narrower layouts make.
const std::string N = "PAO DE ACUCAR COM CAFE 500G AB";
const std::string N27 = "PAO DE ACUCAR COM CAFE 500G";
const std::string N21 = "PAO DE ACUCAR COM CAF";
// F and F27 are the 30-character supplier name and its cut at 27.
const std::string F = "DISTRIBUIDORA SAO JOAO LTDA ME";
const std::string F27 = "DISTRIBUIDORA SAO JOAO LTDA";
const std::string P = "R$ 1.234,50";
// B is the 13-digit bar code of the default product; it goes out unchanged on every bar code line.
const std::string B = "7891234567895";

using Linhas = std::vector<std::string>;

}  // namespace

using ArgoxProdutos = LayoutBr;

// Each line reads as the header says: "121200001800050Cod.123" is rotation 1, font 2, multipliers
// 1 and 2, "000", vertical 0180, horizontal 0050 and the data. Bar code lines swap font and
// multipliers for type, two widths and a three-digit height: "1F3307000200070" is type F, widths 3
// and 3, height 070, at 0020 and 0070. Column two sits 550 further right (0050 → 0600, 0070 →
// 0620).
TEST_F(ArgoxProdutos, TwoColumns52x25) {
  const Linhas esperado[] = {
      // Código | Preço | Produto | Cód. Barras
      Linha({"121200001800050Cod.123", "121200001800250" + P, "111200001300050" + N,
             "1F3307000200070" + B,
             "121200001800600Cod.123", "121200001800820" + P, "111200001300600" + N,
             "1F3307000200620" + B}),
      // Produto | Preço | Cód. Barras
      Linha({"121200001800050" + N, "111200001300050" + P, "1F3307000200070" + B,
             "121200001800600" + N, "111200001300600" + P, "1F3307000200620" + B}),
      // Produto | Fornecedor | Preço | Cód. Barras
      Linha({"111200002000050" + N, "111200001650050" + F, "111200001300050" + P,
             "1F3307000200070" + B,
             "111200002000600" + N, "111200001650600" + F, "111200001300600" + P,
             "1F3307000200620" + B}),
      // Produto | Fornecedor | Código | Preço | Cód. Barras
      Linha({"111200002000050" + N, "111200001650050" + F, "111200001300050Cod.123",
             "111200001300250" + P, "1F3307000200070" + B,
             "111200002000600" + N, "111200001650600" + F, "111200001300600Cod.123",
             "111200001300820" + P, "1F3307000200620" + B}),
      // Código | Produto | Referência | Preço
      Linha({"121200001800050Cod.123", "111200001300050" + N,
             "121200000800050Ref.AGUA-TONICA-12345678", "121200000200050R$  1.234,50",
             "121200001800600Cod.123", "111200001300600" + N,
             "121200000800600Ref.AGUA-TONICA-12345678", "121200000200600R$  1.234,50"}),
  };
  // Two copies fill the two columns of one row, so each arrangement expects a single Linha holding
  // both labels.
  for (int campos = 0; campos < 5; ++campos)
    EXPECT_EQ(Imprimir({.formato = 0, .campos = campos, .copias = "2"}), esperado[campos])
        << "arrangement " << campos;
}

// Three columns, 350 apart (0020, 0370, 0720), with the name and supplier cut to 27.
TEST_F(ArgoxProdutos, ThreeColumns33x22) {
  const Linhas esperado[] = {
      Linha({"111200001700020Cod.123", "111200001700150" + P, "111200001300020" + N27,
             "1F2207000200020" + B,
             "111200001700370Cod.123", "111200001700500" + P, "111200001300370" + N27,
             "1F2207000200370" + B,
             "111200001700720Cod.123", "111200001700850" + P, "111200001300720" + N27,
             "1F2207000200720" + B}),
      Linha({"111200001700020" + N27, "111200001300020" + P, "1F2207000200020" + B,
             "111200001700370" + N27, "111200001300370" + P, "1F2207000200370" + B,
             "111200001700720" + N27, "111200001300720" + P, "1F2207000200720" + B}),
      Linha({"111200001700020" + N27, "111200001400020" + F27, "111200001100020" + P,
             "1F2207000200020" + B,
             "111200001700370" + N27, "111200001400370" + F27, "111200001100370" + P,
             "1F2207000200370" + B,
             "111200001700720" + N27, "111200001400720" + F27, "111200001100720" + P,
             "1F2207000200720" + B}),
      Linha({"111200001700020" + N27, "111200001400020" + F27, "111200001100020Cod.123",
             "111200001100150" + P, "1F2207000200020" + B,
             "111200001700370" + N27, "111200001400370" + F27, "111200001100370Cod.123",
             "111200001100500" + P, "1F2207000200370" + B,
             "111200001700720" + N27, "111200001400720" + F27, "111200001100720Cod.123",
             "111200001100850" + P, "1F2207000200720" + B}),
      // Name cut at 21; the reference cut at 16 after "Ref:" (accents are folded by the printer
      // component, not removed by the job: see ReferenceKeepsItsAccents).
      Linha({"121100001650020Cod.123", "121100001200020" + N21,
             "121100000750020Ref:AGUA-TONICA-1234", "121100000250020R$  1.234,50",
             "121100001650370Cod.123", "121100001200370" + N21,
             "121100000750370Ref:AGUA-TONICA-1234", "121100000250370R$  1.234,50",
             "121100001650720Cod.123", "121100001200720" + N21,
             "121100000750720Ref:AGUA-TONICA-1234", "121100000250720R$  1.234,50"}),
  };
  // Three copies fill the three columns of one row exactly.
  for (int campos = 0; campos < 5; ++campos)
    EXPECT_EQ(Imprimir({.formato = 2, .campos = campos, .copias = "3"}), esperado[campos])
        << "arrangement " << campos;
}

TEST_F(ArgoxProdutos, SecondStartPutsTheFirstLabelInColumnTwo) {
  // Skipping one start leaves column one of the first row empty: the first copy lands at 0600, and
  // the second wraps to column one of a new row at 0050.
  EXPECT_EQ(Imprimir({.formato = 0, .campos = 1, .ignorar = 1, .copias = "2"}),
            Juntar({Linha({"121200001800600" + N, "111200001300600" + P, "1F3307000200620" + B}),
                    Linha({"121200001800050" + N, "111200001300050" + P,
                           "1F3307000200070" + B})}));
}

// Reads the Bancada's log instead of the stream: the text logged there still has its accents and
// is cut at 16 characters after "Ref:", while the stream in ThreeColumns33x22 shows the folded
// form.
TEST_F(ArgoxProdutos, ReferenceKeepsItsAccents) {
  Bancada b;
  b.entradas.formato = 2;
  b.entradas.campos = 4;
  b.Fonte(IdFonte::ProdCod).registros = {ProdutoPadrao()};
  // An empty result from Rodar is taken as a job that ran to the end; otherwise the counts below
  // would mean nothing.
  ASSERT_EQ(b.Rodar(), "");
  int achados = 0;
  for (const auto& r : b.log) {
    // The comma after each text ties the match to the end of the argument, so a reference left
    // longer than 16 characters would not be counted.
    achados += r.find("Texto:Ref:ÁGUA-TÔNICA-1234,") != std::string::npos;
    achados += r.find("Texto:Cod.123,") != std::string::npos;
  }
  EXPECT_EQ(achados, 2);
}

// Both shelf formats from each source: the price text and the copies depend on the source.
TEST_F(ArgoxProdutos, ShelfLabels) {
  struct Caso {
    int filtro, formato;
    std::string copias;
    Linhas esperado;
  };
  // The two shelf labels differ only in their first line, the code "123" or the reference, both at
  // rotation 4; name, bar code and price keep the same places.
  const auto codigo = [](const std::string& preco) {
    return Linhas{"411200001100050123", "121300001900120" + N, "1F1311000200120" + B,
                  "141300000250640" + preco};
  };
  const auto referencia = [](const std::string& preco) {
    return Linhas{"411200000300050Ref.AGUA-TONICA-12345678", "121300001900120" + N,
                  "1F1311000200120" + B, "141300000250640" + preco};
  };
  // Each case sends one record with QTD 7 and expects 2 labels wherever copias is 2; the invoice
  // source (filtro 1) gives one label per item, 1 here, even with copias empty.
  const Caso casos[] = {
      /* 0*/ {0, 3, "2", Linha(codigo("R$ 1.234,50"), 2)},
      /* 1*/ {0, 4, "2", Linha(referencia("R$ 1.234,50"), 2)},
      /* 2*/ {1, 3, "2", Linha(codigo("R$ 1.234,50"), 1)},  // invoice: one label per item
      /* 3*/ {1, 4, "", Linha(referencia("R$ 1.234,50"), 1)},
      /* 4*/ {3, 3, "2", Linha(codigo("R$ 1.234,50"), 2)},
      /* 5*/ {5, 4, "2", Linha(referencia("R$ 1.234,50"), 2)},
  };
  for (std::size_t i = 0; i < std::size(casos); ++i) {
    Registro r = ProdutoPadrao();
    r["QTD"] = "7";
    EXPECT_EQ(Imprimir({.filtro = casos[i].filtro, .formato = casos[i].formato,
                        .ignorar = -1, .copias = casos[i].copias, .registros = {r}}),
              casos[i].esperado)
        << i;
  }
}

// An empty bar code still gets its command line, ending at the horizontal position with no data;
// the line is not dropped.
TEST_F(ArgoxProdutos, EmptyBarCodeIsStillPlaced) {
  EXPECT_EQ(Imprimir({.formato = 0, .campos = 1, .registros = {ProdutoPadrao("")}}),
            Linha({"121200001800050" + N, "111200001300050" + P, "1F3307000200070"}));
}

using ArgoxClientes = LayoutBr;

// Client labels put column two 530 further right (0030 → 0560). Without a complement the number
// shares the third line with the district at 0180; with one, the complement takes the start of
// that line, the number moves to 0330, and the district drops to share the fourth line with the
// CEP, which moves to 0330.
TEST_F(ArgoxClientes, TwoColumnsBothFormsBothStarts) {
  const std::string nome = "JOSE DA CONCEICAO", rua = "RUA SAO BENTO";
  const Linhas sem1 = {"111200002300030" + nome, "111200001800030" + rua, "111200001300030N.: 45",
                       "111200001300180BAIRRO: CENTRO HISTORICO", "111200000800030CEP: 01010-000",
                       "111200000300030SAO PAULO - SP"};
  const Linhas sem2 = {"111200002300560" + nome, "111200001800560" + rua, "111200001300560N.: 45",
                       "111200001300710Bairro: CENTRO HISTORICO", "111200000800560CEP: 01010-000",
                       "111200000300560SAO PAULO - SP"};
  const Linhas com1 = {"111200002300030" + nome, "111200001800030" + rua,
                       "111200001300030APTO 12 BLOCO U", "111200001300330N.: 45",
                       "111200000800030Bairro: CENTRO HISTORICO", "111200000800330CEP: 01010-000",
                       "111200000300030SAO PAULO - SP"};
  const Linhas com2 = {"111200002300560" + nome, "111200001800560" + rua,
                       "111200001300560APTO 12 BLOCO U", "111200001300860N.: 45",
                       "111200000800560Bairro: CENTRO HISTORICO", "111200000800860CEP: 01010-000",
                       "111200000300560SAO PAULO - SP"};
  // Appends b to a copy of a, so sem1 and the other lists stay intact for later cases.
  const auto mais = [](Linhas a, const Linhas& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  struct Caso {
    std::string complemento;
    int ignorar;
    Linhas esperado;
  };
  // With ignorar 1 the first label goes to column two and the second wraps to column one of a new
  // row, so the two labels swap order across two Linha. The complement's Ú arrives as U.
  const Caso casos[] = {
      /* 0*/ {"", 0, Linha(mais(sem1, sem2))},
      /* 1*/ {"", 1, Juntar({Linha(sem2), Linha(sem1)})},
      /* 2*/ {"APTO 12 BLOCO Ú", 0, Linha(mais(com1, com2))},
      /* 3*/ {"APTO 12 BLOCO Ú", 1, Juntar({Linha(com2), Linha(com1)})},
  };
  for (std::size_t i = 0; i < std::size(casos); ++i)
    EXPECT_EQ(Imprimir({.tela = 1, .formato = 1, .ignorar = casos[i].ignorar, .copias = "2",
                        .registros = {ClientePadrao(casos[i].complemento)}}),
              casos[i].esperado)
        << i;
}

TEST_F(ArgoxClientes, SingleLabelPlacesTheEmptyComplement) {
  // The empty complement is still sent, at vertical 0245 on the street's line and horizontal 0600,
  // with no data; copias 3 repeats the single label as three rows.
  EXPECT_EQ(Imprimir({.tela = 1, .filtro = 0, .formato = 0, .ignorar = -1, .copias = "3",
                      .registros = {ClientePadrao("")}}),
            Linha({"121200003150050JOSE DA CONCEICAO", "121200002450050RUA SAO BENTO",
                   "121200002450600", "121200001750050N.: 45",
                   "121200001750400BAIRRO: CENTRO HISTORICO", "121200001050050CEP: 01010-000",
                   "121200000350050SAO PAULO - SP"},
                  3));
}

using ArgoxTextoLivre = LayoutBr;

// Format 0 is a single label, formats 1 and 2 have two columns, 550 and 530 apart, and format 3
// has three, 350 apart. The empty third line keeps its command in every format.
TEST_F(ArgoxTextoLivre, AllFourFormats) {
  // ç and ã are removed by the job; è is left to the printer component, which folds it.
  const Pedido base = {.tela = 2, .linhas = {"Promoção", "Linha 2", "", "Pão de mel", "è fim"}};
  // Copies the base request for each call, so every format runs as a job of its own.
  const auto com = [&](int formato, std::string copias) {
    Pedido p = base;
    p.formato = formato;
    p.copias = copias;
    return Imprimir(p);
  };
  // Vertical values fall by 70 from 0315; two copies give two single-label rows.
  EXPECT_EQ(com(0, "2"), Linha({"121200003150050Promocao", "121200002450050Linha 2",
                                "121200001750050", "121200001050050Pao de mel",
                                "121200000350050e fim"},
                               2));
  // Vertical values fall by 40 from 0200; both copies share one row.
  EXPECT_EQ(com(1, "2"), Linha({"111200002000050Promocao", "111200001600050Linha 2",
                                "111200001200050", "111200000800050Pao de mel",
                                "111200000400050e fim",
                                "111200002000600Promocao", "111200001600600Linha 2",
                                "111200001200600", "111200000800600Pao de mel",
                                "111200000400600e fim"}));
  // Vertical values fall by 50 from 0230, the same places as the two-column client label.
  EXPECT_EQ(com(2, "2"), Linha({"111200002300030Promocao", "111200001800030Linha 2",
                                "111200001300030", "111200000800030Pao de mel",
                                "111200000300030e fim",
                                "111200002300560Promocao", "111200001800560Linha 2",
                                "111200001300560", "111200000800560Pao de mel",
                                "111200000300560e fim"}));
  // Vertical values fall by 40 from 0170; three copies fill the three columns.
  EXPECT_EQ(com(3, "3"), Linha({"111200001700020Promocao", "111200001300020Linha 2",
                                "111200000900020", "111200000500020Pao de mel",
                                "111200000100020e fim",
                                "111200001700370Promocao", "111200001300370Linha 2",
                                "111200000900370", "111200000500370Pao de mel",
                                "111200000100370e fim",
                                "111200001700720Promocao", "111200001300720Linha 2",
                                "111200000900720", "111200000500720Pao de mel",
                                "111200000100720e fim"}));
}
