// The renderer against what a printer does with a stream: bar codes a scanner reads back,
// element boxes where the row, column, rotation, origin, unit and multipliers put them, error
// boxes for data a symbology refuses, and problems (never a crash) for malformed streams.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "Apoio.h"
#include "render/Avisos.h"
#include "render/Barras.h"
#include "render/Renderizador.h"

using namespace render;
using BarcodeFormat = apoio::Simbologia;

namespace {

const std::string kArroz =
    "\x02L\r\x02V0\r\x02m\r\x02Q\rH10\rD11\r121200001800050ARROZ\r"
    "1F33070002000707891234567895\rQ0001\rE\r\x02" "f820\r\x02Q\r";

// One form holding `linhas` (CR-separated records), as the engine frames it.
std::string Formulario(const std::string& linhas, const std::string& unidade = "\x02m") {
  return "\x02L\r\x02V0\r" + unidade + "\rH10\rD11\r" + linhas + "\rQ0001\rE\r";
}

OpcoesRender Opcoes(int dpi = 203, Origem origem = Origem::Baixo,
                    Geometria g = GeometriaDaFolha(Folha::Simples100x40)) {
  OpcoesRender o;
  o.dpi = dpi;
  o.origem = origem;
  o.geometria = g;
  return o;
}

bool TemVermelho(const QImage& img, const Caixa& c) {
  for (int y = std::max(0, c.y); y < std::min(img.height(), c.Baixo()); ++y)
    for (int x = std::max(0, c.x); x < std::min(img.width(), c.Direita()); ++x) {
      const QRgb p = img.pixel(x, y);
      if (qRed(p) > 180 && qGreen(p) < 80 && qBlue(p) < 80) return true;
    }
  return false;
}

bool TemTinta(const QImage& img, const Caixa& c) {
  for (int y = std::max(0, c.y); y < std::min(img.height(), c.Baixo()); ++y)
    for (int x = std::max(0, c.x); x < std::min(img.width(), c.Direita()); ++x)
      if (qGray(img.pixel(x, y)) < 100) return true;
  return false;
}

TEST(Renderizador, ExemploDoMotorMostraArrozEUmEan13Legivel) {
  const auto r = Renderizar(kArroz, Opcoes(203, Origem::Baixo,
                                           GeometriaDaFolha(Folha::Duas52x25)));
  EXPECT_TRUE(r.problemas.empty());
  ASSERT_EQ(r.formularios.size(), 1u);
  const auto& f = r.formularios[0];
  EXPECT_EQ(f.quantidade, 1);
  EXPECT_EQ(f.imagem.size(), QSize(855, 200));  // 107 × 25 mm: both columns of the row
  ASSERT_EQ(f.elementos.size(), 2u);

  // ARROZ: font 2 (18 × 10, gap 2) ×1 ×2, bottom 180 tenths (144 dots) above the bottom edge.
  const auto& texto = f.elementos[0];
  EXPECT_EQ(texto.tipo, TipoElemento::Texto);
  EXPECT_EQ(texto.caixa, (Caixa{40, 200 - 144 - 36, 58, 36}));
  EXPECT_TRUE(TemTinta(f.imagem, texto.caixa));
  EXPECT_EQ(texto.etiqueta, 0);
  EXPECT_TRUE(texto.dentro);

  const auto& barras = f.elementos[1];
  EXPECT_EQ(barras.tipo, TipoElemento::Barras);
  EXPECT_EQ(barras.linha, 8);
  EXPECT_TRUE(barras.dentro);
  EXPECT_TRUE(apoio::LeCodigo(f.imagem, BarcodeFormat::EAN13, "7891234567895"));
}

TEST(Renderizador, CadaSimbologiaELidaDeVoltaComAsLargurasDoRegistro) {
  struct Caso {
    const char* registro;  // rotation, type, wide, narrow, height; row and column 300
    BarcodeFormat formato;
    const char* lido;
  };
  const Caso casos[] = {
      /* 0*/ {"1F33080", BarcodeFormat::EAN13, "7891234567895"},
      /* 1*/ {"1G33080", BarcodeFormat::EAN8, "12345670"},
      /* 2*/ {"1B22080", BarcodeFormat::UPCA, "012345678905"},
      /* 3*/ {"1E22080", BarcodeFormat::Code128, "Morvek-128"},
      /* 4*/ {"1A52080", BarcodeFormat::Code39, "MORVEK39"},
      /* 5*/ {"1D62080", BarcodeFormat::ITF, "12345678"},
      /* 6*/ {"1O22080", BarcodeFormat::Code93, "MORVEK93"},
      /* 7*/ {"1I62080", BarcodeFormat::Codabar, "123456"},  // start and stop read, not returned
      /* 8*/ {"2e22080", BarcodeFormat::Code128, "rotated"},
      /* 9*/ {"4F33080", BarcodeFormat::EAN13, "7891234567895"},
      /*10*/ {"1J62080", BarcodeFormat::ITF, "12345670"},         // check digit added
      /*11*/ {"1L62080", BarcodeFormat::ITF, "12345678901231"},   // ITF-14, check digit added
      /*12*/ {"1C33080", BarcodeFormat::UPCE, "01234565"},
      /*13*/ {"1E22080", BarcodeFormat::Code128, "ABC"},          // subset B chosen, its B not printed
  };
  const char* dados[] = {"789123456789", "1234567", "01234567890", "Morvek-128", "MORVEK39",
                         "12345678",     "MORVEK93", "A123456B",    "rotated",    "7891234567895",
                         "1234567",      "1234567890123", "123456", "BABC"};
  for (std::size_t i = 0; i < std::size(casos); ++i) {
    SCOPED_TRACE(i);
    const std::string linha = std::string(casos[i].registro) + "03000300" + dados[i];
    const auto r = Renderizar(Formulario(linha),
                              Opcoes(203, Origem::Baixo, GeometriaUnica(100, 80)));
    EXPECT_TRUE(r.problemas.empty()) << r.problemas[0].mensagem;
    ASSERT_EQ(r.formularios.size(), 1u);
    ASSERT_EQ(r.formularios[0].elementos.size(), 1u);
    EXPECT_EQ(r.formularios[0].elementos[0].tipo, TipoElemento::Barras);
    EXPECT_TRUE(apoio::LeCodigo(r.formularios[0].imagem, casos[i].formato, casos[i].lido));
  }
}

TEST(Barras, DadosRecusadosDizemPorQueEmPortugues) {
  struct Caso {
    char tipo;
    const char* dados;
    const char* motivo;
  };
  const Caso casos[] = {
      {'D', "12AB", "Interleaved 2 of 5: há caracteres que este código não aceita"},
      {'F', "789123456789X", "EAN-13: precisa de 12 ou 13 dígitos"},
      {'F', "7891234567890", "EAN-13: dígito verificador errado"},
  };
  for (const Caso& c : casos) {
    const auto s = CodificarBarras(c.tipo, 7, 3, c.dados);
    EXPECT_EQ(s.erro, c.motivo) << c.tipo << " " << c.dados;
  }
}

TEST(Barras, SimbologiasDeDuasLargurasUsamSoALargaEAFina) {
  // Code 39, Interleaved 2 of 5, Codabar and MSI: every bar and space is narrow or wide.
  struct Caso {
    char tipo;
    const char* dados;
  };
  for (const Caso c : {Caso{'A', "AB12"}, Caso{'D', "1234"}, Caso{'I', "A12B"},
                       Caso{'K', "1234"}}) {
    SCOPED_TRACE(c.tipo);
    const auto s = CodificarBarras(c.tipo, 7, 3, c.dados);
    ASSERT_TRUE(s.erro.empty()) << s.erro;
    int largas = 0;
    for (int p : s.pontos) {
      EXPECT_TRUE(p == 3 || p == 7) << p;
      largas += p == 7;
    }
    EXPECT_GT(largas, 0);
  }
  // MSI starts with a wide bar and a narrow space.
  const auto msi = CodificarBarras('k', 7, 3, "1234");
  ASSERT_GE(msi.pontos.size(), 2u);
  EXPECT_EQ(msi.pontos[0], 7);
  EXPECT_EQ(msi.pontos[1], 3);
  // EAN-13 is 95 modules of the narrow width, whatever the wide one says.
  EXPECT_EQ(CodificarBarras('F', 9, 2, "7891234567895").largura, 190);
}

TEST(Barras, Code128CodigosQueNaoSaoDados) {
  struct {
    const char* dados;
    const char* legivel;  // empty when refused
    const char* erro;
  } casos[] = {
      /*0*/ {"ATEST&B123", "TEST123", ""},     // FNC2 is a symbol character, not text
      /*1*/ {"C12&E34", "1234", ""},           // CODE B in C: 3 and 4 as characters
      /*2*/ {"Bab&Hc", "ab&Hc", ""},           // only &A to &G are codes
      /*3*/ {"C&A12", "", "&A não existe no subconjunto C"},
      /*4*/ {"B\x01", "", "caracteres que este código não aceita"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.dados);
    const auto s = CodificarBarras('E', 2, 2, c.dados);
    EXPECT_EQ(s.legivel, c.legivel);
    EXPECT_NE(s.erro.find(c.erro), std::string::npos) << s.erro;
    // Every symbol character is 11 modules, the stop 13.
    if (s.erro.empty()) {
      EXPECT_EQ(s.largura % 22, 4);
    }
  }
}

TEST(Barras, CamposAntesDosDadosDosSimbolos2d) {
  struct {
    char tipo, tipoW;
    const char* dados;
    const char* erro;  // empty when drawn
  } casos[] = {
      /*0*/ {'W', 'c', "2000000000DATAMAX", ""},
      /*1*/ {'W', 'c', "DATAMAX", "faltam os campos de correção"},
      /*2*/ {'W', 'c', "2000023023X", "23 linhas não é um tamanho"},
      /*3*/ {'W', 'C', "00092000000000DATAMAX", "7 bytes de dados, e a contagem diz 9"},
      /*4*/ {'W', 'C', "DATAMAX", "falta a contagem de bytes"},
      /*5*/ {'z', 0, "F1000000PDF417", ""},
      /*6*/ {'z', 0, "X1000000PDF417", "falta o campo T ou F"},
      /*7*/ {'z', 0, "F9000000PDF417", "nível de segurança 9"},
      /*8*/ {'Z', 0, "0003T3000000PDF417", ""},
      /*9*/ {'U', 0, "327895555\x1d" "840\x1d" "666\x1dTHIS PACKAGE", ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.dados);
    const auto s = CodificarBarras(c.tipo, 0, 2, c.dados, c.tipoW);
    if (*c.erro == 0) {
      EXPECT_EQ(s.erro, "");
      EXPECT_GT(s.linhas, 0);
    } else {
      EXPECT_NE(s.erro.find(c.erro), std::string::npos) << s.erro;
    }
  }
  // Only the data is encoded: the fields before it change the symbol, not its text.
  // "DATAMAX" alone fits 14 × 14; with its fields as text it would take 18 × 18.
  EXPECT_EQ(CodificarBarras('W', 0, 2, "2000000000DATAMAX", 'c').linhas, 14);
  EXPECT_NE(CodificarBarras('z', 0, 2, "F1000002AB").colunas,
            CodificarBarras('z', 0, 2, "F1000003AB").colunas);  // the columns field
}

TEST(Renderizador, CaixasDosElementos) {
  // Label 100 × 40 mm: 799 × 320 dots at 203 dpi, 1181 × 472 at 300, 2362 × 945 at 600.
  // Row 100 and column 50 tenths are 80 and 40 dots at 203 dpi; text "AB" in font 2 is
  // 2 cells of 10 with one gap of 2 (22) by 18.
  struct Caso {
    const char* nome;
    std::string linha;  // record(s) of the form
    int dpi;
    Origem origem;
    Caixa esperada;
    const char* unidade = "\x02m";
    bool pontos = false;  // the Elgin's fields in dots
    UnidadePpla inicial = UnidadePpla::Polegadas;  // the printer's unit before STX m or n
  };
  const Caso casos[] = {
      {"baixo: o registro sobe da linha", "121100001000050AB", 203, Origem::Baixo,
       {40, 320 - 80 - 18, 22, 18}},
      {"cima: o registro desce da linha", "121100001000050AB", 203, Origem::Cima,
       {40, 80, 22, 18}},
      {"multiplicadores 2 e 3", "122300001000050AB", 203, Origem::Baixo,
       {40, 240 - 54, 44, 54}},
      {"multiplicadores em letra: A = 10, B = 11", "10AB00001000050A", 203, Origem::Baixo,
       {40, 240 - 77, 50, 77}},
      // Turned clockwise about the anchor as the label is read: "2" runs down from it, "4" up.
      {"rotação 2 (90°) gira em torno da âncora", "221100001000050AB", 203, Origem::Baixo,
       {40, 240, 18, 22}},
      {"rotação 3 (180°)", "321100001000050AB", 203, Origem::Baixo, {40 - 22, 240, 22, 18}},
      {"rotação 4 (270°)", "421100001000050AB", 203, Origem::Baixo, {40 - 18, 240 - 22, 18, 22}},
      {"rotação 2 com origem em cima", "221100001000050AB", 203, Origem::Cima,
       {40 - 18, 80, 18, 22}},
      {"polegadas: linha 1,00 pol, coluna 0,50 pol", "121100001000050AB", 203, Origem::Baixo,
       {102, 320 - 203 - 18, 22, 18}, "\x02n"},
      {"sem STX m nem STX n: polegadas", "121100001000050AB", 203, Origem::Baixo,
       {102, 320 - 203 - 18, 22, 18}, ""},
      {"sem STX m nem STX n numa impressora em milímetros", "121100001000050AB", 203,
       Origem::Baixo, {40, 320 - 80 - 18, 22, 18}, "", false, UnidadePpla::Metrica},
      {"D22: o dobro da largura e da altura", "121100001000050AB\rD22\r121100001000050AB", 203,
       Origem::Baixo, {40, 240 - 36, 44, 36}},
      {"linha (X l) de 20 × 0,5 mm", "1X1100001000050l02000005", 203, Origem::Baixo,
       {40, 240 - 4, 160, 4}},
      // Proportional: "A" and "B" are two thirds of the em each.
      {"fonte 9 com subfonte de 12 pontos", "191101201000050AB", 203, Origem::Baixo,
       {40, 240 - 34, 46, 34}},
      {"300 dpi", "121100001000050AB", 300, Origem::Baixo, {59, 472 - 118 - 27, 33, 27}},
      {"600 dpi", "121100001000050AB", 600, Origem::Baixo, {118, 945 - 236 - 54, 66, 54}},
      {"EAN-13 sem dígitos: 95 módulos de 2", "1f22100010000507891234567895", 203,
       Origem::Baixo, {40, 240 - 80, 190, 80}},
      {"EAN-13 com dígitos: primeiro dígito à esquerda, linha de dígitos embaixo",
       "1F22100010000507891234567895", 203, Origem::Baixo, {40 - 14, 240 - 100, 204, 100}},
      {"EAN-13 com dígitos, origem em cima", "1F22100010000507891234567895", 203,
       Origem::Cima, {40 - 14, 80, 204, 100}},
      {"Code 39 *AB*: 3 largas de 5 e 6 finas de 2 por caractere, fina entre eles",
       "1a5210001000050AB", 203, Origem::Baixo, {40, 160, 4 * 27 + 3 * 2, 80}},
      {"campos em pontos apesar do STX m: linha 100, coluna 50", "121100001000050AB", 203,
       Origem::Cima, {50, 100, 22, 18}, "\x02m", true},
      {"campos em pontos a 300 dpi", "121100001000050AB", 300, Origem::Cima, {50, 100, 33, 27},
       "\x02m", true},
      {"altura das barras em pontos", "1f22100010000507891234567895", 203, Origem::Cima,
       {50, 100, 190, 100}, "\x02m", true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    auto o = Opcoes(c.dpi, c.origem);
    o.campoEmPontos = c.pontos;
    o.unidadeInicial = c.inicial;
    const auto r = Renderizar(Formulario(c.linha, c.unidade), o);
    EXPECT_TRUE(r.problemas.empty()) << r.problemas[0].mensagem;
    ASSERT_EQ(r.formularios.size(), 1u);
    ASSERT_FALSE(r.formularios[0].elementos.empty());
    const auto& e = r.formularios[0].elementos.back();
    EXPECT_EQ(e.caixa, c.esperada) << e.caixa.x << "," << e.caixa.y << " " << e.caixa.largura
                                   << "x" << e.caixa.altura;
    EXPECT_TRUE(TemTinta(r.formularios[0].imagem, e.caixa));
  }
}

TEST(Renderizador, DizQuandoUmElementoSaiDaEtiquetaOuEntraNaVizinha) {
  // 3 × 33 × 22 mm with 2 mm gaps: labels at 0, 280 and 560 dots, 264 wide, 176 high.
  const auto r = Renderizar(
      Formulario("111100001300020Cabe\r"
                 "111100001300370AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA\r"
                 "111100001300340No espaco\r"
                 "111100002100720Acima\r"
                 "1F3307000200720789123456789"),
      Opcoes(203, Origem::Baixo, GeometriaDaFolha(Folha::Tres33x22)));
  ASSERT_EQ(r.formularios.size(), 1u);
  const auto& e = r.formularios[0].elementos;
  ASSERT_EQ(e.size(), 5u);
  EXPECT_EQ(r.formularios[0].imagem.width(), 823);  // 103 mm
  EXPECT_EQ(e[0].etiqueta, 0);
  EXPECT_TRUE(e[0].dentro);
  EXPECT_EQ(e[1].etiqueta, 1);   // starts on label 2 and runs into label 3
  EXPECT_FALSE(e[1].dentro);
  EXPECT_GT(e[1].caixa.Direita(), CaixaDaEtiqueta(GeometriaDaFolha(Folha::Tres33x22), 2,
                                                  203).x);
  EXPECT_EQ(e[2].etiqueta, -1);  // column 34 mm: in the gap between labels 1 and 2
  EXPECT_EQ(e[3].etiqueta, 2);   // row 21 mm: the text's top is above the 22 mm label
  EXPECT_FALSE(e[3].dentro);
  EXPECT_LT(e[3].caixa.y, 0);
  EXPECT_EQ(e[4].etiqueta, 2);   // EAN-13 with module 3 is wider than what is left of label 3
  EXPECT_FALSE(e[4].dentro);
}

TEST(Renderizador, CodigoRecusadoViraCaixaDeErroEProblema) {
  struct Caso {
    const char* registro;
    const char* problema;  // part of the problem's message
  };
  const Caso casos[] = {
      /* 0*/ {"1F33070002000707891234567890", "EAN-13"},  // wrong check digit
      /* 1*/ {"1F33070002000707891234", "12 ou 13"},
      /* 2*/ {"1F3307000200070", "12 ou 13"},              // empty data
      /* 3*/ {"1F33070002000707891A34567895", "12 ou 13"},
      /* 4*/ {"1G3307000200070123456", "7 ou 8"},
      /* 5*/ {"1B330700020007012345", "11 ou 12"},
      /* 6*/ {"1I6207000200070123456", "Codabar"},          // no start and stop characters
      /* 7*/ {"1A2207000200070ABC", "larga"},               // wide not wider than narrow
      /* 8*/ {"1K3107000200070ABC", "Plessey"},            // digits only
      /* 9*/ {"1C330700020007012345", "6, 7 ou 8"},         // UPC-E
      /*10*/ {"1W1Z3307000200070ABC", "W1Z"},               // a symbol not drawn
      /*11*/ {"1D6207000200070ABC", "Interleaved"},
  };
  for (std::size_t i = 0; i < std::size(casos); ++i) {
    SCOPED_TRACE(i);
    const auto r = Renderizar(Formulario(std::string("111100003000050ok\r") + casos[i].registro),
                              Opcoes());
    ASSERT_EQ(r.formularios.size(), 1u);
    ASSERT_EQ(r.formularios[0].elementos.size(), 2u);
    const auto& e = r.formularios[0].elementos[1];
    EXPECT_EQ(e.tipo, TipoElemento::Erro);
    EXPECT_GT(e.caixa.largura, 0);
    EXPECT_GT(e.caixa.altura, 0);
    EXPECT_TRUE(TemVermelho(r.formularios[0].imagem, e.caixa));
    ASSERT_EQ(r.problemas.size(), 1u);
    EXPECT_EQ(r.problemas[0].linha, 7);
    EXPECT_NE(r.problemas[0].mensagem.find(casos[i].problema), std::string::npos)
        << r.problemas[0].mensagem;
    // The rest of the label still prints.
    EXPECT_EQ(r.formularios[0].elementos[0].tipo, TipoElemento::Texto);
  }
}

TEST(Renderizador, VariosFormulariosComSuasQuantidades) {
  const std::string fluxo = kArroz + "\x02L\r\x02m\rD11\r111100001000050FEIJAO\rQ0003\rE\r" +
                            "\x02L\r\x02n\rD11\r111100000500050SEM Q\rE\r";
  const auto r = Renderizar(fluxo, Opcoes());
  EXPECT_TRUE(r.problemas.empty());
  ASSERT_EQ(r.formularios.size(), 3u);
  EXPECT_EQ(r.formularios[0].quantidade, 1);
  EXPECT_EQ(r.formularios[1].quantidade, 3);
  EXPECT_EQ(r.formularios[2].quantidade, 1);
  ASSERT_EQ(r.formularios[1].elementos.size(), 1u);
  EXPECT_EQ(r.formularios[1].elementos[0].registro, "111100001000050FEIJAO");
  // The unit carries from STX n of the third form: 0.50 inch is 102 dots.
  EXPECT_EQ(r.formularios[2].elementos[0].caixa.x, 102);
}

TEST(Renderizador, CadaFormularioSaiAntesDeLerOSeguinte) {
  // Events in the order the caller sees them: a form is handed over (and may be written and
  // dropped) before any later line is read; pictures and measures agree.
  const std::string fluxo = Formulario("121100001000050A") + "LIXO\r" +
                            Formulario("121100002000050B") + "\x02L\r";
  for (const bool pintar : {true, false}) {
    SCOPED_TRACE(pintar);
    std::vector<std::string> eventos;
    const auto formulario = [&](FormularioDesenhado& f) {
      EXPECT_EQ(f.imagem.isNull(), !pintar);
      eventos.push_back("formulario " + f.elementos.at(0).registro.substr(15));
    };
    const auto problema = [&](const Problema& p) {
      eventos.push_back("problema " + std::to_string(p.linha));
    };
    if (pintar) RenderizarCada(fluxo, Opcoes(), formulario, problema);
    else MedirCada(fluxo, Opcoes(), formulario, problema);
    EXPECT_EQ(eventos, (std::vector<std::string>{"formulario A", "problema 9", "formulario B",
                                                 "problema 18"}));
  }
}

TEST(Renderizador, MedirDaAsMesmasCaixasQueDesenhar) {
  const std::string fluxo = kArroz + Formulario("1F33070002000707891234") +
                            Formulario("421200001800500GIRADO");
  std::vector<ElementoDesenhado> medidos;
  MedirCada(fluxo, Opcoes(), [&](FormularioDesenhado& f) {
    medidos.insert(medidos.end(), f.elementos.begin(), f.elementos.end());
  }, [](const Problema&) {});
  std::vector<ElementoDesenhado> desenhados;
  for (const auto& f : Renderizar(fluxo, Opcoes()).formularios)
    desenhados.insert(desenhados.end(), f.elementos.begin(), f.elementos.end());
  ASSERT_EQ(medidos.size(), desenhados.size());
  ASSERT_EQ(medidos.size(), 4u);
  for (std::size_t i = 0; i < medidos.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(medidos[i].tipo, desenhados[i].tipo);
    EXPECT_EQ(medidos[i].caixa, desenhados[i].caixa);
    EXPECT_EQ(medidos[i].dentro, desenhados[i].dentro);
  }
  EXPECT_EQ(medidos[2].tipo, TipoElemento::Erro);  // the short EAN-13
}

TEST(Renderizador, FluxoMalFormadoDaProblemaSemQuebrar) {
  struct Caso {
    std::string fluxo;
    int formularios;
    const char* problema;  // part of the first problem; "" for none
  };
  const Caso casos[] = {
      /* 0*/ {"", 0, ""},
      /* 1*/ {"ARROZ\r", 0, "fora de um formato"},
      /* 2*/ {"\x02L\r121100001000050ARROZ\r", 0, "não termina com E"},
      /* 3*/ {Formulario("1211"), 1, "menos de 15"},
      /* 4*/ {Formulario("12110000ABC00050ARROZ"), 1, "não numérica"},
      /* 5*/ {Formulario("12#100001000050ARROZ"), 1, "multiplicador inválido"},
      /* 6*/ {Formulario("1#1100001000050ARROZ"), 1, "que a impressora não tem"},
      /* 7*/ {Formulario("1F##070001000507891234567895"), 1, "largura de barra"},
      /* 8*/ {Formulario("1F33X70001000507891234567895"), 1, "altura de barras"},
      /* 9*/ {"\x02L\r121100001000050A\r\x02L\r121100001000050B\rE\r", 1, "descartado"},
      /*10*/ {Formulario("ZZZ"), 1, "desconhecida"},
      /*11*/ {Formulario("1200000010000500"), 1, "multiplicador 0"},
      /*12*/ {std::string("\x02L\r\xff\xfe\x00\x01\r", 8) + "E\r", 1, "desconhecida"},
      /*13*/ {Formulario("121100009999999900000"), 1, ""},  // far off the label: drawn nowhere
      /*14*/ {"\x02L\rQ00\rE\r", 1, "desconhecida"},
      /*15*/ {Formulario("1911ZZZ01000050SUB0"), 1, "subfonte ZZZ"},
      /*16*/ {Formulario("Q99999999999"), 1, "desconhecida"},  // no overflow on the way
      /*17*/ {Formulario("H12345678901234567890"), 1, "desconhecida"},
      /*18*/ {std::string("\x02IABX\rBM\x10\x00", 10), 0, "BMP"},   // data cut short
      /*19*/ {std::string("\x02IAPX\r\x0a\x05\x01\x01", 10), 0, "PCX"},
      /*20*/ {"\x02IAFLOGO\r8000FF\rFFFF\r" + Formulario("1Y1100000100010LOGO"), 1, "formato F"},
      /*21*/ {"\x02IZLOGO\r", 0, "sem formato de imagem"},
      /*22*/ {"\x02G\r", 0, "STX G sem formato"},
      /*23*/ {"\x02L\r121100001000050A\rX\r", 0, "termina com X"},
      /*24*/ {"\x01Z\r", 0, "imediato desconhecido"},
      /*25*/ {Formulario("1X1100000100010b1001000100"), 1, "registro X"},
      /*26*/ {Formulario("1W1D44000001000"), 1, "menos de 17"},
      // Scalable fonts need both size fields before the text.
      /*27*/ {Formulario("1911S0000100010P007"), 1, "sem altura e largura"},
      /*28*/ {Formulario("1911S0000100010P007X007AB"), 1, "sem altura e largura"},
      /*29*/ {Formulario("1911u0000100010P010P0104G"), 1, "hexadecimais"},
      // A refused download is skipped to the next command, even with no line end before it.
      /*30*/ {std::string("\x02IZZx\r\x00", 7) + Formulario("121100001000050A"), 1, "sem formato"},
      /*31*/ {"\x02IAFX\r8001\r" + Formulario("121100001000050A"), 1, "formato F"},
      /*32*/ {"\x02T\r", 0, "etiqueta de teste"},
  };
  for (std::size_t i = 0; i < std::size(casos); ++i) {
    SCOPED_TRACE(i);
    const auto r = Renderizar(casos[i].fluxo, Opcoes());
    EXPECT_EQ(static_cast<int>(r.formularios.size()), casos[i].formularios);
    if (*casos[i].problema == '\0') {
      EXPECT_TRUE(r.problemas.empty()) << r.problemas[0].mensagem;
    } else {
      ASSERT_FALSE(r.problemas.empty());
      EXPECT_NE(r.problemas[0].mensagem.find(casos[i].problema), std::string::npos)
          << r.problemas[0].mensagem;
      EXPECT_EQ(r.problemas[0].mensagem.find('\x02'), std::string::npos);
    }
  }
}

TEST(Renderizador, BytesAoAcasoNuncaDerrubam) {
  // Streams spliced from pieces of real lines and random bytes.
  const std::string pecas[] = {"\x02L", "\x02m", "\x02n", "E", "Q0002", "A5", "A1",
                               "121200001800050ARROZ", "1F33070002000707891234567895",
                               "4O99999999999999", "3E11000", "29ZZ999", "\x02IAB", "\x02IAPL",
                               "\x02IAABH\r424D", "1Y1100000100010L", "1X1100000100010b100100010010",
                               "1W1D4400000100010HA,X", "\x02G", "X", "D22", "\x02LD11"};
  std::mt19937 gerador(20240611);
  for (int rodada = 0; rodada < 200; ++rodada) {
    std::string fluxo;
    const int linhas = static_cast<int>(gerador() % 12);
    for (int i = 0; i < linhas; ++i) {
      if (gerador() % 4 == 0) {
        for (int n = static_cast<int>(gerador() % 20); n > 0; --n)
          fluxo += static_cast<char>(gerador() % 256);
      } else {
        fluxo += pecas[gerador() % std::size(pecas)];
      }
      fluxo += '\r';
    }
    SCOPED_TRACE(rodada);
    EXPECT_NO_THROW(Renderizar(fluxo, Opcoes()));
  }
}

TEST(Renderizador, LarguraDeTextoImensoNaoDaVolta) {
  // 40,000 characters of font 9 at 999 points, ×35 wide: more dots than an int holds.
  const std::string fluxo = "\x02L\r19ZZ99900100010" + std::string(40000, 'A') + "\rE\r";
  for (const bool pintar : {false, true}) {
    SCOPED_TRACE(pintar);
    std::vector<ElementoDesenhado> elementos;
    const auto guardar = [&](FormularioDesenhado& f) { elementos = f.elementos; };
    if (pintar) RenderizarCada(fluxo, Opcoes(), guardar, [](const Problema&) {});
    else MedirCada(fluxo, Opcoes(), guardar, [](const Problema&) {});
    ASSERT_EQ(elementos.size(), 1u);
    EXPECT_GT(elementos[0].caixa.largura, 1000000);
    EXPECT_GT(elementos[0].caixa.altura, 0);
    EXPECT_FALSE(elementos[0].dentro);
  }
  OpcoesTrabalho t;
  t.render = Opcoes();
  const auto avisos = AvisosDoFluxo(fluxo, t);
  ASSERT_EQ(avisos.size(), 1u);
  EXPECT_NE(avisos[0].mensagem.find("sai da etiqueta em "), std::string::npos);
  EXPECT_EQ(avisos[0].mensagem.find("-"), std::string::npos) << avisos[0].mensagem.substr(40000);
}

TEST(Renderizador, GlifosDeProporcoesExtremasSaoDesenhados) {
  // The scalable font 9 at a height and a width (dots) far apart, or multiplied far apart: the
  // font engine's rasteriser once crashed on a glyph 1,694 dots wide and 1 high.
  struct Caso {
    const char* multiplicadores;
    const char* altura;
    const char* largura;
  } casos[] = {{"11", "0001", "1694"}, {"11", "9999", "0001"}, {"11", "0001", "9999"},
               {"z1", "0001", "1000"}, {"1z", "1000", "0001"}, {"11", "0000", "0000"}};
  for (const auto& c : casos) {
    const std::string registro =
        std::string("19") + c.multiplicadores + "S0000100010" + c.altura + c.largura + "WAg";
    SCOPED_TRACE(registro);
    std::vector<ElementoDesenhado> elementos;
    RenderizarCada("\x02L\r" + registro + "\rE\r", Opcoes(),
                   [&](FormularioDesenhado& f) { elementos = f.elementos; }, [](const Problema&) {});
    EXPECT_EQ(elementos.size(), 1u);
  }
}

TEST(Renderizador, RecusaResolucaoEEtiquetaInvalidas) {
  EXPECT_THROW(Renderizar(kArroz, Opcoes(204)), std::invalid_argument);
  EXPECT_THROW(Renderizar(kArroz, Opcoes(203, Origem::Baixo, GeometriaUnica(0, 40))),
               std::invalid_argument);
}

TEST(Folhas, GeometriaDosFormatosDoTrabalho) {
  // The layouts' column values step by label width plus gap.
  struct Caso {
    Folha f;
    double folha, largura, altura;
    int colunas;
    double espaco;
  };
  for (const auto& c : {Caso{Folha::Simples100x40, 100, 100, 40, 1, 0},
                        Caso{Folha::Duas52x25, 107, 52, 25, 2, 3},
                        Caso{Folha::Duas50x30, 103, 50, 30, 2, 3},
                        Caso{Folha::Tres33x22, 103, 33, 22, 3, 2}}) {
    const Geometria g = GeometriaDaFolha(c.f);
    EXPECT_DOUBLE_EQ(g.larguraFolhaMm, c.folha);
    EXPECT_DOUBLE_EQ(g.larguraEtiquetaMm, c.largura);
    EXPECT_DOUBLE_EQ(g.alturaEtiquetaMm, c.altura);
    EXPECT_EQ(g.colunas, c.colunas);
    EXPECT_DOUBLE_EQ(g.espacoMm, c.espaco);
  }
  EXPECT_EQ(GeometriaPorNome("3x33x22")->colunas, 3);
  EXPECT_DOUBLE_EQ(GeometriaPorNome("90x35")->alturaEtiquetaMm, 35);
  EXPECT_FALSE(GeometriaPorNome("52"));
  EXPECT_FALSE(GeometriaPorNome("x25"));
  EXPECT_FALSE(GeometriaPorNome("90x35x"));
  EXPECT_EQ(OrigemDoPerfil(Perfil::Argox), Origem::Baixo);
  EXPECT_EQ(OrigemDoPerfil(Perfil::Elgin), Origem::Cima);

  // The window's format lists: one index names different sheets on different screens.
  const auto folha = [](int tela, int formato) {
    const auto g = GeometriaDoTrabalho(tela, formato);
    return g ? std::to_string(g->colunas) + "x" + std::to_string(int(g->alturaEtiquetaMm)) : "-";
  };
  EXPECT_EQ(folha(0, 0) + folha(0, 1) + folha(0, 2) + folha(0, 3) + folha(0, 4), "2x252x303x22--");
  EXPECT_EQ(folha(1, 0) + folha(1, 1) + folha(1, 2), "1x402x30-");
  EXPECT_EQ(folha(2, 0) + folha(2, 1) + folha(2, 2) + folha(2, 3), "1x402x252x303x22");
  EXPECT_EQ(folha(2, -1), "-");
}

TEST(Folhas, ColunasDasTabelasDeCadaPerfilCaemNasSuasEtiquetas) {
  // The first element column of each profile's tables, one text per column of a row: on the
  // profile's printer each one starts on its own label, as far into it as the first one.
  struct Caso {
    Perfil perfil;
    Folha formato;
    std::vector<int> colunas;
  };
  const Caso casos[] = {
      {Perfil::Argox, Folha::Duas52x25, {50, 600}},
      {Perfil::Argox, Folha::Duas50x30, {30, 560}},
      {Perfil::Argox, Folha::Tres33x22, {20, 370, 720}},
      {Perfil::Elgin, Folha::Duas52x25, {10, 450}},
      {Perfil::Elgin, Folha::Duas50x30, {25, 450}},
      {Perfil::Elgin, Folha::Tres33x22, {20, 300, 580}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(static_cast<int>(c.formato) + (c.perfil == Perfil::Elgin ? 10 : 0));
    std::string linhas;
    for (const int col : c.colunas) {
      char r[32];
      std::snprintf(r, sizeof r, "10110000050%04dX\r", col);  // row 50, one cell of font 0
      linhas += r;
    }
    OpcoesRender o = Opcoes(203, Origem::Baixo, GeometriaDaFolha(c.formato));
    AplicarPerfil(o, c.perfil);
    const auto r = Renderizar(Formulario(linhas.substr(0, linhas.size() - 1)), o);
    ASSERT_EQ(r.formularios.size(), 1u);
    const auto& e = r.formularios[0].elementos;
    ASSERT_EQ(e.size(), c.colunas.size());
    const int recuo = e[0].caixa.x;
    for (std::size_t i = 0; i < e.size(); ++i) {
      EXPECT_EQ(e[i].etiqueta, static_cast<int>(i));
      EXPECT_TRUE(e[i].dentro);
      EXPECT_NEAR(e[i].caixa.x - CaixaDaEtiqueta(o.geometria, static_cast<int>(i), 203).x, recuo,
                  2);
    }
  }
}

}  // namespace

TEST(LeitorPpla, CamposDeTamanho) {
  struct Caso {
    const char* campo;
    int pontos;  // 0: names no size
  };
  const Caso subfontes[] = {
      {"000", 4}, {"006", 18}, {"007", 24}, {"008", 30}, {"009", 36}, {"010", 48},
      {"012", 12}, {"A08", 8},  {"C08", 8},  {"P10", 10}, {"S14", 0},  {"U01", 0},
      {"u0z", 0},  {"a08", 0},  {"A00", 0},  {"ZZZ", 0},
  };
  for (const auto& c : subfontes) EXPECT_EQ(PontosDaSubfonte(c.campo), c.pontos) << c.campo;
  EXPECT_TRUE(SubfonteEscalavel("S50"));
  EXPECT_TRUE(SubfonteEscalavel("u0A"));
  EXPECT_FALSE(SubfonteEscalavel("A50"));

  const std::pair<char, int> multiplicadores[] = {
      {'1', 1}, {'9', 9}, {'A', 10}, {'Z', 35}, {'a', 36}, {'z', 61}, {'#', -1}, {' ', -1}};
  for (const auto& [c, v] : multiplicadores) EXPECT_EQ(ValorMultiplicador(c), v) << c;
}

// A message quotes a long line by its start and says how much it left out.
TEST(LeitorPpla, TrechoDeLinhaLonga) {
  EXPECT_EQ(Trecho("CURTA\x01"), "CURTA<1>");
  const std::string longa(1'000'000, '\xff');
  const std::string t = Trecho(longa);
  EXPECT_LT(t.size(), 300u);
  EXPECT_NE(t.find("mais 999952 bytes"), std::string::npos) << t;
  const auto r = LerFluxoPpla("\x02L\r" + longa + "\rE\r");
  ASSERT_EQ(r.problemas.size(), 1u);
  EXPECT_EQ(r.problemas[0].linha, 2);
  EXPECT_LT(r.problemas[0].mensagem.size(), 300u);
}
