// The job run dry: each row's stream with the record of each label column, nothing sent to the
// window's component, the source never read again (its ticks stay for the real print).
#include <gtest/gtest.h>

#include "Fakes.h"
#include "labels/Simulacao.h"

using namespace labels;
using namespace labels::teste;

namespace {

Registro Produto(int cod, const std::string& marca) {
  return {{"COD", std::to_string(cod)}, {"PRODUTO_NOME", "ARROZ"}, {"PRECO", "5.9"},
          {"CODIGO_BARRA", "7891234567895"}, {"REFERENCIA", "R1"}, {"FORNECEDOR", "F"},
          {"TARCALC_STATUSINSERCAO", marca}};
}

struct Resultado {
  std::vector<std::vector<std::string>> registros;
  std::vector<std::string> fluxos;
};

Resultado Simular(EntradasFake& e, ProvedorFake& p) {
  Resultado r;
  SimularTrabalho(
      e, p,
      [](etq::TMvkETQ& etq, const std::string& porta) {
        etq.SetModelo(etq::TMvkETQModelo::etqPpla);
        etq.SetPorta(porta);
        etq.Ativar();
      },
      [&r](CarreiraSimulada& c) {
        r.registros.push_back(c.registros);
        r.fluxos.push_back(c.fluxo);
      });
  return r;
}

}  // namespace

TEST(Simulacao, CadaCarreiraComOsRegistrosDeSuasColunas) {
  etq::TMvkETQ janela;
  EntradasFake e(janela);
  e.porta = "/nao/deve/ser/aberta";
  e.formato = 0;   // 2 columns 52 x 25
  e.ignorar = 1;   // from the second column
  e.copias = "2";
  e.avanco = "600";
  ProvedorFake p;
  p.fontes[IdFonte::GridProdAll].registros = {Produto(1, "T"), Produto(2, "F"), Produto(3, "T")};
  e.filtro = 5;

  const Resultado r = Simular(e, p);
  EXPECT_EQ(r.registros, (std::vector<std::vector<std::string>>{
                             {"", "Produto 1"}, {"Produto 1"}, {"", "Produto 3"}, {"Produto 3"}}));
  ASSERT_EQ(r.fluxos.size(), 4u);
  for (std::size_t i = 0; i < r.fluxos.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(r.fluxos[i].rfind("\x02L", 0), 0u);  // each row is its own whole stream
    EXPECT_NE(r.fluxos[i].find(i < 2 ? "Cod.1\r" : "Cod.3\r"), std::string::npos);
    EXPECT_EQ(r.fluxos[i].find("Cod.2"), std::string::npos);
  }
  EXPECT_EQ(e.ativacoes, 0);
  EXPECT_FALSE(janela.Ativo());
  EXPECT_TRUE(p.fontes[IdFonte::GridProdAll].reaberturas.empty());

  // Continuing rows: a row holds the labels of two records, each column named by its own.
  e.continuar = true;
  EXPECT_EQ(Simular(e, p).registros, (std::vector<std::vector<std::string>>{
                                         {"", "Produto 1"}, {"Produto 1", "Produto 3"}, {"Produto 3"}}));
  e.continuar = false;

  // Free text has no record: its labels are named as such.
  e.tela = 2;
  e.formato = 1;
  e.ignorar = 0;
  e.copias = "3";
  e.linhas[0] = "OFERTA";
  EXPECT_EQ(Simular(e, p).registros,
            (std::vector<std::vector<std::string>>{{"Texto livre", "Texto livre"}, {"Texto livre"}}));

  // A bad number stops the dry run as it stops the job.
  e.copias = "$2";
  EXPECT_THROW(Simular(e, p), EConversao);
}
