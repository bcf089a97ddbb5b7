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
  EXPECT_THROW(Simular(e, p), settings::EConversao);
}

// What the data holds that the printer would not print as it stands is listed before printing,
// each by its record: control bytes in a bar code (shown as "?", printed as blanks) and a text
// over the printer's 255 characters (left out of the dry run, so every such record is listed;
// the real job stops at it, naming it).
TEST(Simulacao, DadosQueAImpressoraNaoImprimeComoEstaoSaoListadosPeloRegistro) {
  etq::TMvkETQ janela;
  EntradasFake e(janela);
  e.filtro = 5;   // every product
  e.formato = 0;  // 2 columns 52 x 25, with the bar code
  e.avanco = "600";
  ProvedorFake p;
  Registro controle = Produto(5, "T");
  controle["CODIGO_BARRA"] = std::string("789\x02Q9999\x1B" "E12");
  p.fontes[IdFonte::GridProdAll].registros = {Produto(1, "T"), controle};
  Registro longo = ClientePadrao("");
  longo["ENT_ID"] = "12";
  longo["NOME"] = std::string(300, 'A');
  p.fontes[IdFonte::GridClienteAll].registros = {longo, ClientePadrao("")};

  const std::string textoLongo = "Cliente 12: texto \"" + std::string(30, 'A') +
                                 "…\" tem 300 caracteres; a impressora aceita até 255\n"
                                 "Tamanho máximo para o texto 255 caracteres";
  struct Caso {
    int tela, filtro, formato;
    std::vector<std::string> avisos;
  };
  const Caso casos[] = {
      {0, 5, 0, {"Produto 5: código de barras \"789?Q9999?E12\" tem caracteres de controle (\"?\"), "
              "impressos como espaços"}},
      {1, 4, 0, {textoLongo}},
  };
  for (const auto& c : casos) {
    e.tela = c.tela;
    e.filtro = c.filtro;
    e.formato = c.formato;
    std::vector<std::string> avisos;
    int carreiras = 0;
    SimularTrabalho(
        e, p,
        [](etq::TMvkETQ& etq, const std::string& porta) {
          etq.SetModelo(etq::TMvkETQModelo::etqPpla);
          etq.SetPorta(porta);
          etq.Ativar();
        },
        [&](CarreiraSimulada& s) {
          ++carreiras;
          avisos.insert(avisos.end(), s.avisos.begin(), s.avisos.end());
          EXPECT_EQ(s.fluxo.find_first_of(std::string("\x1B", 1)), std::string::npos);
        });
    EXPECT_EQ(avisos, c.avisos) << c.tela;
    EXPECT_EQ(carreiras, 2) << c.tela;  // every record's row, the refused text left out
  }

  // The real job stops at the text, naming its record.
  e.porta = "NULL";
  TrabalhoEtiquetas trabalho(e, p, janela, [](int) {});
  try {
    trabalho.bEtqCarreirasClick();
    ADD_FAILURE() << "no error";
  } catch (const etq::EMvkETQ& erro) {
    EXPECT_EQ(std::string(erro.what()), textoLongo);
  }
  EXPECT_EQ(trabalho.Resumo().carreiras, 0);
}

