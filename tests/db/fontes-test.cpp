// The record sources on a copy of the demo database through the embedded engine: command texts,
// field types, joins, filters, ticks, start-up and the apply-filter data part.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "PastaTeste.h"
#include "data/DmEtiquetas.h"
#include "data/Filtro.h"
#include "settings/Conversao.h"

using namespace data;
using teste::Erro;
namespace fs = std::filesystem;

namespace {

class Fontes : public ::testing::Test {
protected:
  void SetUp() override {
    pasta_ = teste::NovaPasta("etq-fontes");
    banco_ = pasta_ / "MORVEK COPIA.FDB";
    fs::copy_file(ETQ_BANCO_DEMO, banco_);
    teste::EscreverConexoes(pasta_, "DriverName=Firebird\r\nDatabase=" + banco_.string() +
                                        "\r\nUser_Name=sysdba\r\nPassword=plumfrost\r\nRole=RoleName\r\n"
                                        "SQLDialect=3\r\nIsolationLevel=ReadCommitted\r\nWaitOnLocks=True\r\n");
  }
  void TearDown() override {
    dm_.reset();
    con_.reset();
    fs::remove_all(pasta_);
  }
  TDm_Etiquetas& Dm() {
    if (!dm_) {
      con_ = std::make_unique<ConexaoFirebird>(pasta_);
      dm_ = std::make_unique<TDm_Etiquetas>(*con_);
    }
    return *dm_;
  }
  // The source's column, row by row, as the print job reads it.
  static std::vector<std::string> Coluna(FonteSql& f, const std::string& campo) {
    std::vector<std::string> v;
    for (f.First(); !f.Eof(); f.Next()) v.push_back(f.AsString(campo));
    return v;
  }
  static std::vector<std::string> Linhas(FonteSql& f, std::initializer_list<const char*> campos) {
    std::vector<std::string> v;
    for (f.First(); !f.Eof(); f.Next()) {
      std::string l;
      for (const char* c : campos) l += (c == *campos.begin() ? "" : "|") + f.AsString(c);
      v.push_back(l);
    }
    return v;
  }

