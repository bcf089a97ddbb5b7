// Command drivers: field encoders, checks and their order, start and end blocks, line breaks.
#include <gtest/gtest.h>

#include "etq/MvkETQ.h"
#include "etq/MvkETQPpla.h"

using namespace etq;
using O = TMvkETQOrientacao;

namespace {

// Runs f and returns the message of the EMvkETQ it throws, or an empty string when nothing is
// thrown; any other exception type escapes to the test.
std::string Erro(const std::function<void()>& f) {
  try {
    f();
  } catch (const EMvkETQ& e) {
    return e.what();
  }
  return "";
}

// Each test gets a PPLA driver tied to its own TMvkETQ with the unit set to tenths of a
// millimetre, so coordinates given in these tests reach the record unscaled.
struct Ppla : ::testing::Test {
  TMvkETQ dono;
  TMvkETQPpla d{&dono};
  Ppla() { d.Unidade = TMvkETQUnidade::etqDecimoDeMilimetros; }
};

}  // namespace

TEST(DriverBase, RefusesConstructionWithoutComponent) {
  EXPECT_EQ(Erro([] { TMvkETQClass d(nullptr); }), "Essa Classe deve ser instanciada por TMvkETQ");
}

TEST(DriverBase, BlocksChecksAndConversions) {
  TMvkETQ dono;
  TMvkETQClass d(&dono);
  // With no model chosen, the start block is empty and a zero copy count gives an empty end block,
  // but a count of 1000 still fails the 1 to 999 check.
  EXPECT_EQ(d.ModeloStr(), "Não Definida");
  EXPECT_EQ(d.ComandosIniciarEtiqueta(), "");
  EXPECT_EQ(d.ComandosFinalizarEtiqueta(0, 0), "");
  EXPECT_EQ(Erro([&] { d.ComandosFinalizarEtiqueta(1000, 0); }), "NumCopias deve ser de 1 a 999");
  // The base driver throws for field commands, naming the method and the model text from
  // ModeloStr.
  EXPECT_EQ(Erro([&] { d.ComandoImprimirTexto(O::orNormal, "2", 1, 1, 0, 0, "x", 0, false); }),
            "Metodo: ComandoImprimirTexto não implementada em: Não Definida");
  EXPECT_EQ(d.ConverterTipoBarras(TMvkTipoCodBarra::barEAN13), "0");
  EXPECT_EQ(d.ConverterTipoBarras(TMvkTipoCodBarra::barCODE11), "10");
  EXPECT_EQ(d.TratarComandoAntesDeEnviar("A\r\nB\rC\n"), "A\nB\nC\n");
  EXPECT_EQ(d.TratarComandoAntesDeEnviar(" \r\n\x02"), " \r\n\x02");
  // Levels outside the known ones, such as 7, fall back to the same letter as level 0.
  EXPECT_EQ(d.LetraNivelCorrecaoQRCode(0), "L");
  EXPECT_EQ(d.LetraNivelCorrecaoQRCode(7), "L");
  EXPECT_EQ(d.LetraNivelCorrecaoQRCode(2), "Q");
  EXPECT_EQ(d.CorFrente.Opacidade, 255);
  EXPECT_EQ(d.CorFundo.Color(), 0xFFFFFF);
  EXPECT_EQ(d.Dimensoes.Largura, -1);

  TMvkETQCor cor;
  // The low byte is red and the high byte blue: 0x0080FF gives R=255, G=128, B=0, and SetB(1)
  // changes only the high byte, giving 0x0180FF.
  cor.SetColor(0x0080FF);
  EXPECT_EQ(cor.R(), 255);
  EXPECT_EQ(cor.G(), 128);
  EXPECT_EQ(cor.B(), 0);
  cor.SetB(1);
  EXPECT_EQ(cor.Color(), 0x0180FF);
}

