// A built-in format exported by the command line, renamed and dropped into the user's formats
// folder, prints what the built-in prints: the export says everything the format is.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "../labels/Fakes.h"
#include "cli/Principal.h"
#include "labels/Formatos.h"
#include "settings/Locais.h"

using namespace labels;
using namespace labels::teste;

// The loop file rewrites the same da-loja.json for each case, so each catalogue sees only the copy
// of the current case.
TEST_F(LayoutBr, ExportadoRenomeadoImprimeIgual) {
  // The process id keeps parallel runs apart; the removal first clears what an earlier run left
  // behind.
  const auto pasta = std::filesystem::temp_directory_path() / ("cli-formatos-" + std::to_string(::getpid()));
  std::filesystem::remove_all(pasta);
  const auto formatos = pasta / "morvek-etiquetas" / "formatos";
  std::filesystem::create_directories(formatos);
  ::setenv("XDG_CONFIG_HOME", pasta.c_str(), 1);
  // The destructor runs even when an ASSERT leaves the test early, so the variable is unset and
  // the folder removed either way.
  struct Limpeza {
    std::filesystem::path p;
    ~Limpeza() {
      ::unsetenv("XDG_CONFIG_HOME");
      std::filesystem::remove_all(p);
    }
  } limpeza{pasta};

  struct Caso {
    int tela, numero;
    const char* palavra;
  };
  // The number is 1-based, as the command line takes it; the word names the screen for --tela.
  for (const Caso c : {Caso{telaProdutos, 1, "produtos"}, Caso{telaProdutos, 5, "produtos"},
                       Caso{telaClientes, 2, "clientes"}, Caso{telaTexto, 3, "texto"}}) {
    const auto exportado = pasta / "exportado.json";
    std::ostringstream saida, erros;
    ASSERT_EQ(cli::Executar({"formatos", "--tela", c.palavra, "--exportar", std::to_string(c.numero),
                             exportado.string()},
                            saida, erros),
              0)
        << erros.str();
    std::stringstream texto;
    texto << std::ifstream(exportado).rdbuf();
    std::string t = texto.str();
    // FormatoDaTela takes a 0-based index. The name without its first character must appear quoted
    // in the export, or find yields npos and replace throws.
    const std::string nome = FormatoDaTela(c.tela, c.numero - 1)->nome.substr(1);
    // The length plus 2 covers both quotes: a 7-character name replaces 9 characters.
    t.replace(t.find("\"" + nome + "\""), nome.size() + 2, "\"Da loja\"");
    std::ofstream(formatos / "da-loja.json") << t;

    const CatalogoFormatos catalogo =
        CatalogoFormatos::ComPastas({{settings::PastaFormatosUsuario(settings::LocaisDoProcesso()), Origem::Usuario}});
    ASSERT_TRUE(catalogo.Recusados().empty()) << catalogo.Recusados()[0].motivo;
    const int copia = *catalogo.PeloNome(c.tela, "Da loja");
    // Two printers, three filters and five field sets give 30 comparisons per case.
    for (int impressora : {0, 1})
      for (int filtro : {0, 1, 2})
        for (int campos = 0; campos < 5; ++campos) {
          Registro r = c.tela == telaClientes ? ClientePadrao(campos % 2 ? "FUNDOS" : "") : ProdutoPadrao();
          r["QTD"] = "2";
          Pedido p{.impressora = impressora, .tela = c.tela, .filtro = filtro,
                   .formato = c.numero - 1, .campos = campos, .copias = "3", .registros = {r},
                   .linhas = {"Um", "Dois", "Três", "", "Cinco"}};
          // The built-in prints first; the same order then goes through the copy's index in the
          // catalogue.
          const auto embutido = Imprimir(p);
          p.formato = copia;
          p.formatos = &catalogo;
          EXPECT_EQ(Imprimir(p), embutido) << c.palavra << " " << c.numero << ", impressora "
                                           << impressora << ", filtro " << filtro << ", campos " << campos;
        }
  }
}
