// The command line: what it accepts and the usage errors that stop it before anything is opened.
#include <gtest/gtest.h>

#include "cli/Opcoes.h"

using namespace cli;

namespace {

// Splits a line into words the way a shell would, for the cases used here: a space ends a word
// only outside single quotes, and the quotes themselves are dropped. For example, "--copias ' 2'"
// gives "--copias" and " 2".
std::vector<std::string> Palavras(const std::string& linha) {
  std::vector<std::string> r;
  std::string atual;
  // palavra records that the current word has begun. Runs of spaces then add no empty words, while
  // a quoted empty string still adds one.
  bool aspas = false, palavra = false;
  for (char c : linha) {
    if (c == '\'') {
      aspas = !aspas;
      // A quote starts a word even with nothing inside it, so '' becomes one empty word, as the
      // --linha '' case needs.
      palavra = true;
    } else if (c == ' ' && !aspas) {
      if (palavra) r.push_back(atual);
      atual.clear();
      palavra = false;
    } else {
      atual += c;
      palavra = true;
    }
  }
  // The last word is kept here. An empty line yields no words at all, which the first usage case
  // relies on to get "falta o comando".
  if (palavra) r.push_back(atual);
  return r;
}

}  // namespace

TEST(Opcoes, Accepted) {
  const Opcoes a = Interpretar(Palavras(
      "imprimir --tela produtos --filtro nota --valor 000123 --formato 3 --campos 2 --inicio 3 "
      "--impressora elgin --copias ' 2' --avanco 600 --marcar 10,20,30 --porta NULL --pausa 0 "
      "--dpi 300 --limpar-memoria nao --espera-banco 5 --continuar"));
  EXPECT_EQ(a.comando, Comando::Imprimir);
  EXPECT_EQ(a.tela, Tela::Produtos);
  EXPECT_EQ(a.filtro, 1);
  EXPECT_EQ(a.valor, "000123");
  // --formato 3 is stored as 2; --campos 2 and --inicio 3 drop by one in the same way.
  EXPECT_EQ(a.formato, 2);
  EXPECT_EQ(a.campos, 1);
  EXPECT_EQ(a.inicio, 2);
  // elgin, the second of the two names the error message lists, is stored as 1.
  EXPECT_EQ(a.impressora, 1);
  EXPECT_EQ(a.copias, " 2");  // converted later, as the window converts it
  EXPECT_EQ(a.marcar, Marcar::Lista);
  EXPECT_EQ(a.codigos, (std::vector<std::int64_t>{10, 20, 30}));
  EXPECT_EQ(a.pausaMs, 0);
  EXPECT_EQ(a.dpi, 1);  // the index of "dpi300" in the settings
  EXPECT_EQ(a.limparMemoria, false);
  EXPECT_EQ(a.esperaBanco, 5);
  EXPECT_TRUE(a.continuar);

  // Options left out stay empty optionals instead of taking a default, so whatever decides them
  // later can tell "not given" from a value.
  const Opcoes b = Interpretar(Palavras("imprimir --tela clientes --filtro todos --formato 1"));
  EXPECT_EQ(b.filtro, 4);
  EXPECT_FALSE(b.impressora.has_value());
  EXPECT_FALSE(b.dpi.has_value());
  EXPECT_FALSE(b.limparMemoria.has_value());
  EXPECT_FALSE(b.pausaMs.has_value());  // the settings file's pause
  EXPECT_FALSE(b.esperaBanco.has_value());
  EXPECT_FALSE(b.continuar);  // rows of their own, whatever the window's setting

  const Opcoes c = Interpretar(Palavras("imprimir --tela texto --formato 4 --linha UM --linha ''"));
  EXPECT_EQ(c.linhas, (std::vector<std::string>{"UM", ""}));

  EXPECT_EQ(Interpretar(Palavras("--help")).comando, Comando::Ajuda);
  // listar takes the same filters; the value after --valor is kept as text, unchecked here.
  EXPECT_EQ(Interpretar(Palavras("listar --tela clientes --filtro nascimento --valor 29/02")).filtro, 2);
}

TEST(Opcoes, UsageErrors) {
  // Each line must be refused with exactly this message. Where several things are wrong, the entry
  // shows which check runs first; for example, "imprimir --formato 1" reports the missing --tela.
  const std::pair<const char*, const char*> casos[] = {
      {"", "falta o comando"},
      {"apagar", "comando desconhecido 'apagar'"},
      {"imprimir --formato 1", "falta --tela"},
      {"imprimir --tela estoque", "--tela: valor inválido 'estoque' (produtos, clientes ou texto)"},
      {"imprimir --tela produtos --filtro nascimento --valor 1 --formato 1 --campos 1",
       "--filtro: valor inválido 'nascimento' para esta tela"},
      {"imprimir --tela produtos --filtro codigo --formato 1 --campos 1", "--filtro codigo: falta --valor"},
      {"imprimir --tela produtos --formato 1 --campos 1", "falta --filtro"},  // not the whole catalogue
      {"imprimir --tela clientes --formato 1", "falta --filtro"},
      {"imprimir --tela produtos --filtro todos", "falta --formato"},
      {"imprimir --tela produtos --filtro todos --formato 1", "falta --campos"},
      {"imprimir --tela produtos --filtro todos --formato 1 --campos 1 --inicio 3",
       "--inicio: este tipo de etiqueta tem 2 colunas"},
      {"imprimir --tela clientes --filtro todos --formato 3", "--formato: esta tela tem 2 tipos de etiqueta"},
      {"imprimir --tela texto --formato 1 --dpi 200", "--dpi: valor inválido '200' (203, 300 ou 600)"},
      {"imprimir --tela texto --formato 1 --limpar-memoria talvez",
       "--limpar-memoria: valor inválido 'talvez' (sim ou nao)"},
      {"imprimir --tela produtos --formato 0", "--formato: valor inválido '0' (de 1 a 5)"},
      {"imprimir --tela produtos --formato 1 --campos x", "--campos: valor inválido 'x' (de 1 a 5)"},
      {"imprimir --tela texto --formato 1 --impressora zebra",
       "--impressora: valor inválido 'zebra' (argox ou elgin)"},
      {"imprimir --tela texto --formato 1 --marcar 1,,2", "--marcar: código inválido ''"},
      {"imprimir --tela texto --formato 1 --pausa -1", "--pausa: valor inválido '-1' (de 0 a 60000)"},
      {"listar --tela produtos --filtro todos --espera-banco 0",
       "--espera-banco: valor inválido '0' (de 1 a 3600)"},
      {"imprimir --tela texto --formato 1 --copias", "--copias: falta o valor"},
      {"imprimir --tela texto --formato 1 --cor azul", "opção desconhecida '--cor'"},
      {"imprimir --tela texto --formato 1 --linha a --linha b --linha c --linha d --linha e --linha f",
       "--linha: no máximo cinco linhas"},
      {"listar --tela texto --filtro todos", "listar: --tela produtos ou clientes"},
      {"listar --tela produtos", "falta --filtro"},
      {"ver arquivo.prn", "ver: falta --saida PASTA"},
  };
  for (const auto& [linha, mensagem] : casos) {
    try {
      Interpretar(Palavras(linha));
      // Reached only when Interpretar returned instead of throwing ErroUso.
      ADD_FAILURE() << "accepted: " << linha;
    } catch (const ErroUso& e) {
      // The whole message must match, and the command line is printed beside any mismatch so the
      // failing case can be found.
      EXPECT_EQ(std::string(e.what()), mensagem) << linha;
    }
  }
}