  fs::path pasta_, banco_;
  std::unique_ptr<ConexaoFirebird> con_;
  std::unique_ptr<TDm_Etiquetas> dm_;
};

TEST_F(Fontes, StartUpOpensTheSourcesAndTheTwoFullListsHoldEveryRow) {
  Dm().DataModuleCreate();
  for (const auto cds : kOrdemAbertura) EXPECT_TRUE(Dm().Cds(cds).Active()) << Dm().Cds(cds).Nome();
  EXPECT_FALSE(Dm().Cds(Cds::ProdNota).Active());
  // The parameterised sources ran with unset parameters: open and empty.
  for (const auto cds : {Cds::Prod, Cds::ProdCod, Cds::Cliente, Cds::ClienteCod, Cds::GridClienteDtCad,
                         Cds::GridClienteDiaMes})
    EXPECT_EQ(Dm().Cds(cds).RecordCount(), 0u) << Dm().Cds(cds).Nome();
  EXPECT_TRUE(Dm().Cds(Cds::Prod).Params().empty());

  auto& prod = Dm().Cds(Cds::GridProdAll);
  // One row per supplier entry; product 4 has none and is listed once, with no code.
  EXPECT_EQ(Coluna(prod, "COD"), (std::vector<std::string>{"1", "2", "2", "3", "4", "5", "6", "7", "8",
                                                            "9", "9", "10", "11", "12", "12", "12", "13", "14"}));
  EXPECT_EQ(prod.NomeProvedor(), "GridProdAll_CadDsp");

  // The supplier is the product's own, not the entry's; texts keep accents and length.
  std::map<std::string, std::vector<std::string>> porCodigo;
  for (prod.First(); !prod.Eof(); prod.Next())
    porCodigo[prod.AsString("COD")].push_back(prod.AsString("PRODUTO_NOME") + "|" + prod.AsString("CODIGO_BARRA") +
                                              "|" + prod.AsString("REFERENCIA") + "|" + prod.AsString("fornecedor"));
  EXPECT_EQ(porCodigo["2"], (std::vector<std::string>{"FEIJÃO CARIOCA CAMIL 1KG|7896006716150|FC-1KG|CAMIL ALIMENTOS S.A.",
                                                       "FEIJÃO CARIOCA CAMIL 1KG|7891122330013|FEIJAO CAR 1|CAMIL ALIMENTOS S.A."}));
  EXPECT_EQ(porCodigo["4"], (std::vector<std::string>{"ÁGUA MINERAL SEM GÁS 1,5L|||D'AGUA DISTRIBUIDORA DE BEBIDAS LTDA"}));
  EXPECT_EQ(porCodigo["6"], (std::vector<std::string>{"ACHOCOLATADO EM PÓ NESCÁU 2.0 LATA 400 G|7891000100097|NESCÁU 400 G LATA|NESTLÉ BRASIL LTDA"}));
  EXPECT_EQ(porCodigo["7"], (std::vector<std::string>{"JOGO DE PANELAS ANTIADERENTE 10 PEÇAS|012345678905|PANELA-10PÇ-ANTIADER|TRAMONTINA UTILIDADES DOMÉSTICAS LTDA"}));
  EXPECT_EQ(porCodigo["9"], (std::vector<std::string>{"AÇÚCAR CRISTAL 5KG|||Distribuidora Pão de Açúcar",
                                                       "AÇÚCAR CRISTAL 5KG|7894000520049|REF-AÇÚCAR-CRISTAL01|Distribuidora Pão de Açúcar"}));
  EXPECT_EQ(porCodigo["11"], (std::vector<std::string>{"PÃO DE QUEIJO CONGELADO 1KG|7895550000012|PQ-CONG-1KG|"}));

  auto& cli = Dm().Cds(Cds::GridClienteAll);
  // Once per address and per document; no document, no address, no city or no state: absent;
  // only the 'CLI' class.
  std::multiset<std::string> ids;
  for (const auto& id : Coluna(cli, "ENT_ID")) ids.insert(id);
  EXPECT_EQ(ids, (std::multiset<std::string>{"101", "102", "103", "103", "104", "104", "107", "108", "110", "112"}));
}

TEST_F(Fontes, FieldsHaveTheirTypesAndPricesAreExact) {
  auto& f = Dm().Cds(Cds::ProdCod);
  const struct { int cod; std::int64_t preco; const char* texto; } casos[] = {
      {3, 123450, "12.3450"}, {7, 12345000, "1234.5000"}, {14, 50, "0.0050"}, {13, 9900, "0.9900"}};
  for (const auto& c : casos) {
    Dm().AplicarFiltro(0, 0, std::to_string(c.cod), "");
    ASSERT_EQ(f.RecordCount(), 1u) << c.cod;
    f.First();
    EXPECT_EQ(f.AsCurrency("PRECO"), labels::Moeda{c.preco}) << c.cod;
    EXPECT_EQ(f.AsString("PRECO"), c.texto) << c.cod;
    EXPECT_EQ(f.AsInteger("COD"), c.cod);
  }
  const auto& campos = f.Campos();
  ASSERT_EQ(campos.size(), 7u);
  const struct { const char* nome; TipoCampo tipo; int tamanho; int escala; bool obrigatorio; } esperados[] = {
      {"COD", TipoCampo::Inteiro, 0, 0, true},
      {"PRODUTO_NOME", TipoCampo::Texto, 40, 0, true},
      {"PRECO", TipoCampo::Decimal, 18, 4, true},
      {"CODIGO_BARRA", TipoCampo::Texto, 16, 0, false},
      {"REFERENCIA", TipoCampo::Texto, 20, 0, false},
      {"FORNECEDOR", TipoCampo::Texto, 40, 0, false},
      {"TARCALC_STATUSINSERCAO", TipoCampo::TextoFixo, 1, 0, false},
  };
  for (std::size_t i = 0; i < campos.size(); ++i) {
    EXPECT_EQ(campos[i].nome, esperados[i].nome);
    EXPECT_EQ(campos[i].tipo, esperados[i].tipo) << i;
    EXPECT_EQ(campos[i].tamanho, esperados[i].tamanho) << i;
    EXPECT_EQ(campos[i].escala, esperados[i].escala) << i;
    if (i < 3) {
      EXPECT_EQ(campos[i].obrigatorio, esperados[i].obrigatorio) << i;
    }
  }

  // The complementary-name source casts the price to two decimals; still exact.
  auto& prod = Dm().Cds(Cds::Prod);
  prod.Close();
  prod.Open();  // no parameter of its own: COD stays unset
  EXPECT_EQ(prod.RecordCount(), 0u);
  FonteSql comCod(*con_, "Teste_CadCds", TextoComando(Cds::Prod));
  comCod.ParamByName("COD").valor = ValorParametro::Int(3);
  comCod.Open();
  comCod.First();
  EXPECT_EQ(comCod.AsCurrency("PRECO"), labels::Moeda{123500});  // 12.3450 cast to 12.35
  EXPECT_EQ(comCod.AsString("PRODUTO_NOME_COMPLEMENTO"), "CAFÉ TORRADO E MOÍDO TRADICIONAL ALMOFADA 500 G");
  EXPECT_EQ(comCod.Campos()[3].escala, 2);
}

TEST_F(Fontes, InvoiceListsEveryIssuerAndOneRowPerMatchingSupplierEntry) {
  const auto v = Dm().AplicarFiltro(0, 1, "000123", "");
  EXPECT_EQ(v.fonte, &Dm().Cds(Cds::ProdNota));
  EXPECT_EQ(v.vista, 3);
  EXPECT_EQ(Dm().FiltroNota(), "000123");
  EXPECT_EQ(Dm().FiltroCodigo(), 0);
  auto& f = *v.fonte;
  // Product 3 is on the CAMIL invoice but CAMIL is none of its suppliers: not listed.
  EXPECT_EQ(Linhas(f, {"COD", "QTD", "CODIGO_BARRA", "FORNECEDOR", "TARCALC_STATUSINSERCAO"}),
            (std::vector<std::string>{"1|10|7896006716112|CAMIL ALIMENTOS S.A.|T",
                                      "2|0|7896006716150|CAMIL ALIMENTOS S.A.|T",
                                      "10||7890000750172|YPÊ QUÍMICA AMPARO LTDA|T",
                                      "12|3|7893331000084|YPÊ QUÍMICA AMPARO LTDA|T",
                                      "12|3|7893331000091|YPÊ QUÍMICA AMPARO LTDA|T"}));
  f.First();
  for (int i = 0; i < 2; ++i) f.Next();
  EXPECT_EQ(f.AsInteger("QTD"), 0);  // NULL quantity reads as 0

  Dm().AplicarFiltro(0, 1, "004567", "");
  EXPECT_EQ(Linhas(f, {"COD", "QTD"}), (std::vector<std::string>{"2|24", "9|3", "11|1"}));  // 2.5 rounds to 3
  // Longer than the invoice column (10): no such invoice, not a client error; so is its refresh.
  for (const char* nenhuma : {"999", "a-77", " 000123", "", "00012300000", "000123 ÇÃO ÇÃO"}) {
    Dm().AplicarFiltro(0, 1, nenhuma, "");
    EXPECT_TRUE(f.Active());
    EXPECT_EQ(f.RecordCount(), 0u) << nenhuma;
    f.Reabrir(Dm().FiltroNota());
    EXPECT_EQ(f.RecordCount(), 0u) << nenhuma;
  }
  Dm().AplicarFiltro(0, 1, "000123       ", "");  // trailing blanks compare equal
  EXPECT_EQ(f.RecordCount(), 5u);
}

TEST_F(Fontes, CustomerLookUpsByCodeAndDate) {
  struct Caso { int filtro; const char* texto; const char* data; std::vector<std::string> ids; };
  const Caso casos[] = {
      /* 0*/ {0, "105", "", {"105"}},                 // no document: only the look-up by code lists it
      /* 1*/ {0, " +104", "", {"104", "104"}},        // two documents
      /* 2*/ {0, "106", "", {}},                      // no address
      /* 3*/ {0, "113", "", {}},                      // not a customer
      /* 4*/ {0, "1", "", {}},                        // a supplier
      /* 5*/ {1, "", "10/05", {"101", "103", "103"}}, // registered on 10 May of any year
      /* 6*/ {1, "", "29/02", {"102"}},
      /* 7*/ {2, "", "29/02", {"102", "110"}},        // born on 29 February
      /* 8*/ {2, "", "15/03", {"101", "108"}},
      /* 9*/ {2, "", "31/12", {}},
  };
  for (std::size_t i = 0; i < std::size(casos); ++i) {
    const auto v = Dm().AplicarFiltro(1, casos[i].filtro, casos[i].texto, casos[i].data);
    ASSERT_NE(v.fonte, nullptr);
    EXPECT_EQ(v.vista, 2);
    auto ids = Coluna(*v.fonte, "ENT_ID");
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, casos[i].ids) << i;
  }
  // Optional address parts come back empty; accents and lower case as stored.
  auto& f = *Dm().AplicarFiltro(1, 0, "108", "").fonte;
  EXPECT_EQ(Linhas(f, {"NOME", "ENDERECO", "COMPLEMENTO", "NUMERO", "BAIRRO", "CEP", "CIDADE", "ESTADO"}),
            (std::vector<std::string>{"Luiza Fernandes Costa|Rua Tiradentes|fundos|45|Vila Tibério|14050000|RIBEIRÃO PRETO|SP"}));
  Dm().AplicarFiltro(1, 0, "110", "");
  EXPECT_EQ(Linhas(f, {"COMPLEMENTO", "NUMERO", "BAIRRO", "CEP", "CIDADE"}),
            (std::vector<std::string>{"|9|||SÃO JOÃO DEL-REI"}));
}