TEST(DriverBase, UnitConversionRoundsHalfToEven) {
  TMvkETQ dono;
  TMvkETQClass d(&dono);
  d.Unidade = TMvkETQUnidade::etqDots;
  d.DPI = TMvkETQDPI::dpi203;
  // 203 dpi: 7.99 dots per mm.
  EXPECT_EQ(d.ConverterValorUnidade(TMvkETQUnidade::etqMilimetros, 80), 10);
  EXPECT_EQ(d.ConverterValorUnidade(TMvkETQUnidade::etqDots, 80), 80);
  d.Unidade = TMvkETQUnidade::etqMilimetros;
  d.DPI = TMvkETQDPI::dpi300;
  // 2.5 mm to tenths of an inch ... 0.098 in -> 0; 25.4 mm -> 1 in.
  EXPECT_EQ(d.ConverterValorUnidade(TMvkETQUnidade::etqPolegadas, 254), 10);
  d.Unidade = TMvkETQUnidade::etqDecimoDeMilimetros;
  d.DPI = TMvkETQDPI::dpi600;
  // 10 tenths = 1 mm; at 600 dpi, 1 mm ≈ 23.62 dots, which rounds to 24.
  EXPECT_EQ(d.ConverterValorUnidade(TMvkETQUnidade::etqDots, 10), 24);  // 23.62 -> 24
}

TEST_F(Ppla, WorkedExampleRecords) {
  // The record is orientation 1, font 2, multipliers 1 and 2, subfont 000, row 0180, column 0050,
  // then the text.
  EXPECT_EQ(d.ComandoImprimirTexto(O::orNormal, "2", 1, 2, 180, 50, "ARROZ", 0, false),
            "121200001800050ARROZ");
  // Here the layout is orientation, type letter, wide and narrow widths, height 070, row 0020,
  // column 0070, then the data.
  EXPECT_EQ(d.ComandoImprimirBarras(O::orNormal, "F", 3, 3, 20, 70, "7891234567895", 70,
                                    TMvkETQBarraExibeCodigo::becPadrao),
            "1F33070002000707891234567895");
  EXPECT_EQ(d.ComandosIniciarEtiqueta(), "\x02L\r\n\x02V0\r\n\x02m\r\n\x02Q\r\nH10\r\nD11");
  // The literal is split so the hex escape \x02 does not swallow the hex digit f that follows it.
  // The advance is sent as 220 plus its value: 600 becomes f820.
  EXPECT_EQ(d.ComandosFinalizarEtiqueta(1, 600), "Q0001\r\nE\r\n\x02" "f820");
}