// What prints as the data says but not as the clerk expects is named by its record, and the
// bytes stay as they are: a 12-digit code with a valid UPC-A check digit (the printer makes it
// another EAN-13), a customer without district or postal code ("BAIRRO:" with nothing after).
TEST(Simulacao, DadosQueSaemDiferentesDoEsperadoSaoNomeados) {
  etq::TMvkETQ janela;
  EntradasFake e(janela);
  e.avanco = "600";
  ProvedorFake p;
  Registro upc = Produto(7, "T"), dozeDigitos = Produto(8, "T"), ean13 = Produto(9, "T");
  upc["CODIGO_BARRA"] = "012345678905";
  dozeDigitos["CODIGO_BARRA"] = "012345678900";  // no UPC-A: an EAN-13 missing its check digit
  p.fontes[IdFonte::GridProdAll].registros = {upc, dozeDigitos, ean13};
  const auto cliente = [](const char* id, const char* bairro, const char* cep) {
    Registro r = ClientePadrao("");
    r["ENT_ID"] = id;
    r["BAIRRO"] = bairro;
    r["CEP"] = cep;
    return r;
  };
  p.fontes[IdFonte::GridClienteAll].registros = {cliente("20", "", ""), cliente("21", "CENTRO", ""),
                                                  cliente("22", "  ", "14050-000"),
                                                  cliente("23", "CENTRO", "14050-000")};
  const std::string upcA =
      "Produto 7: código de barras 012345678905 tem 12 dígitos e é um UPC-A: sai como o EAN-13 "
      "0123456789050, que não lê como este produto. Um UPC-A se grava com 13 dígitos, um 0 na frente "
      "(0012345678905); corrija no cadastro do produto";
  const std::string completar = " sem nada depois; complete o endereço no cadastro do cliente";
  struct Caso {
    int tela, filtro, formato, campos;
    std::vector<std::string> avisos;
  };
  const Caso casos[] = {
      /* 0*/ {0, 5, 0, 0, {upcA}},
      /* 1*/ {0, 5, 2, 1, {upcA}},
      /* 2*/ {0, 5, 0, 4, {}},  // an arrangement without the bar code
      /* 3*/ {1, 4, 0, 0,
              {"Cliente 20: sem bairro e sem CEP: as linhas \"BAIRRO:\" e \"CEP:\" saem" + completar,
               "Cliente 21: sem CEP: a linha \"CEP:\" sai" + completar,
               "Cliente 22: sem bairro: a linha \"BAIRRO:\" sai" + completar}},
      /* 4*/ {1, 4, 1, 0,
              {"Cliente 20: sem bairro e sem CEP: as linhas \"BAIRRO:\" e \"CEP:\" saem" + completar,
               "Cliente 21: sem CEP: a linha \"CEP:\" sai" + completar,
               "Cliente 22: sem bairro: a linha \"BAIRRO:\" sai" + completar}},
  };
  for (std::size_t i = 0; i < std::size(casos); ++i) {
    const Caso& c = casos[i];
    e.tela = c.tela;
    e.filtro = c.filtro;
    e.formato = c.formato;
    e.campos = c.campos;
    std::vector<std::string> avisos;
    std::string fluxos;
    SimularTrabalho(
        e, p,
        [](etq::TMvkETQ& etq, const std::string& porta) {
          etq.SetModelo(etq::TMvkETQModelo::etqPpla);
          etq.SetPorta(porta);
          etq.Ativar();
        },
        [&](CarreiraSimulada& s) {
          avisos.insert(avisos.end(), s.avisos.begin(), s.avisos.end());
          fluxos += s.fluxo;
        });
    EXPECT_EQ(avisos, c.avisos) << i;
    // Named, not changed: the code goes out as the data holds it.
    if (c.tela == 0 && c.campos != 4) {
      EXPECT_NE(fluxos.find("012345678905\r"), std::string::npos) << i;
    }
  }
}

// A stop asked for during the check before printing ends it at the next record, before the
// first row of a long job is even built.
TEST(Simulacao, PedidoDeParadaEncerraAVerificacao) {
  etq::TMvkETQ janela;
  EntradasFake e(janela);
  e.filtro = 5;
  e.formato = 3;  // shelf labels: one row per record
  e.copias = "50";
  ProvedorFake p;
  p.fontes[IdFonte::GridProdAll].registros.assign(1000, Produto(1, "F"));
  p.fontes[IdFonte::GridProdAll].registros.push_back(Produto(2, "T"));
  etq::Cancelamento parar;
  parar.Pedir();
  int carreiras = 0;
  EXPECT_THROW(SimularTrabalho(
                   e, p,
                   [](etq::TMvkETQ& etq, const std::string& porta) {
                     etq.SetModelo(etq::TMvkETQModelo::etqPpla);
                     etq.SetPorta(porta);
                     etq.Ativar();
                   },
                   [&](CarreiraSimulada&) { ++carreiras; }, &parar),
               etq::Cancelado);
  EXPECT_EQ(carreiras, 0);
  EXPECT_EQ(p.fontes[IdFonte::GridProdAll].AsString("COD"), "1");  // stopped at the first record
}