TEST_F(Fontes, NameFiltersWorkInMemoryOnTheFullList) {
  struct Caso { int tela, filtro; const char* texto; bool qualquerParte; const char* campo; std::vector<std::string> esperado; };
  const Caso casos[] = {
      /* 0*/ {0, 2, "CAFÉ", false, "COD", {"3"}},
      /* 1*/ {0, 2, "CAFE", false, "COD", {"3"}},                  // accents do not count
      /* 2*/ {0, 2, "feijao", false, "COD", {"2", "2"}},          // nor does case
      /* 3*/ {0, 2, "D'AGUA", false, "COD", {"5"}},               // a quote, no error
      /* 4*/ {0, 2, "SABAO EM PO", false, "COD", {"10"}},         // a mixed-case name
      /* 5*/ {0, 2, "P_O", false, "COD", {}},                    // "_" typed is that character,
      /* 6*/ {0, 2, "%", true, "COD", {}},                        // "%" too: never every product
      /* 7*/ {0, 2, "YPE", false, "COD", {}},                     // the start of the name, by default
      /* 8*/ {0, 2, "YPE", true, "COD", {"10", "12", "12", "12"}}, // or anywhere in it
      /* 9*/ {0, 3, "7893331", false, "CODIGO_BARRA", {"7893331000084", "7893331000091"}},
      /*10*/ {0, 3, "0", false, "CODIGO_BARRA", {"012345678905"}},
      /*11*/ {0, 3, "0000", true, "CODIGO_BARRA", {"7890000750172", "7893331000084", "7893331000091", "7895550000012"}},
      /*12*/ {0, 4, "D'AGUA", false, "COD", {"4", "5"}},
      /*13*/ {0, 4, "ypê química", false, "COD", {"10", "12", "12", "12"}},
      /*14*/ {0, 4, "acucar", true, "COD", {"9", "9"}},  // "Distribuidora Pão de Açúcar"
      /*15*/ {1, 3, "D'AGUA", false, "ENT_ID", {"107"}},
      /*16*/ {1, 3, "JO", false, "ENT_ID", {"102", "104", "104", "112"}},
      /*17*/ {1, 3, "LUIZA", false, "ENT_ID", {"108"}},
      /*18*/ {1, 3, "conceicao", true, "ENT_ID", {"112"}},
  };
  for (std::size_t i = 0; i < std::size(casos); ++i) {
    const auto& c = casos[i];
    const auto v = Dm().AplicarFiltro(c.tela, c.filtro, c.texto, "", c.qualquerParte);
    ASSERT_NE(v.fonte, nullptr);
    EXPECT_EQ(v.vista, c.tela == 0 ? 1 : 2);
    EXPECT_TRUE(v.fonte->Filtered());
    auto valores = Coluna(*v.fonte, c.campo);
    std::sort(valores.begin(), valores.end());
    EXPECT_EQ(valores, c.esperado) << i;
  }
  // "Anywhere" looks through the names held one after another: a text made of the end of one
  // name and the start of the next is in neither of them, and finds nothing.
  bool ponteTestada = false;
  const auto nomes = Coluna(*Dm().LerTodos(0).fonte, "PRODUTO_NOME");
  for (std::size_t i = 0; i + 1 < nomes.size() && !ponteTestada; ++i) {
    const std::string fim = Dobrar(nomes[i]), inicio = Dobrar(nomes[i + 1]);
    if (fim.size() < 2 || inicio.size() < 2) continue;
    const std::string ponte = fim.substr(fim.size() - 2) + inicio.substr(0, 2);
    if (std::any_of(nomes.begin(), nomes.end(),
                    [&](const std::string& n) { return Dobrar(n).find(ponte) != std::string::npos; }))
      continue;
    EXPECT_EQ(Dm().AplicarFiltro(0, 2, ponte, "", true).fonte->RecordCount(), 0u) << ponte;
    ponteTestada = true;
  }
  EXPECT_TRUE(ponteTestada);
  // An empty text filters on "%": every product.
  auto& prod = *Dm().AplicarFiltro(0, 2, "", "").fonte;
  EXPECT_EQ(prod.Filter(), "PRODUTO_NOME LIKE'%'");
  EXPECT_EQ(prod.RecordCount(), 18u);
  // " Todos" of the filter change reads again with the filter off.
  Dm().AplicarFiltro(0, 2, "ARROZ", "");
  EXPECT_EQ(prod.RecordCount(), 1u);
  EXPECT_EQ(Dm().LerTodos(0).fonte, &prod);
  EXPECT_FALSE(prod.Filtered());
  EXPECT_EQ(prod.RecordCount(), 18u);
  EXPECT_EQ(Dm().AplicarFiltro(0, 5, "", "").fonte, &prod);
  EXPECT_EQ(prod.RecordCount(), 18u);
}

