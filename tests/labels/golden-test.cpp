// Every layout of both printers through the job, against reviewed streams in tests/data: one
// command a line, each job under a "#" heading. Run with ETQ_REGENERAR=1 to write them again,
// then review the diff before committing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "Fakes.h"

using namespace labels;
using namespace labels::teste;

namespace {

// Builds the expected stream for one printer index: every job below in a fixed order, each as a
// "#" heading followed by its command lines, so a change shows in the diff under the heading of
// the job that moved. Both printers run the same list of jobs.
std::string Fluxos(int impressora) {
  std::ostringstream s;
  // The request is taken by value, so setting the printer here never alters the initializer
  // written at the call.
  const auto job = [&](const std::string& titulo, Pedido p) {
    p.impressora = impressora;
    s << "# " << titulo << "\n";
    for (const auto& l : Imprimir(p)) s << l << "\n";
  };
  const char* filtros[] = {"Codigo", "Nota", "Descricao"};
  for (int filtro = 0; filtro < 3; ++filtro) {
    Registro r = ProdutoPadrao();
    r["QTD"] = "2";
    // Three formats by five arrangements gives 15 two-copy jobs per filter, each starting at the
    // second position (ignorar = 1), plus the two shelf formats below: 51 product jobs across the
    // three filters.
    for (int formato = 0; formato < 3; ++formato)
      for (int campos = 0; campos < 5; ++campos)
        job(std::string("produtos ") + filtros[filtro] + ", formato " + std::to_string(formato) +
                ", campos " + std::to_string(campos) + ", 2 copias, 2a etiqueta",
            {.filtro = filtro, .formato = formato, .campos = campos, .ignorar = 1,
             .copias = "2", .registros = {r}});
    for (int formato = 3; formato < 5; ++formato)
      job(std::string("produtos ") + filtros[filtro] + ", gondola " + std::to_string(formato),
          {.filtro = filtro, .formato = formato, .ignorar = -1, .copias = "2", .registros = {r}});
  }
  // An EAN-8 product code goes out as an EAN-8 record (type G) on every format with a bar code.
  for (int formato = 0; formato < 5; ++formato)
    job("produtos Codigo, formato " + std::to_string(formato) + ", EAN-8",
        {.filtro = 0, .formato = formato, .campos = 0, .ignorar = formato < 3 ? 0 : -1,
         .registros = {ProdutoPadrao("78912342")}});
  // An empty complement and a present one lay the client labels out differently, so each client
  // format runs with both.
  for (const char* complemento : {"", "FUNDOS"}) {
    job(std::string("clientes simples, complemento '") + complemento + "'",
        {.tela = 1, .formato = 0, .ignorar = -1, .registros = {ClientePadrao(complemento)}});
    job(std::string("clientes 2 colunas, complemento '") + complemento + "', 3 copias",
        {.tela = 1, .formato = 1, .copias = "3", .registros = {ClientePadrao(complemento)}});
  }
  for (int formato = 0; formato < 4; ++formato)
    job("texto livre, formato " + std::to_string(formato),
        {.tela = 2, .formato = formato, .copias = "1",
         .linhas = {"Linha um", "Linha dois", "Três", "Quatro", "Cinco"}});
  return s.str();
}

void Comparar(const std::string& arquivo, const std::string& atual) {
  const std::string caminho = std::string(LABELS_GOLDEN_DIR) + "/" + arquivo;
  const char* regenerar = std::getenv("ETQ_REGENERAR");
  // Only the exact value "1" rewrites the file; unset or any other value compares.
  if (regenerar != nullptr && std::string(regenerar) == "1") {
    std::ofstream(caminho, std::ios::binary) << atual;
    // GTEST_SKIP returns from Comparar, so the file just written is not compared with itself and
    // the test shows as skipped.
    GTEST_SKIP() << "written " << caminho;
  }
  std::ifstream f(caminho, std::ios::binary);
  ASSERT_TRUE(f) << caminho << " missing: run with ETQ_REGENERAR=1";
  std::stringstream esperado;
  esperado << f.rdbuf();
  EXPECT_EQ(atual, esperado.str()) << "differs from " << caminho;
}

}  // namespace

using Golden = LayoutBr;

TEST_F(Golden, Argox) { Comparar("labels-argox.ppla", Fluxos(0)); }
TEST_F(Golden, Elgin) { Comparar("labels-elgin.ppla", Fluxos(1)); }
