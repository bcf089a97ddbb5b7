// Warnings before printing, from the stream measured without drawing: bar codes the printer
// refuses and elements leaving their label, in millimetres on the label, named by record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/Avisos.h"

using namespace render;

namespace {

std::string Forma(const std::string& linhas) {
  return "\x02L\r\x02m\rH10\rD11\r" + linhas + "\rQ0001\rE\r";
}

const std::string kNome40 = "ACHOCOLATADO EM PO NESCAU 2.0 LATA 400 G";

}  // namespace

TEST(Avisos, CadaElemento) {
  struct Caso {
    const char* formato;  // render::GeometriaPorNome; "" for a shelf label (no sheet)
    std::string registro;
    const char* aviso;    // "" for none; otherwise the whole message, or its start when it ends in '…'
  };
  const Caso casos[] = {
      /* 0*/ {"2x52x25", "1211000" "0050" "0050" "ARROZ", ""},
      // 40 characters of 12 dots from 5 mm: 4.8 mm to 63.8 mm, the next label starts at 55 mm.
      /* 1*/ {"2x52x25", "1211000" "0050" "0050" + kNome40,
              "texto \"ACHOCOLATADO EM PO NESCAU 2.0 LATA 400 G\" invade a etiqueta vizinha em 9,8 mm"},
      /* 2*/ {"100x40", "1211000" "0050" "0900" "ABCDEFGHIJ", "texto \"ABCDEFGHIJ\" sai da etiqueta em 4,8 mm"},
      /* 3*/ {"100x40", "1211000" "0390" "0050" "ALTO", "texto \"ALTO\" sai da etiqueta em …"},
      /* 4*/ {"2x52x25", "1211000" "0050" "0530" "NO VAO", "texto \"NO VAO\" fica fora das etiquetas"},
      /* 5*/ {"2x52x25", "1F22070" "0020" "0050" "78912342",
              "código de barras 78912342 não é EAN-13 (precisa de 12 ou 13 dígitos)"},
      /* 6*/ {"2x52x25", "1F22070" "0020" "0050" "7891234567890", "código de barras 7891234567890 não é EAN-13 (…"},
      /* 7*/ {"2x52x25", "1F22070" "0020" "0050" "7891234567895", ""},
      /* 8*/ {"2x52x25", "1G22070" "0020" "0050" "ABC", "código de barras ABC não é EAN-8 (…"},
      // Widths 0 are the printer's default module, not a fault.
      /* 9*/ {"2x52x25", "1F00070" "0020" "0050" "7891234567895", ""},
      // A shelf label has no sheet of its own: its width is unknown, so only the edge rows
      // are counted from (the bottom here) and the left edge are checked.
      /*10*/ {"", "1211000" "0050" "0900" "ABCDEFGHIJKLMNOPQRSTUVWXYZ", ""},
      /*11*/ {"", "1F22070" "0020" "0050" "78912342", "código de barras 78912342 não é EAN-13 (…"},
      /*12*/ {"2x52x25", "1F22070" "0020" "0050", "sem código de barras (EAN-13 precisa de 12 ou 13 dígitos)"},
      /*13*/ {"", "2211000" "0005" "0050" "REF.123456", "texto \"REF.123456\" sai da etiqueta pela borda de baixo em …"},
      /*14*/ {"", "3211000" "0050" "0005" "REF.123456", "texto \"REF.123456\" sai da etiqueta pela borda da esquerda em …"},
  };
  for (std::size_t i = 0; i < std::size(casos); ++i) {
    const auto& c = casos[i];
    SCOPED_TRACE(i);
    OpcoesTrabalho o;
    if (*c.formato) {
      o.render.geometria = *GeometriaPorNome(c.formato);
    } else {
      o.render.geometria = GeometriaUnica(100, 40);
      o.folhaConhecida = false;
    }
    const auto avisos = AvisosDoFluxo(Forma(c.registro), o);
    const std::string esperado = c.aviso;
    if (esperado.empty()) {
      EXPECT_TRUE(avisos.empty()) << avisos[0].mensagem;
      continue;
    }
    ASSERT_EQ(avisos.size(), 1u);
    const std::string reticencias = "…";
    if (esperado.size() > reticencias.size() &&
        esperado.compare(esperado.size() - reticencias.size(), reticencias.size(), reticencias) == 0)
      EXPECT_EQ(avisos[0].mensagem.rfind(esperado.substr(0, esperado.size() - reticencias.size()), 0), 0u)
          << avisos[0].mensagem;
    else
      EXPECT_EQ(avisos[0].mensagem, esperado);
    EXPECT_EQ(avisos[0].linha, 5);
  }
}

// The Elgin counts rows down from the top edge: its shelf label's reference, turned to read
// upwards from row 30, leaves by that edge, which the check sees without knowing the label's
// height.
TEST(Avisos, GondolaElginSaiPelaBordaDeCima) {
  const OpcoesTrabalho o = OpcoesDoTrabalho(1, 0, 3, 0);
  ASSERT_FALSE(o.folhaConhecida);
  const std::string fluxo = "\x02L\rH10\rD11\r"
                            "4211000" "0030" "0050" "Ref.REF-00123\r"
                            "1311000" "0190" "0120" "ARROZ TIPO 1\r"
                            "Q0001\rE\r";
  const auto avisos = AvisosDoFluxo(fluxo, o);
  ASSERT_EQ(avisos.size(), 1u);
  EXPECT_EQ(avisos[0].linha, 4);
  EXPECT_EQ(avisos[0].mensagem.rfind("texto \"Ref.REF-00123\" sai da etiqueta pela borda de cima em ", 0),
            0u)
      << avisos[0].mensagem;
}

TEST(Avisos, PorRegistroDaColuna) {
  OpcoesTrabalho o;
  o.render.geometria = *GeometriaPorNome("2x52x25");
  // Column 1 holds the refused code, column 0 a good one; one element falls between labels.
  const std::string fluxo = Forma("1F22070" "0020" "0050" "7891234567895\r"
                                       "1F22070" "0020" "0600" "78912342\r"
                                       "1211000" "0050" "0530" "NO VAO");
  EXPECT_EQ(AvisosDaCarreira(fluxo, {"Produto 1", "Produto 3"}, 2, o),
            (std::vector<std::string>{
                "Produto 3: código de barras 78912342 não é EAN-13 (precisa de 12 ou 13 dígitos)",
                "Carreira 2: texto \"NO VAO\" fica fora das etiquetas"}));
  // A column nobody named (the job left it blank) is named by its row too.
  EXPECT_EQ(AvisosDaCarreira(fluxo, {"Produto 1"}, 7, o).at(0).rfind("Carreira 7: código", 0), 0u);
}

TEST(Avisos, OpcoesDoTrabalho) {
  const auto elgin = OpcoesDoTrabalho(1, 0, 2, 1);
  EXPECT_EQ(elgin.render.dpi, 300);
  EXPECT_EQ(elgin.render.origem, Origem::Cima);
  EXPECT_TRUE(elgin.render.campoEmPontos);
  EXPECT_EQ(elgin.render.geometria.colunas, 3);
  EXPECT_TRUE(elgin.folhaConhecida);
  const auto gondola = OpcoesDoTrabalho(0, 0, 3, 0);
  EXPECT_EQ(gondola.render.dpi, 203);
  EXPECT_EQ(gondola.render.origem, Origem::Baixo);
  EXPECT_FALSE(gondola.folhaConhecida);
}