TEST_F(Fontes, TicksLiveInMemoryUntilTheSourceIsReadAgain) {
  auto& f = *Dm().AplicarFiltro(0, 2, "", "").fonte;
  f.SetFiltered(false);
  f.SetFiltroDobrado(false);  // "Á" is not "A" here: the rows below stay few
  f.SetFilter("PRODUTO_NOME LIKE'A%'");
  f.SetFiltered(true);
  ASSERT_EQ(Coluna(f, "COD"), (std::vector<std::string>{"1", "6", "9", "9"}));
  f.Marcar(1, true);
  f.Marcar(3, true);
  f.Marcar(3, false);
  f.DefinirTexto(2, f.Dados().IndiceCampo("TARCALC_STATUSINSERCAO"), "t");  // lower case is no tick
  EXPECT_EQ(Coluna(f, "TARCALC_STATUSINSERCAO"), (std::vector<std::string>{"F", "T", "t", "F"}));
  EXPECT_TRUE(f.Marcado(1));
  EXPECT_FALSE(f.Marcado(2));

  // Rows inserted and deleted in memory only.
  f.InserirLinha(0);
  EXPECT_EQ(f.RecordCount(), 5u);
  EXPECT_TRUE(f.Nulo(0, 0));
  EXPECT_FALSE(f.Marcado(0));
  f.ExcluirLinha(2);  // the ticked row 6
  EXPECT_EQ(Coluna(f, "COD"), (std::vector<std::string>{"", "1", "9", "9"}));

  // The print job's refresh keeps the filter and brings the ticks back to "F".
  static_cast<labels::FonteRegistros&>(f).Reabrir();
  EXPECT_TRUE(f.Filtered());
  EXPECT_EQ(Coluna(f, "COD"), (std::vector<std::string>{"1", "6", "9", "9"}));
  EXPECT_EQ(Coluna(f, "TARCALC_STATUSINSERCAO"), (std::vector<std::string>{"F", "F", "F", "F"}));

  // The invoice source comes back ticked after the job re-reads it with the remembered number.
  Dm().AplicarFiltro(0, 1, "004567", "");
  auto& nota = Dm().Fonte(labels::IdFonte::ProdNota);
  auto& notaCds = Dm().Cds(Cds::ProdNota);
  notaCds.Marcar(0, false);
  nota.Reabrir(Dm().FiltroNota());
  EXPECT_EQ(Coluna(notaCds, "TARCALC_STATUSINSERCAO"), (std::vector<std::string>{"T", "T", "T"}));
  Dm().AplicarFiltro(0, 0, "12", "");
  Dm().Fonte(labels::IdFonte::ProdCod).Reabrir(Dm().FiltroCodigo());
  EXPECT_EQ(Dm().Cds(Cds::ProdCod).RecordCount(), 3u);
}