TEST_F(Ppla, TextFieldEncoding) {
  struct Caso {
    O orientacao;
    std::string fonte;
    int multH, multV, vertical, horizontal;
    std::string texto;
    int subFonte;
    std::string esperado;  // the record, or the message
  };
  // The 255-character text is the largest accepted, and one more character fails (cases 5 and 6).
  const std::string t255(255, 'x');
  // Case 3 shows multipliers above 9 written as letters, 10 as A and 24 as O, and only the first
  // character of the font "27". Case 4 shows an empty font written as 0.
  const Caso casos[] = {
      /* 0*/ {O::orNormal, "2", 1, 2, 9999, 0, "A", 0, "121200099990000A"},
      /* 1*/ {O::or270, "9", 1, 1, 1, 1, "A", 12, "291101200010001A"},
      /* 2*/ {O::or180, "2", 1, 1, 1, 1, "A", 12, "321100000010001A"},
      /* 3*/ {O::or90, "27", 10, 24, 1, 1, "A", 0, "42AO00000010001A"},
      /* 4*/ {O::orNormal, "", 0, 0, 0, 0, "", 0, "100000000000000"},
      /* 5*/ {O::orNormal, "2", 1, 1, 0, 0, t255, 0, "121100000000000" + t255},
      /* 6*/ {O::orNormal, "2", 1, 1, 0, 0, t255 + "x", 0, "Tamanho máximo para o texto 255 caracteres"},
      /* 7*/ {O::orNormal, "A", 1, 1, 0, 0, "A", 0, "Fonte deve ser de 0 a 9"},
      /* 8*/ {O::orNormal, "2", 25, 1, 0, 0, "A", 0, "Informe um valor entre 0 e 24"},
      /* 9*/ {O::orNormal, "2", 1, -1, 0, 0, "A", 0, "Informe um valor entre 0 e 24"},
      /*10*/ {O::orNormal, "2", 1, 1, 0, 0, "A", 1000, "Subfonte deve ser de 0 a 999"},
      /*11*/ {O::orNormal, "9", 1, 1, 0, 0, "A", -1, "Subfonte deve ser de 0 a 999"},
      /*12*/ {O::orNormal, "2", 1, 1, 10000, 0, "A", 0, "Vertical deve ser de 0 a 9999"},
      /*13*/ {O::orNormal, "2", 1, 1, 0, -1, "A", 0, "Horizontal deve ser de 0 a 9999"},
      // order of checks: font before multipliers, horizontal multiplier first, row before column
      /*14*/ {O::orNormal, "X", 99, 99, -1, -1, t255 + "x", 9999, "Tamanho máximo para o texto 255 caracteres"},
      /*15*/ {O::orNormal, "X", 99, 99, -1, -1, "A", 9999, "Fonte deve ser de 0 a 9"},
      /*16*/ {O::orNormal, "1", 99, 99, -1, -1, "A", 9999, "Informe um valor entre 0 e 24"},
      /*17*/ {O::orNormal, "1", 1, 1, -1, -1, "A", 9999, "Subfonte deve ser de 0 a 999"},
      /*18*/ {O::orNormal, "1", 1, 1, -1, -1, "A", 0, "Vertical deve ser de 0 a 9999"},
  };
  int i = 0;
  for (const auto& c : casos) {
    std::string r;
    try {
      r = d.ComandoImprimirTexto(c.orientacao, c.fonte, c.multH, c.multV, c.vertical,
                                 c.horizontal, c.texto, c.subFonte, false);
    } catch (const EMvkETQ& e) {
      r = e.what();
    }
    // The case index is printed so that a failure names its row in the table.
    EXPECT_EQ(r, c.esperado) << "case " << i;
    ++i;
  }
}

