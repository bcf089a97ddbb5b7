// What the clerk reads of a job, the same from every face: numbers written the shop's way, and
// the line after a job naming how it ended and what is left to print.
#include <gtest/gtest.h>

#include "labels/MensagensTrabalho.h"

using namespace labels;

namespace {

// Sets only the three counts; every other field keeps ResumoTrabalho's defaults, so each case sets
// cancelado, parcial or the ignored counts itself.
ResumoTrabalho Feito(int carreiras, std::int64_t etiquetas, int registros = 0) {
  ResumoTrabalho r;
  r.carreiras = carreiras;
  r.etiquetas = etiquetas;
  r.registros = registros;
  return r;
}

}  // namespace

// The expected times fit rows times the pause read as milliseconds. Case 0 is 3,334 × 1000 ms =
// 3,334 s, about 55.6 min, shown as 56 min, and case 4 is 333,334 × 100 ms, about 9 h 15.6 min.
// Whole hours drop the minutes (case 2) and short jobs show seconds (case 3). A pause of 0 leaves
// the estimate out (case 5), and 1 row is written in the singular.
TEST(MensagensTrabalho, PerguntaTrabalhoGrande) {
  struct Caso {
    std::int64_t etiquetas;
    int carreiras, pausa;
    std::string esperado;
  };
  const Caso casos[] = {
      /* 0*/ {10000, 3334, 1000, "Imprimir 10.000 etiquetas em 3.334 carreiras (cerca de 56 min)?"},
      /* 1*/ {100000, 33334, 1000, "Imprimir 100.000 etiquetas em 33.334 carreiras (cerca de 9 h 16 min)?"},
      /* 2*/ {7200, 3600, 1000, "Imprimir 7.200 etiquetas em 3.600 carreiras (cerca de 1 h)?"},
      /* 3*/ {600, 45, 1000, "Imprimir 600 etiquetas em 45 carreiras (cerca de 45 s)?"},
      /* 4*/ {1000000, 333334, 100, "Imprimir 1.000.000 etiquetas em 333.334 carreiras (cerca de 9 h 16 min)?"},
      /* 5*/ {501, 1, 0, "Imprimir 501 etiquetas em 1 carreira?"},
  };
  for (const auto& c : casos)
    EXPECT_EQ(PerguntaTrabalhoGrande(Feito(c.carreiras, c.etiquetas), c.pausa), c.esperado) << c.etiquetas;
}

TEST(MensagensTrabalho, TextoResumo) {
  ResumoTrabalho ignorados = Feito(1234, 2468, 1500);
  ignorados.semCopias = 2;
  ignorados.codigoBarrasInvalido = 1;
  ResumoTrabalho cancelado = Feito(2, 5, 3);
  cancelado.cancelado = true;
  // The fourth and fifth values are the labels printed and the labels wanted for the record cut
  // short. 10 − 3 gives "as 7 restantes", while ultima's 9 of 10 leaves one, written "a última".
  cancelado.parcial = Interrupcao{4, "", "Produto 7", 3, 10};
  ResumoTrabalho ultima = cancelado;
  ultima.parcial->impressas = 9;
  ResumoTrabalho antes = Feito(0, 0);
  antes.cancelado = true;
  // Passed as the error of both cancelled cases, yet absent from their texts: the cancelado flag
  // alone picks the "cancelada" wording.
  const std::string cancela = "Impressão cancelada pelo usuário";
  struct Caso {
    ResumoTrabalho feito;
    std::string erro;
    ResumoTrabalho previsto;
    int concluidos;
    bool textoLivre;
    std::string esperado;
  };
  // The row named in a stop is the rows done plus one, out of the foreseen total: 2 done of 9
  // gives "carreira 3 de 9", and 1,000 of 2,000 gives "1.001 de 2.000". Records still ticked are
  // the foreseen ones less the concluded, so 5 − 2 = 3. With none concluded, the "desmarcados"
  // clause is dropped, and textoLivre drops the "registros marcados" clause. With nothing printed,
  // only the error's first line is kept.
  const Caso casos[] = {
      /* 0*/ {ignorados, "", Feito(1234, 2468, 1500), 0, false,
              "Impressão concluída: 1.234 carreiras e 2.468 etiquetas impressas de 1.500 registros marcados; "
              "ignorados: 2 sem cópias (quantidade 0 ou menos), 1 com código de barras sem 13 ou 8 caracteres."},
      /* 1*/ {Feito(1, 3), "", Feito(1, 3), 0, true, "Impressão concluída: 1 carreira e 3 etiquetas impressas."},
      /* 2*/ {cancelado, cancela, Feito(9, 30, 5), 2, false,
              "Impressão cancelada na carreira 3 de 9: 2 carreiras e 5 etiquetas impressas; Produto 7: 3 de 10 "
              "etiquetas impressas, \"Imprimir\" continua com as 7 restantes; 2 registros concluídos desmarcados, "
              "3 continuam marcados."},
      /* 3*/ {ultima, cancela, Feito(9, 30, 5), 0, false,
              "Impressão cancelada na carreira 3 de 9: 2 carreiras e 5 etiquetas impressas; Produto 7: 9 de 10 "
              "etiquetas impressas, \"Imprimir\" continua com a última; 5 continuam marcados."},
      // Stopped before the job was even counted: no total to name.
      /* 4*/ {antes, cancela, {}, 0, false, "Impressão cancelada na carreira 1: 0 carreiras e 0 etiquetas impressas."},
      /* 5*/ {Feito(0, 0), "Porta LPT9 não encontrada\ndetalhes do sistema", Feito(4, 4, 4), 0, false,
              "Nada impresso: Porta LPT9 não encontrada."},
      /* 6*/ {Feito(1000, 1000, 1000), "Tempo esgotado.", Feito(2000, 2000, 2000), 1000, false,
              "Erro na carreira 1.001 de 2.000: Tempo esgotado. — antes dele: 1.000 carreiras e 1.000 etiquetas "
              "impressas; 1.000 registros concluídos desmarcados, 1.000 continuam marcados."},
  };
  for (std::size_t i = 0; i < std::size(casos); ++i) {
    const auto& c = casos[i];
    EXPECT_EQ(TextoResumo(c.feito, c.erro, c.previsto, c.concluidos, c.textoLivre), c.esperado) << "caso " << i;
  }
}

// Seventeen warnings: the first 15 are listed, each ending in a newline, and the 2 left over are
// only counted on the closing line.
TEST(MensagensTrabalho, TextoDosAvisosCortaAListaLonga) {
  std::vector<std::string> avisos;
  for (int i = 1; i <= 17; ++i) avisos.push_back("Produto " + std::to_string(i) + ": sem código de barras");
  const std::string texto = TextoDosAvisos(avisos);
  EXPECT_NE(texto.find("Produto 15: sem código de barras\n"), std::string::npos);
  EXPECT_EQ(texto.find("Produto 16"), std::string::npos);
  EXPECT_TRUE(texto.ends_with("… e mais 2 avisos\n")) << texto;
}