// What reading the rows again would throw away: rows changed by hand, ticks not counted, nor a
// value set to what it was, nor a row inserted and deleted again; hidden by the filter or not.
TEST_F(Fontes, RowsChangedByHandAreCountedUntilTheSourceIsReadAgain) {
  auto& f = *Dm().AplicarFiltro(0, 2, "", "").fonte;
  const auto preco = static_cast<std::size_t>(f.Dados().IndiceCampo("PRECO"));
  const auto nome = static_cast<std::size_t>(f.Dados().IndiceCampo("PRODUTO_NOME"));
  ASSERT_GE(f.RecordCount(), 4u);
  EXPECT_EQ(f.Alteradas(), 0u);
  f.Marcar(0, true);
  f.DefinirNumero(1, preco, f.Numero(1, preco));
  f.DefinirTexto(3, nome, f.Texto(3, nome));
  EXPECT_EQ(f.Alteradas(), 0u);
  f.DefinirNumero(1, preco, 99900);
  f.DefinirNumero(1, preco, 12300);
  EXPECT_EQ(f.Alteradas(), 1u);
  f.DefinirNulo(2, nome);
  EXPECT_EQ(f.Alteradas(), 2u);
  f.InserirLinha(0);
  EXPECT_EQ(f.Alteradas(), 3u);
  f.ExcluirLinha(0);  // the row just inserted
  EXPECT_EQ(f.Alteradas(), 2u);
  f.ExcluirLinha(0);  // a row as read (ticked)
  EXPECT_EQ(f.Alteradas(), 3u);
  f.SetFilter("PRODUTO_NOME LIKE 'ZZZ%'");
  f.SetFiltered(true);
  EXPECT_EQ(f.RecordCount(), 0u);
  EXPECT_EQ(f.Alteradas(), 3u);
  static_cast<labels::FonteRegistros&>(f).Reabrir();
  EXPECT_EQ(f.Alteradas(), 0u);
}