TEST_F(Ppla, BarFieldEncoding) {
  using E = TMvkETQBarraExibeCodigo;
  struct Caso {
    std::string tipo;
    int larga, fina, altura, vertical, horizontal;
    E exibe;
    std::string esperado;
  };
  // Unlike text, bar data longer than 255 characters is cut to 255 rather than refused, as the
  // check after the loop shows.
  const std::string d300(300, '7');
  // With becNAO the type letter is lowercase; becPadrao and becSIM give uppercase whatever case is
  // passed. An empty type becomes A.
  const Caso casos[] = {
      /* 0*/ {"f", 3, 3, 70, 20, 70, E::becPadrao, "1F3307000200070DATA"},
      /* 1*/ {"F", 3, 3, 70, 20, 70, E::becNAO, "1f3307000200070DATA"},
      /* 2*/ {"g", 2, 2, 999, 0, 9999, E::becSIM, "1G2299900009999DATA"},
      /* 3*/ {"", 1, 1, 0, 0, 0, E::becPadrao, "1A1100000000000DATA"},
      /* 4*/ {"U", 3, 3, 70, 20, 70, E::becPadrao, "Tipo Cod.Barras deve ser de \"A\" a \"T\""},
      /* 5*/ {"5", 3, 3, 70, 20, 70, E::becPadrao, "Tipo Cod.Barras deve ser de \"A\" a \"T\""},
      /* 6*/ {"F", 25, 3, 70, 20, 70, E::becPadrao, "Informe um valor entre 0 e 24"},
      /* 7*/ {"F", 3, -1, 70, 20, 70, E::becPadrao, "Informe um valor entre 0 e 24"},
      /* 8*/ {"F", 3, 3, 1000, 20, 70, E::becPadrao, "Altura Barras deve ser de 0 a 999"},
      /* 9*/ {"F", 3, 3, 70, 10000, 70, E::becPadrao, "Vertical deve ser de 0 a 9999"},
      /*10*/ {"F", 3, 3, 70, 20, 10000, E::becPadrao, "Horizontal deve ser de 0 a 9999"},
      // order: type, wide, narrow, height, row, column
      /*11*/ {"Z", 99, 99, -1, -1, -1, E::becPadrao, "Tipo Cod.Barras deve ser de \"A\" a \"T\""},
      /*12*/ {"F", 3, 99, -1, -1, -1, E::becPadrao, "Informe um valor entre 0 e 24"},
      /*13*/ {"F", 3, 3, -1, -1, -1, E::becPadrao, "Altura Barras deve ser de 0 a 999"},
      /*14*/ {"F", 3, 3, 1, -1, -1, E::becPadrao, "Vertical deve ser de 0 a 9999"},
  };
  int i = 0;
  for (const auto& c : casos) {
    std::string r;
    try {
      r = d.ComandoImprimirBarras(O::orNormal, c.tipo, c.larga, c.fina, c.vertical, c.horizontal,
                                  "DATA", c.altura, c.exibe);
    } catch (const EMvkETQ& e) {
      r = e.what();
    }
    EXPECT_EQ(r, c.esperado) << "case " << i;
    ++i;
  }
  EXPECT_EQ(d.ComandoImprimirBarras(O::orNormal, "E", 2, 2, 0, 0, d300, 50, E::becPadrao),
            "1E2205000000000" + d300.substr(0, 255));
}

TEST_F(Ppla, TypeLetters) {
  using B = TMvkTipoCodBarra;
  const std::pair<B, const char*> letras[] = {
      {B::barEAN13, "F"}, {B::barEAN8, "G"},     {B::barSTANDARD, ""}, {B::barINTERLEAVED, "D"},
      {B::barCODE128, "E"}, {B::barCODE39, "A"}, {B::barCODE93, "O"},  {B::barUPCA, "B"},
      {B::barCODABAR, "I"}, {B::barMSI, "K"},    {B::barCODE11, ""}};
  // An empty letter marks a type that PPLA has no letter for.
  for (const auto& [tipo, letra] : letras) EXPECT_EQ(d.ConverterTipoBarras(tipo), letra);
}

TEST_F(Ppla, EndBlockAdvanceAndCopies) {
  // A copy count of 0 is sent as Q0001, and an advance of 779 reaches the top value f999.
  EXPECT_EQ(d.ComandosFinalizarEtiqueta(1, 0), "Q0001\r\nE\r\n\x02" "f220");
  EXPECT_EQ(d.ComandosFinalizarEtiqueta(0, 779), "Q0001\r\nE\r\n\x02" "f999");
  EXPECT_EQ(d.ComandosFinalizarEtiqueta(9999, 1), "Q9999\r\nE\r\n\x02" "f221");
  EXPECT_EQ(Erro([&] { d.ComandosFinalizarEtiqueta(1, 780); }),
            "Avanço de Etiquetas deve ser de 0 a 779");
  EXPECT_EQ(Erro([&] { d.ComandosFinalizarEtiqueta(1, -1); }),
            "Avanço de Etiquetas deve ser de 0 a 779");
  // PPLA allows up to 9999 copies, while the base driver stops at 999.
  EXPECT_EQ(Erro([&] { d.ComandosFinalizarEtiqueta(10000, 0); }), "NumCopias deve ser de 1 a 9999");
  // Setting Avanco leaves the end block unchanged; only the argument sets the advance.
  d.Avanco = 300;  // never used by PPLA
  EXPECT_EQ(d.ComandosFinalizarEtiqueta(1, 0), "Q0001\r\nE\r\n\x02" "f220");
}