TEST_F(Fontes, BadNumbersStopTheFilterWithTheConversionMessage) {
  auto& prodCod = Dm().Cds(Cds::ProdCod);
  auto& cliCod = Dm().Cds(Cds::ClienteCod);
  Dm().AplicarFiltro(0, 0, "12", "");
  Dm().AplicarFiltro(1, 0, "101", "");
  EXPECT_EQ(Erro([&] { Dm().AplicarFiltro(0, 0, "12a", ""); }),
            "Código: '12a' não é um número inteiro\n'12a' is not a valid integer value");
  EXPECT_EQ(Dm().FiltroCodigo(), 0);
  EXPECT_EQ(prodCod.RecordCount(), 3u);  // converted before the source was touched
  EXPECT_EQ(Erro([&] { Dm().AplicarFiltro(1, 0, "", ""); }),
            "Código: o campo está vazio; digite um número inteiro\n'' is not a valid integer value");
  EXPECT_FALSE(cliCod.Active());        // closed before the conversion
  EXPECT_TRUE(cliCod.Eof());
  EXPECT_EQ(Erro([&] { cliCod.First(); }), "ClienteCod_CadCds: Cannot perform this operation on a closed dataset");
  EXPECT_EQ(Erro([&] { Dm().AplicarFiltro(1, 2, "", "  /  "); }),
            "Dia: o campo está vazio; digite um número inteiro\n'  ' is not a valid integer value");
  EXPECT_EQ(Erro([&] { Dm().AplicarFiltro(1, 1, "", "1"); }),
            "Mês: o campo está vazio; digite um número inteiro\n'' is not a valid integer value");
  // A date no calendar has is refused, not searched for; 29/02 is one (above).
  EXPECT_EQ(Erro([&] { Dm().AplicarFiltro(1, 2, "", "31/02"); }),
            "Dia/mês: 31/02 não é uma data; fevereiro tem dias de 01 a 29");
  EXPECT_EQ(Erro([&] { Dm().AplicarFiltro(1, 1, "", "31/04"); }),
            "Dia/mês: 31/04 não é uma data; abril tem dias de 01 a 30");
  EXPECT_EQ(Erro([&] { Dm().AplicarFiltro(1, 1, "", "00/05"); }),
            "Dia/mês: 00/05 não é uma data; maio tem dias de 01 a 31");
  EXPECT_EQ(Erro([&] { Dm().AplicarFiltro(1, 2, "", "15/13"); }),
            "Dia/mês: 15/13 não é uma data; o mês vai de 01 a 12");
  EXPECT_EQ(Dm().AplicarFiltro(2, 0, "", "").fonte, nullptr);  // no source for free text
  EXPECT_EQ(Dm().AplicarFiltro(0, 7, "", "").fonte, nullptr);
  // The changed-price list needs the print history; without one it says so.
  EXPECT_EQ(Erro([&] { Dm().AplicarFiltro(0, 6, "", ""); }), "O histórico de impressões não está disponível.");
}

TEST_F(Fontes, AnotherDatabaseInTheFileIsTheOneRead) {
  // A fresh copy with one product less: the connection file, not any built-in path, decides.
  const auto outro = pasta_ / "outro.fdb";
  fs::copy_file(banco_, outro);
  const std::string sql = "CONNECT '" + outro.string() + "' USER 'SYSDBA'; "
                          "DELETE FROM emp_produto_fornecedor WHERE fpd_fkprd_id = 14; "
                          "DELETE FROM emp_produto WHERE prd_id = 14; COMMIT;";
  ASSERT_EQ(std::system(("echo \"" + sql + "\" | isql-fb -q -bail >/dev/null").c_str()), 0);
  teste::EscreverConexoes(pasta_, "database=" + outro.string() + "\r\n");
  Dm().DataModuleCreate();
  EXPECT_EQ(Dm().Cds(Cds::GridProdAll).RecordCount(), 17u);
  EXPECT_EQ(con_->Params().size(), 1u);  // the section replaced the whole list
}

TEST_F(Fontes, ConnectionFileProblemsFailClearlyAndTheNextOpenRetries) {
  const auto arquivo = (pasta_ / "dbxconnections.ini").string();
  fs::rename(arquivo, arquivo + ".fora");
  auto& f = Dm().Cds(Cds::GridProdAll);
  EXPECT_EQ(Erro([&] { Dm().DataModuleCreate(); }), "Driver/Connection Registry File '" + arquivo + "' not found");
  EXPECT_FALSE(con_->Connected());
  EXPECT_FALSE(f.Active());

  struct Caso { const char* linhas; const char* erro; };
  const Caso casos[] = {
      {"", "O arquivo de conexão '"},
      {"Database=/nao/existe/MORVEK.FDB\r\n", "I/O error during \"open\" operation for file \"/nao/existe/MORVEK.FDB\""},
      {"Database=@B\r\nSQLDialect=x\r\n", "Invalid SQLDialect value 'x' in '"},
      {"Database=@B\r\nIsolationLevel=Serializable\r\n", "Invalid IsolationLevel value 'Serializable' in '"},
      {"Database=@B\r\nWaitOnLocks=sim\r\n", "Invalid WaitOnLocks value 'sim' in '"},
      {"Database=@B\r\nServerCharSet=NAO_EXISTE\r\n", "CHARACTER SET NAO_EXISTE is not defined"},
  };
  for (const auto& c : casos) {
    std::string linhas = c.linhas;
    if (const auto p = linhas.find("@B"); p != std::string::npos) linhas.replace(p, 2, banco_.string());
    teste::EscreverConexoes(pasta_, linhas);
    const auto erro = Erro([&] { f.Open(); });
    EXPECT_NE(erro.find(c.erro), std::string::npos) << erro;
    EXPECT_FALSE(con_->Connected());
    EXPECT_FALSE(f.Active());
  }
  // A file put right is read at the next open.
  teste::EscreverConexoes(pasta_, "Database=" + banco_.string() + "\r\nWaitOnLocks=false\r\n"
                                  "IsolationLevel=RepeatableRead\r\n");
  f.Open();
  EXPECT_EQ(f.RecordCount(), 18u);
}