TEST_F(Ppla, StartBlockSettings) {
  d.LimparMemoria = false;
  d.Temperatura = 0;
  d.Guilhotina = true;
  d.Velocidade = 3;
  d.PaginaDeCodigo = TMvkETQPaginaCodigo::pce437;
  // Turning off LimparMemoria drops the \x02Q line, and a temperature of 0 drops the H line.
  // Guilhotina switches V0 to V1, speed 3 is sent as PC, and code page 437 adds \x02KI<0.
  EXPECT_EQ(d.ComandosIniciarEtiqueta(), "\x02L\r\n\x02V1\r\n\x02m\r\nD11\r\nPC\r\n\x02KI<0");
  d.PaginaDeCodigo = TMvkETQPaginaCodigo::pce1250;
  d.Velocidade = 0;
  d.Temperatura = 20;
  d.Unidade = TMvkETQUnidade::etqPolegadas;
  // With inches as the unit, \x02m becomes \x02n. Speed 0 sends no P line, and temperature 20 is
  // the largest accepted.
  EXPECT_EQ(d.ComandosIniciarEtiqueta(), "\x02L\r\n\x02V1\r\n\x02n\r\nH20\r\nD11\r\n\x02KI<2");
  d.Temperatura = 21;
  EXPECT_EQ(Erro([&] { d.ComandosIniciarEtiqueta(); }), "Temperatura deve ser de 0 a 20");
  d.Temperatura = 10;
  d.Velocidade = 5;
  // The expected message ends in a space, so it must match exactly.
  EXPECT_EQ(Erro([&] { d.ComandosIniciarEtiqueta(); }), "Velocidade deve ser de 1 a 4 ");
}

TEST_F(Ppla, UnitsScaleCoordinates) {
  d.Unidade = TMvkETQUnidade::etqMilimetros;
  // In millimetres, each coordinate is multiplied by 10: 18 becomes 0180 and 5 becomes 0050.
  EXPECT_EQ(d.ComandoImprimirTexto(O::orNormal, "2", 1, 1, 18, 5, "A", 0, false),
            "121100001800050A");
  d.Unidade = TMvkETQUnidade::etqPolegadas;
  // In inches, 1 inch is written as 0100, matching the inch mode that \x02n selects.
  EXPECT_EQ(d.ComandoImprimirTexto(O::orNormal, "2", 1, 1, 1, 0, "A", 0, false),
            "121100001000000A");
  d.Unidade = TMvkETQUnidade::etqDots;  // 80 dots at 203 dpi = 10 mm
  EXPECT_EQ(d.ComandoImprimirTexto(O::orNormal, "2", 1, 1, 80, 0, "A", 0, false),
            "121100001000000A");
}

TEST_F(Ppla, ReverseAttributeOnlyOnChange) {
  // The driver remembers the reverse state between calls. A5 is sent only when it turns on,
  // nothing while it stays on, and A1 when it turns off.
  EXPECT_EQ(d.ComandoImprimirTexto(O::orNormal, "2", 1, 1, 0, 0, "A", 0, true),
            "A5\r\n121100000000000A");
  EXPECT_EQ(d.ComandoImprimirTexto(O::orNormal, "2", 1, 1, 0, 0, "B", 0, true),
            "121100000000000B");
  EXPECT_EQ(d.ComandoImprimirTexto(O::orNormal, "2", 1, 1, 0, 0, "C", 0, false),
            "A1\r\n121100000000000C");
}

TEST_F(Ppla, LineBreaksBecomeCR) {
  // Each CRLF, lone CR and lone LF becomes a single CR, while the second input comes back
  // unchanged.
  EXPECT_EQ(d.TratarComandoAntesDeEnviar("A\r\nB\rC\nD"), "A\rB\rC\rD");
  EXPECT_EQ(d.TratarComandoAntesDeEnviar("\r\n \r\n"), "\r\n \r\n");
}