TEST_F(Fontes, Utf8AttachmentReadsTheSameTexts) {
  teste::EscreverConexoes(pasta_, "Database=" + banco_.string() + "\r\nServerCharSet=UTF8\r\n");
  auto& f = *Dm().AplicarFiltro(0, 0, "6", "").fonte;
  f.First();
  EXPECT_EQ(f.AsString("PRODUTO_NOME"), "ACHOCOLATADO EM PÓ NESCÁU 2.0 LATA 400 G");
  EXPECT_EQ(f.AsString("TARCALC_STATUSINSERCAO"), "F");  // fixed text not padded to its byte size
  EXPECT_EQ(f.Campos()[1].tamanho, 40);
  auto& nota = *Dm().AplicarFiltro(0, 1, "000123", "").fonte;
  EXPECT_EQ(nota.RecordCount(), 5u);
}

TEST_F(Fontes, StartUpStopsAtTheFirstSourceThatFails) {
  // Without the document table the fourth source in the start-up order cannot run.
  const std::string sql = "CONNECT '" + banco_.string() + "' USER 'SYSDBA'; DROP TABLE ent_doc; COMMIT;";
  ASSERT_EQ(std::system(("echo \"" + sql + "\" | isql-fb -q -bail >/dev/null").c_str()), 0);
  const auto erro = Erro([&] { Dm().DataModuleCreate(); });
  EXPECT_NE(erro.find("Table unknown\nENT_DOC"), std::string::npos) << erro;
  std::vector<bool> abertas;
  for (const auto cds : kOrdemAbertura) abertas.push_back(Dm().Cds(cds).Active());
  EXPECT_EQ(abertas, (std::vector<bool>{true, true, true, false, false, false, false, false}));
  EXPECT_TRUE(con_->Connected());  // a query error is not a lost connection
}

TEST_F(Fontes, AFailureWhileFetchingLeavesTheSourceClosedNotShort) {
  // Row 5 divides by zero after four rows have arrived.
  FonteSql f(*(con_ = std::make_unique<ConexaoFirebird>(pasta_)), "Teste_CadCds",
             "select prd_id, 100 / (prd_id - cast(:N as integer)) as X from emp_produto order by prd_id");
  f.ParamByName("N").valor = ValorParametro::Int(99);
  f.Open();
  EXPECT_EQ(f.RecordCount(), 14u);
  f.Close();
  f.ParamByName("N").valor = ValorParametro::Int(5);
  const auto erro = Erro([&] { f.Open(); });
  EXPECT_NE(erro.find("divide by zero"), std::string::npos) << erro;
  EXPECT_FALSE(f.Active());
  EXPECT_EQ(f.RecordCount(), 0u);
  EXPECT_TRUE(f.Eof());
  // The connection survives the failed fetch: the next open works.
  auto& nota = Dm().Cds(Cds::ProdNota);
  Dm().AplicarFiltro(0, 1, "000123", "");
  EXPECT_EQ(nota.RecordCount(), 5u);
}

}  // namespace
