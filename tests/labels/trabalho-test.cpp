// The print job over fake sources: which records print, how labels fill rows and columns, when
// numbers are converted, the refresh of the source walked, and how a failed job leaves things.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <optional>

#include "Fakes.h"
#include "labels/Formatos.h"

using namespace labels;
using namespace labels::teste;

namespace {

Registro Produto(int cod, const std::string& marca = "T", const std::string& qtd = "") {
  Registro r = {{"COD", std::to_string(cod)}, {"PRODUTO_NOME", "ARROZ"}, {"PRECO", "5.9"},
                {"CODIGO_BARRA", "7891234567895"}, {"REFERENCIA", "R1"}, {"FORNECEDOR", "F"}};
  if (!marca.empty()) r["TARCALC_STATUSINSERCAO"] = marca;
  if (!qtd.empty()) r["QTD"] = qtd;
  return r;
}

std::string Campo(const std::string& registro, const std::string& nome) {
  const auto p = registro.find(" " + nome + ":");
  if (p == std::string::npos) return "";
  const auto inicio = p + nome.size() + 2;
  return registro.substr(inicio, registro.find(',', inicio) - inicio);
}

// Rows as "<COD>@<column> ..." separated by " | ", from the "Cod." element that opens every label
// of the reference arrangement. Also checks that every print is one copy followed by a pause.
std::string Linhas(const Bancada& b, int primeiraColuna, int passo) {
  std::string r, linha;
  bool esperaPausa = false;
  for (const auto& registro : b.log) {
    if (registro.starts_with("- ImprimirTexto") && Campo(registro, "Texto").starts_with("Cod.")) {
      EXPECT_FALSE(esperaPausa) << "element placed before the pause";
      const int coluna = (std::stoi(Campo(registro, "Horizontal")) - primeiraColuna) / passo + 1;
      linha += (linha.empty() ? "" : " ") + Campo(registro, "Texto").substr(4) + "@" +
               std::to_string(coluna);
    } else if (registro.starts_with("- Imprimir.")) {
      EXPECT_EQ(Campo(registro, "Copias"), "1");
      r += (r.empty() ? "" : " | ") + linha;
      linha.clear();
      esperaPausa = true;
    } else if (registro == "pausa 1000") {
      esperaPausa = false;
    }
  }
  EXPECT_FALSE(esperaPausa);
  EXPECT_EQ(linha, "") << "labels placed and never printed";
  return r;
}

std::vector<std::string> Chamadas(const Bancada& b, const std::string& prefixo) {
  std::vector<std::string> r;
  for (const auto& registro : b.log)
    if (registro.starts_with(prefixo)) r.push_back(registro);
  return r;
}

}  // namespace

TEST(Trabalho, RowsAndColumns) {
  struct Caso {
    const char* nome;
    int formato, ignorar;
    std::string copias;
    std::vector<Registro> registros;
    std::string linhas;
  };
  const std::vector<Registro> um = {Produto(7)};
  const Caso casos[] = {
      /* 0*/ {"copies 3, two columns, 1st", 0, 0, "3", um, "7@1 7@2 | 7@1"},
      /* 1*/ {"copies 1, two columns, 2nd", 0, 1, "1", um, "7@2"},
      /* 2*/ {"copies 4, three columns, 3rd", 2, 2, "4", um, "7@3 | 7@1 7@2 7@3"},
      /* 3*/ {"copies 2, three columns, 2nd", 2, 1, "2", um, "7@2 7@3"},
      /* 4*/ {"copies 5, two columns, 2nd", 0, 1, "5", um, "7@2 | 7@1 7@2 | 7@1 7@2"},
      /* 5*/ {"copies 7, three columns, 2nd", 2, 1, "7", um, "7@2 7@3 | 7@1 7@2 7@3 | 7@1 7@2"},
      /* 6*/ {"copies 6, three columns, 1st", 2, 0, "6", um, "7@1 7@2 7@3 | 7@1 7@2 7@3"},
      /* 7*/ {"rows never shared between records", 0, 0, "1", {Produto(1), Produto(2)},
              "1@1 | 2@1"},
      /* 8*/ {"every record starts at the start column", 2, 1, "3", {Produto(1), Produto(2)},
              "1@2 1@3 | 1@1 | 2@2 2@3 | 2@1"},
      /* 9*/ {"copies 0", 0, 0, "0", um, ""},
      /*10*/ {"copies negative", 2, 0, "-2", um, ""},
      /*11*/ {"3rd start on a two-column format", 0, 2, "3", um, ""},
      /*12*/ {"no start chosen", 2, -1, "3", um, ""},
      /*13*/ {"only T ticks print", 0, 0, "1",
              {Produto(1, "t"), Produto(2, ""), Produto(3, "F"), Produto(4, " T"), Produto(5, "T")},
              "5@1"},
  };
  for (const auto& c : casos) {
    Bancada b;
    b.entradas.formato = c.formato;
    b.entradas.campos = 4;  // " Código | Produto | Referência | Preço": "Cod." opens the label
    b.entradas.ignorar = c.ignorar;
    b.entradas.copias = c.copias;
    b.Fonte(IdFonte::ProdCod).registros = c.registros;
    ASSERT_EQ(b.Rodar(), "") << c.nome;
    EXPECT_EQ(c.formato == 2 ? Linhas(b, 20, 350) : Linhas(b, 50, 550), c.linhas) << c.nome;
    EXPECT_EQ(b.Fonte(IdFonte::ProdCod).reaberturas.size(), 1u) << c.nome;
    EXPECT_FALSE(b.etq.Ativo()) << c.nome;
  }
}

TEST(Trabalho, InvoiceQuantityIsTheCopies) {
  Bancada b;
  b.entradas.filtro = 1;
  b.entradas.formato = 2;
  b.entradas.campos = 4;
  b.entradas.copias = "";  // never read for invoice items
  b.Fonte(IdFonte::ProdNota).registros = {Produto(1, "T", "5"), Produto(2, "T", "0"),
                                          Produto(3, "T", ""), Produto(4, "T", "-1")};
  ASSERT_EQ(b.Rodar(), "");
  EXPECT_EQ(Linhas(b, 20, 350), "1@1 1@2 1@3 | 1@1 1@2");
}

TEST(Trabalho, SummaryCountsRowsLabelsAndSkippedRecords) {
  Bancada b;
  b.entradas.filtro = 5;
  b.entradas.formato = 0;
  b.entradas.copias = "3";
  b.Fonte(IdFonte::GridProdAll).registros = {Produto(1), Produto(2, "t"), Produto(3, "")};
  ASSERT_EQ(b.Rodar(), "");
  const ResumoTrabalho& r = b.trabalho.Resumo();
  EXPECT_EQ(r.carreiras, 2);
  EXPECT_EQ(r.etiquetas, 3);
  EXPECT_EQ(r.registros, 1);
  EXPECT_EQ(r.naoMarcados, 2);

  // Invoice items with no quantity, and Elgin shelf labels whose code is no EAN.
  Bancada c;
  c.entradas.filtro = 1;
  c.entradas.formato = 2;
  c.Fonte(IdFonte::ProdNota).registros = {Produto(1, "T", "0"), Produto(2, "T", "")};
  ASSERT_EQ(c.Rodar(), "");
  EXPECT_EQ(c.trabalho.Resumo().semCopias, 2);
  EXPECT_EQ(c.trabalho.Resumo().carreiras, 0);

  Bancada d;
  d.entradas.impressora = 1;
  d.entradas.filtro = 5;
  d.entradas.formato = 3;
  Registro doze = Produto(2);
  doze["CODIGO_BARRA"] = "789123456789";
  d.Fonte(IdFonte::GridProdAll).registros = {Produto(1), doze};
  ASSERT_EQ(d.Rodar(), "");
  EXPECT_EQ(d.trabalho.Resumo().codigoBarrasInvalido, 1);
  EXPECT_EQ(d.trabalho.Resumo().carreiras, 1);
  EXPECT_EQ(d.trabalho.Resumo().etiquetas, 1);

  // A two-column customer label is two placements (common lines, then its form) but one label.
  Bancada e;
  e.entradas.tela = 1;
  e.entradas.filtro = 0;
  e.entradas.formato = 1;
  e.entradas.copias = "3";
  e.Fonte(IdFonte::ClienteCod).registros = {{{"NOME", "ANA"}, {"TARCALC_STATUSINSERCAO", "T"}}};
  ASSERT_EQ(e.Rodar(), "");
  EXPECT_EQ(e.trabalho.Resumo().etiquetas, 3);
  EXPECT_EQ(e.trabalho.Resumo().carreiras, 2);
}

// A single label is printed by the printer `copies` times; below one copy nothing is printed (the
// printer would print one) and the record counts as without copies.
TEST(Trabalho, SingleLabelCopies) {
  struct Caso {
    const char* nome;
    int impressora, tela, filtro, formato;
    std::string copias, qtd;
    std::string copiasPassadas;  // to Imprimir; empty: nothing printed
    std::string q;               // in the stream
  };
  const Caso casos[] = {
      /* 0*/ {"shelf, typed copies", 0, 0, 0, 3, "3", "", "3", "Q0003"},
      /* 1*/ {"shelf, copies 0", 0, 0, 2, 4, "0", "", "", ""},
      /* 2*/ {"shelf, negative copies", 1, 0, 0, 4, "-3", "", "", ""},
      /* 3*/ {"Argox shelf, invoice: one whatever QTD", 0, 0, 1, 3, "", "5", "1", "Q0001"},
      /* 4*/ {"Argox shelf, invoice, QTD -5", 0, 0, 1, 3, "", "-5", "", ""},
      /* 5*/ {"Argox shelf, invoice, QTD 0", 0, 0, 1, 4, "", "0", "", ""},
      /* 6*/ {"Elgin shelf, invoice: QTD copies", 1, 0, 1, 4, "", "4", "4", "Q0004"},
      /* 7*/ {"Elgin shelf, invoice, QTD 0", 1, 0, 1, 3, "", "0", "", ""},
      /* 8*/ {"customer, single label", 1, 1, 3, 0, "2", "", "2", "Q0002"},
      /* 9*/ {"customer, single label, copies -1", 0, 1, 3, 0, "-1", "", "", ""},
      /*10*/ {"free text, single label, copies 0", 0, 2, -1, 0, "0", "", "", ""},
  };
  for (const auto& c : casos) {
    Bancada b;
    b.entradas.impressora = c.impressora;
    b.entradas.tela = c.tela;
    b.entradas.filtro = c.filtro;
    b.entradas.formato = c.formato;
    b.entradas.ignorar = -1;  // the single formats have no start position
    b.entradas.copias = c.copias;
    b.entradas.avanco = "5";
    for (auto id : {IdFonte::ProdCod, IdFonte::ProdNota, IdFonte::GridProdAll,
                    IdFonte::GridClienteAll})
      b.Fonte(id).registros = {Produto(1, "T", c.qtd)};
    ASSERT_EQ(b.Rodar(), "") << c.nome;
    const auto impressoes = Chamadas(b, "- Imprimir.");
    const bool imprime = !c.copiasPassadas.empty();
    ASSERT_EQ(impressoes.size(), imprime ? 1u : 0u) << c.nome;
    EXPECT_EQ(Chamadas(b, "pausa 1000").size(), imprime ? 1u : 0u) << c.nome;
    EXPECT_EQ(b.trabalho.Resumo().semCopias, imprime ? 0 : 1) << c.nome;
    if (!imprime) {
      EXPECT_TRUE(Chamadas(b, "- ImprimirTexto").empty()) << c.nome;  // nothing placed either
      continue;
    }
    EXPECT_EQ(impressoes[0], "- Imprimir. Copias:" + c.copiasPassadas + ", AvancoEtq:5") << c.nome;
    const auto linhas = b.Linhas();
    EXPECT_NE(std::find(linhas.begin(), linhas.end(), c.q), linhas.end()) << c.nome;
  }
}

TEST(Trabalho, ActivationFirstDeactivationLastRefreshAfterEveryWalk) {
  struct Caso {
    int impressora, tela, filtro;
    std::optional<IdFonte> fonte;  // the one walked and read again
    std::string reabertura;
  };
  using enum IdFonte;
  const Caso casos[] = {
      /* 0*/ {0, 0, 0, ProdCod, "(55)"},
      /* 1*/ {1, 0, 0, ProdCod, "()"},  // the Elgin branch keeps the code it holds
      /* 2*/ {0, 0, 1, ProdNota, "('NF-9')"},
      /* 3*/ {1, 0, 1, ProdNota, "('NF-9')"},
      /* 4*/ {0, 0, 2, GridProdAll, "()"},
      /* 5*/ {1, 0, 5, GridProdAll, "()"},
      /* 6*/ {0, 1, 0, ClienteCod, "()"},
      /* 7*/ {1, 1, 1, GridClienteDtCad, "()"},
      /* 8*/ {0, 1, 2, GridClienteDiaMes, "()"},
      /* 9*/ {1, 1, 3, GridClienteAll, "()"},
      /*10*/ {0, 1, 4, GridClienteAll, "()"},
      /*11*/ {0, 0, 6, GridProdAll, "()"},  // the changed prices: a view of the full list
      /*12*/ {1, 0, -1, std::nullopt, ""},
      /*13*/ {0, 1, 5, std::nullopt, ""},
      /*14*/ {0, 2, 0, std::nullopt, ""},   // free text: no walk, no refresh
      /*15*/ {0, -1, 0, std::nullopt, ""},
      /*16*/ {2, 0, 0, std::nullopt, ""},
      /*17*/ {-1, 0, 0, std::nullopt, ""},
      /*18*/ {0, 0, 7, std::nullopt, ""},  // no such filter
  };
  for (std::size_t i = 0; i < std::size(casos); ++i) {
    const auto& c = casos[i];
    Bancada b;
    b.entradas.impressora = c.impressora;
    b.entradas.tela = c.tela;
    b.entradas.filtro = c.filtro;
    b.entradas.formato = 9;  // no format: nothing to print, the walk and refresh happen all the same
    b.fontes.codigo = 55;
    b.fontes.nota = "NF-9";
    for (auto id : {ProdCod, ProdNota, GridProdAll, ClienteCod, GridClienteDtCad,
                    GridClienteDiaMes, GridClienteAll})
      b.Fonte(id).registros = {Produto(1)};
    ASSERT_EQ(b.Rodar(), "") << i;
    for (auto& [id, fonte] : b.fontes.fontes) {
      const bool percorrida = c.fonte == id;
      EXPECT_EQ(fonte.primeiros, percorrida ? 1 : 0) << i;
      EXPECT_EQ(fonte.reaberturas,
                percorrida ? std::vector<std::string>{c.reabertura} : std::vector<std::string>{})
          << i;
    }
    EXPECT_EQ(b.entradas.ativacoes, 1) << i;
    ASSERT_GE(b.log.size(), 2u);
    EXPECT_EQ(b.log[0], "- SetModelo. etqPpla") << i;
    EXPECT_NE(b.log[1].find("ATIVAR"), std::string::npos) << i;
    EXPECT_EQ(b.log.back(), "DESATIVAR") << i;
    EXPECT_TRUE(Chamadas(b, "- Imprimir").empty()) << i;
    EXPECT_FALSE(b.etq.Ativo()) << i;
  }
}

// Where a number that is no integer stops the job: counted in elements placed before the error.
TEST(Trabalho, ConversionErrorsStopAtTheirPoint) {
  struct Caso {
    const char* nome;
    int tela, filtro, formato;
    std::string copias, avanco;
    std::string erro;
    std::size_t elementos;
  };
  const Caso casos[] = {
      /* 0*/ {"multi-column, copies empty: before the first label", 0, 0, 0, "", "0",
              "'' is not a valid integer value", 0},
      /* 1*/ {"customers two columns, copies text", 1, 0, 1, "dois", "0",
              "'dois' is not a valid integer value", 0},
      /* 2*/ {"free text columns, copies empty", 2, 0, 3, "", "0",
              "'' is not a valid integer value", 0},
      // A single label's copies are read before it is placed: below one nothing is placed.
      /* 3*/ {"shelf, copies empty: before the label", 0, 0, 3, "", "0",
              "'' is not a valid integer value", 0},
      /* 4*/ {"customer single, copies text: before the label", 1, 0, 0, "x", "0",
              "'x' is not a valid integer value", 0},
      /* 5*/ {"free text single, copies empty: before the label", 2, 0, 0, "", "0",
              "'' is not a valid integer value", 0},
      /* 6*/ {"advance text: at the first row's print", 0, 0, 0, "3", "1O",
              "'1O' is not a valid integer value", 8},
      /* 7*/ {"both wrong, single label: copies first", 0, 2, 4, "c", "a",
              "'c' is not a valid integer value", 0},
      /* 8*/ {"copies above 32 bits", 0, 0, 1, "2147483648", "0",
              "'2147483648' is not a valid integer value", 0},
  };
  for (const auto& c : casos) {
    Bancada b;
    b.entradas.tela = c.tela;
    b.entradas.filtro = c.filtro;
    b.entradas.formato = c.formato;
    b.entradas.copias = c.copias;
    b.entradas.avanco = c.avanco;
    b.entradas.campos = 0;
    b.entradas.ignorar = 0;
    b.Fonte(IdFonte::ProdCod).registros = {Produto(1, "F"), Produto(2), Produto(3)};
    b.Fonte(IdFonte::GridProdAll).registros = {Produto(2)};
    b.Fonte(IdFonte::ClienteCod).registros = {Produto(2)};
    try {
      b.trabalho.bEtqCarreirasClick();
      ADD_FAILURE() << c.nome << ": no error";
    } catch (const settings::EConversao& e) {
      // The field named in Portuguese first, the platform's words second.
      const std::string m = e.what(), valor = c.erro.substr(0, c.erro.find(" is not"));
      const std::string campo = valor == "'" + c.copias + "'" ? "Cópias: " : "Avanço: ";
      EXPECT_EQ(m.substr(0, m.find('\n')),
                campo + (valor == "''" ? "o campo está vazio; digite um número inteiro"
                                       : valor + " não é um número inteiro"))
          << c.nome;
      EXPECT_EQ(m.substr(m.find('\n') + 1), c.erro) << c.nome;
    }
    EXPECT_EQ(Chamadas(b, "- ImprimirTexto").size() + Chamadas(b, "- ImprimirBarras").size(),
              c.elementos)
        << c.nome;
    EXPECT_TRUE(Chamadas(b, "- Imprimir.").empty()) << c.nome;
    // Nothing after the error: no refresh, the ticks stay for the next try.
    for (auto& [id, fonte] : b.fontes.fontes) EXPECT_TRUE(fonte.reaberturas.empty()) << c.nome;
    EXPECT_EQ(b.Linhas(), std::vector<std::string>{}) << c.nome;
  }
}

TEST(Trabalho, ActivationFailureStopsBeforeAnythingIsRead) {
  Bancada b;
  b.entradas.porta = "SEM-TIPO";
  b.Fonte(IdFonte::ProdCod).registros = {Produto(1)};
  EXPECT_EQ(b.Rodar(), "Porta não definida");
  EXPECT_EQ(b.Fonte(IdFonte::ProdCod).primeiros, 0);
  EXPECT_FALSE(b.etq.Ativo());
}

// A row abandoned by an error must not come out at the head of the next job's first row.
TEST(Trabalho, FailedRowIsDiscarded) {
  Bancada b;
  b.entradas.campos = 4;
  b.entradas.copias = "2";
  b.entradas.avanco = "";
  b.Fonte(IdFonte::ProdCod).registros = {Produto(1)};
  EXPECT_EQ(b.Rodar(), "Avanço: o campo está vazio; digite um número inteiro\n'' is not a valid integer value");
  EXPECT_EQ(b.etq.ListaCmd().Count(), 0);
  // The two labels of the unsent row never reached the port: not counted as printed.
  EXPECT_EQ(b.trabalho.Resumo().etiquetas, 0);
  EXPECT_EQ(b.trabalho.Resumo().carreiras, 0);

  b.entradas.avanco = "0";
  b.entradas.copias = "1";
  b.Fonte(IdFonte::ProdCod).registros = {Produto(2)};
  ASSERT_EQ(b.Rodar(), "");
  EXPECT_EQ(b.Linhas(), Linha({"121200001800050Cod.2", "111200001300050ARROZ",
                               "121200000800050Ref.R1", "121200000200050R$  5,90"}));
}

// A port that fails: the error reaches the user unchanged, and the corrected port is accepted by
// the next job without a restart.
TEST(Trabalho, FailedJobLeavesThePrinterInactive) {
  Bancada b;
  b.entradas.porta = "/dev/full";
  b.entradas.campos = 4;
  b.Fonte(IdFonte::ProdCod).registros = {Produto(1), Produto(2)};
  try {
    b.trabalho.bEtqCarreirasClick();
    ADD_FAILURE() << "no error";
  } catch (const etq::EMvkETQ& e) {
    // Then the system's own text: "No space left on device" on Linux, "Disk full." under Wine.
    const std::string prefixo = "EWriteError: Unable to write to /dev/full. ";
    EXPECT_EQ(std::string(e.what()).substr(0, prefixo.size()), prefixo) << e.what();
    EXPECT_GT(std::string(e.what()).size(), prefixo.size() + 4) << e.what();
  }
  EXPECT_FALSE(b.etq.Ativo());
  EXPECT_EQ(Chamadas(b, "- Imprimir.").size(), 1u);  // the second record was not processed
  EXPECT_TRUE(b.Fonte(IdFonte::ProdCod).reaberturas.empty());

  b.entradas.porta = "FILE:" + b.saida.string();
  ASSERT_EQ(b.Rodar(), "");
  EXPECT_EQ(b.Linhas().size(), 2 * Linha({"", "", "", ""}).size());
  EXPECT_EQ(b.Fonte(IdFonte::ProdCod).reaberturas, std::vector<std::string>{"(0)"});
}

// A front end that stops the job after a given number of rows and notes what it was told.
struct Parar : AcompanhamentoTrabalho {
  int depoisDe = 0;
  int carreiras = 0;
  std::vector<int> concluidos;
  bool Cancelado() const override { return carreiras >= depoisDe; }
  void CarreiraImpressa(const ResumoTrabalho& r) override { carreiras = r.carreiras; }
  void RegistroConcluido(int posicao) override { concluidos.push_back(posicao); }
};

TEST(Trabalho, CancelStopsAtARowBoundaryAndNamesTheRecordsDone) {
  struct Caso {
    int depoisDe;
    int carreiras;
    std::vector<int> concluidos;
    std::int64_t etiquetas;  // sent: the labels placed in the unsent row do not count
  };
  // Invoice items of quantity 3 on two columns: two rows a record. Record 1 is not ticked,
  // record 3 has quantity 0.
  const Caso casos[] = {
      /* 0*/ {0, 0, {}, 0},
      /* 1*/ {1, 1, {}, 2},
      /* 2*/ {2, 2, {0}, 3},
      /* 3*/ {3, 3, {0}, 5},
      /* 4*/ {99, 4, {0, 2}, 6},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.depoisDe);
    Bancada b;
    Parar parar;
    parar.depoisDe = c.depoisDe;
    TrabalhoEtiquetas trabalho{b.entradas, b.fontes, b.etq, [](int) {}, &parar};
    b.entradas.filtro = 1;
    b.entradas.formato = 0;
    b.Fonte(IdFonte::ProdNota).registros = {Produto(1, "T", "3"), Produto(2, "F", "3"),
                                            Produto(3, "T", "3"), Produto(4, "T", "0")};
    std::string erro;
    try {
      trabalho.bEtqCarreirasClick();
    } catch (const std::exception& e) {
      erro = e.what();
    }
    const bool cancelado = c.depoisDe < 4;
    EXPECT_EQ(erro, cancelado ? "Impressão cancelada" : "");
    EXPECT_EQ(trabalho.Resumo().cancelado, cancelado);
    EXPECT_EQ(trabalho.Resumo().carreiras, c.carreiras);
    EXPECT_EQ(trabalho.Resumo().etiquetas, c.etiquetas);
    EXPECT_EQ(parar.concluidos, c.concluidos);
    EXPECT_FALSE(b.etq.Ativo());
    // Only whole rows reached the port: every start block has its end block.
    const auto linhas = b.Linhas();
    EXPECT_EQ(std::count(linhas.begin(), linhas.end(), "[STX]L"), c.carreiras);
    EXPECT_EQ(std::count(linhas.begin(), linhas.end(), "E"), c.carreiras);
  }
}

TEST(Trabalho, CountingWalksTheJobWithoutThePrinter) {
  struct Caso {
    int impressora, tela, filtro, formato, ignorar;
    std::string copias;
  };
  const Caso casos[] = {
      /* 0*/ {0, 0, 0, 0, 1, "5"},   // two columns from the 2nd
      /* 1*/ {0, 0, 1, 2, 2, "4"},   // invoice quantities, three columns from the 3rd
      /* 2*/ {1, 0, 2, 4, 0, "2"},   // Elgin shelf labels from the grid: EAN-8/13 only
      /* 3*/ {0, 1, 3, 1, 0, "3"},   // customers, two columns
      /* 4*/ {1, 2, 0, 3, 1, "7"},   // free text, three columns
      /* 5*/ {0, 0, 0, 0, 0, "0"},   // no copies
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(&c - casos);
    Bancada b;
    b.entradas.impressora = c.impressora;
    b.entradas.tela = c.tela;
    b.entradas.filtro = c.filtro;
    b.entradas.formato = c.formato;
    b.entradas.ignorar = c.ignorar;
    b.entradas.copias = c.copias;
    Registro curto = ProdutoPadrao("12345");
    for (auto id : {IdFonte::ProdCod, IdFonte::ProdNota, IdFonte::GridProdAll,
                    IdFonte::GridClienteAll})
      b.Fonte(id).registros = {Produto(1, "T", "3"), Produto(2, "F", "1"), curto,
                               ProdutoPadrao("12345678")};
    const ResumoTrabalho contado = ContarTrabalho(b.entradas, b.fontes);
    EXPECT_EQ(b.entradas.ativacoes, 0);
    EXPECT_TRUE(b.log.empty());
    for (auto& [id, f] : b.fontes.fontes) EXPECT_TRUE(f.reaberturas.empty());
    ASSERT_EQ(b.Rodar(), "");
    const ResumoTrabalho& feito = b.trabalho.Resumo();
    EXPECT_EQ(contado.carreiras, feito.carreiras);
    EXPECT_EQ(contado.etiquetas, feito.etiquetas);
    EXPECT_EQ(contado.registros, feito.registros);
    EXPECT_EQ(contado.semCopias, feito.semCopias);
    EXPECT_EQ(contado.codigoBarrasInvalido, feito.codigoBarrasInvalido);
  }
}

// A runaway copies text is counted only until it passes the ceiling, not for minutes.
TEST(Trabalho, CountingStopsAboveItsCeiling) {
  Bancada b;
  b.entradas.campos = 4;
  b.entradas.copias = "2147483647";
  b.Fonte(IdFonte::ProdCod).registros = {Produto(1)};
  const ResumoTrabalho r = ContarTrabalho(b.entradas, b.fontes, 10000);
  EXPECT_GT(r.etiquetas, 10000);
  EXPECT_LE(r.etiquetas, 10002);  // stops at the first row past it

  b.entradas.copias = "7";
  EXPECT_EQ(ContarTrabalho(b.entradas, b.fontes, 7).etiquetas, 7);  // at the ceiling: whole count
}

// A bar code record's type letter for each code on the layouts that print EAN-13: an EAN-8 with
// its right check digit goes out as EAN-8, everything else as the table says.
TEST(Trabalho, Ean8CodesGoOutAsEan8) {
  struct Caso {
    const char* codigo;
    char tipo;
  };
  const Caso casos[] = {
      /* 0*/ {"78912342", 'G'},       // demo product 3
      /* 1*/ {"90020001", 'G'},       // demo product 12
      /* 2*/ {"78912343", 'F'},       // wrong check digit: left for the check to report
      /* 3*/ {"012345678905", 'F'},   // UPC-A, 12 digits, as before
      /* 4*/ {"7891234567895", 'F'},
      /* 5*/ {"7891234", 'F'},
      /* 6*/ {"7891234A", 'F'},
      /* 7*/ {"789123421", 'F'},
  };
  struct Layout {
    int impressora, filtro, formato, campos;
  };
  // Every format with a bar code of both printers, from the product-code source.
  const Layout layouts[] = {{0, 0, 0, 0}, {0, 0, 1, 1}, {0, 0, 2, 3}, {0, 0, 3, 0}, {0, 0, 4, 0},
                            {1, 0, 0, 0}, {1, 0, 1, 2}, {1, 0, 2, 1}, {1, 0, 3, 0}, {1, 0, 4, 0}};
  for (const Layout& l : layouts) {
    for (const Caso& c : casos) {
      SCOPED_TRACE(std::string(c.codigo) + " printer " + std::to_string(l.impressora) +
                   " format " + std::to_string(l.formato));
      Pedido p{.impressora = l.impressora, .filtro = l.filtro, .formato = l.formato,
               .campos = l.campos, .ignorar = l.formato < 3 ? 0 : -1,
               .registros = {ProdutoPadrao(c.codigo)}};
      // Bar code records: a letter after the rotation (lower case: no digit line).
      const auto barras = [](const std::vector<std::string>& fluxo) {
        std::vector<std::string> r;
        for (const auto& linha : fluxo)
          if (linha.size() > 15 && std::string_view("FfGg").find(linha[1]) != std::string::npos)
            r.push_back(linha);
        return r;
      };
      const auto comEan8 = barras(Imprimir(p));
      ASSERT_EQ(comEan8.size(), 1u);
      EXPECT_EQ(std::toupper(comEan8[0][1]), c.tipo);
      EXPECT_EQ(comEan8[0].substr(15), c.codigo);
      // Position, widths and height stay those of the table.
      Pedido treze = p;
      treze.registros = {ProdutoPadrao("7891234567895")};
      const auto comEan13 = barras(Imprimir(treze));
      ASSERT_EQ(comEan13.size(), 1u);
      EXPECT_EQ(comEan8[0].substr(2, 13), comEan13[0].substr(2, 13));
    }
  }
}

// "Continuar na mesma carreira" packs the labels of the records one after another into rows: for
// every multi-column format of both printers, N equal records of m copies print the stream one
// record of N x m copies prints, and the count agrees with the job.
TEST(Trabalho, ContinuingRowsPackRecordsAsOne) {
  struct Formato {
    int tela, filtro, formato, campos;
  };
  const Formato formatos[] = {{0, 0, 0, 0}, {0, 0, 1, 1}, {0, 0, 2, 2}, {0, 0, 2, 3},
                              {0, 0, 0, 4}, {0, 1, 1, 0}, {1, 0, 1, 0}, {2, 0, 1, 0},
                              {2, 0, 2, 0}, {2, 0, 3, 0}};
  struct Quantos {
    int registros, copias;
  };
  const Quantos quantos[] = {{3, 1}, {2, 3}, {4, 2}, {1, 5}};
  for (int impressora : {0, 1})
    for (const Formato& f : formatos) {
      const int colunas = FormatoDaTela(f.tela, f.formato)->colunas;
      for (int inicio = 0; inicio < colunas; ++inicio)
        for (const Quantos& q : quantos) {
          // Free text is one pass of the lines: only its copies can grow.
          if (f.tela == 2 && q.registros > 1) continue;
          SCOPED_TRACE("printer " + std::to_string(impressora) + " screen " +
                       std::to_string(f.tela) + " filter " + std::to_string(f.filtro) +
                       " format " + std::to_string(f.formato) + " start " +
                       std::to_string(inicio) + " " + std::to_string(q.registros) + " x " +
                       std::to_string(q.copias));
          Registro r = f.tela == 1 ? ClientePadrao("FUNDOS") : ProdutoPadrao();
          const std::array<std::string, 5> linhas = {"Linha um", "Dois", "", "", "Cinco"};
          Pedido juntos{.impressora = impressora, .tela = f.tela, .filtro = f.filtro,
                        .formato = f.formato, .campos = f.campos, .ignorar = inicio,
                        .copias = std::to_string(q.copias), .linhas = linhas,
                        .continuar = true};
          r["QTD"] = std::to_string(q.copias);
          juntos.registros.assign(static_cast<std::size_t>(q.registros), r);
          Pedido um = juntos;
          um.continuar = false;
          um.copias = std::to_string(q.registros * q.copias);
          r["QTD"] = um.copias;
          um.registros = {r};
          const auto fluxo = Imprimir(juntos);
          EXPECT_EQ(fluxo, Imprimir(um));
          const int carreiras = (inicio + q.registros * q.copias + colunas - 1) / colunas;
          EXPECT_EQ(std::count(fluxo.begin(), fluxo.end(), "E"), carreiras);

          Bancada b;
          b.entradas.impressora = impressora;
          b.entradas.tela = f.tela;
          b.entradas.filtro = f.filtro;
          b.entradas.formato = f.formato;
          b.entradas.campos = f.campos;
          b.entradas.ignorar = inicio;
          b.entradas.copias = juntos.copias;
          b.entradas.continuar = true;
          for (int i = 0; i < 5; ++i) b.entradas.linhas[i] = linhas[static_cast<std::size_t>(i)];
          for (auto id : {IdFonte::ProdCod, IdFonte::ProdNota, IdFonte::ClienteCod})
            b.Fonte(id).registros = juntos.registros;
          const ResumoTrabalho contado = ContarTrabalho(b.entradas, b.fontes);
          EXPECT_EQ(contado.carreiras, carreiras);
          EXPECT_EQ(contado.etiquetas, q.registros * q.copias);
        }
    }
}

TEST(Trabalho, ContinuingRowsKeepTheRecordsInOrder) {
  struct Caso {
    const char* nome;
    int formato, ignorar;
    std::vector<Registro> registros;  // invoice items: QTD gives the copies
    std::string linhas;
  };
  const Caso casos[] = {
      /* 0*/ {"three records, two columns", 0, 0,
              {Produto(1, "T", "1"), Produto(2, "T", "1"), Produto(3, "T", "1")}, "1@1 2@2 | 3@1"},
      /* 1*/ {"only the job's first row starts at the start column", 2, 2,
              {Produto(1, "T", "2"), Produto(2, "T", "3")}, "1@3 | 1@1 2@2 2@3 | 2@1"},
      /* 2*/ {"skipped records leave no gap", 0, 1,
              {Produto(1, "T", "1"), Produto(2, "F", "4"), Produto(3, "T", "0"),
               Produto(4, "T", "2")},
              "1@2 | 4@1 4@2"},
      /* 3*/ {"nothing ticked", 2, 0, {Produto(1, "F", "3")}, ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    Bancada b;
    b.entradas.filtro = 1;
    b.entradas.formato = c.formato;
    b.entradas.campos = 4;
    b.entradas.ignorar = c.ignorar;
    b.entradas.continuar = true;
    b.Fonte(IdFonte::ProdNota).registros = c.registros;
    ASSERT_EQ(b.Rodar(), "");
    std::string linhas = c.formato == 2 ? Linhas(b, 20, 350) : Linhas(b, 50, 550);
    EXPECT_EQ(linhas, c.linhas);
  }
}

// A stop in the middle of a record says how many of its labels reached the port; the next run of
// the same job, told so, prints only the rest of it, and anything that makes it another job or
// another record prints it whole.
TEST(Trabalho, StopMidRecordAndPrintTheRestOnly) {
  struct Caso {
    bool continuar;
    int depoisDe;                              // rows sent before the stop
    std::vector<int> concluidos;               // records unticked by the front end
    std::optional<Interrupcao> parcial;        // position, labels out, of how many
    std::string resto;                         // the next run's rows
  };
  // Copies 3 on two columns, records 1, 2 and 3 (positions 0 to 2).
  const auto parcial = [](int posicao, std::int64_t impressas) {
    return Interrupcao{posicao, "", "Produto " + std::to_string(posicao + 1), impressas, 3};
  };
  const Caso casos[] = {
      /* 0*/ {false, 1, {}, parcial(0, 2), "1@1 | 2@1 2@2 | 2@1 | 3@1 3@2 | 3@1"},
      /* 1*/ {false, 2, {0}, std::nullopt, "2@1 2@2 | 2@1 | 3@1 3@2 | 3@1"},
      /* 2*/ {false, 3, {0}, parcial(1, 2), "2@1 | 3@1 3@2 | 3@1"},
      /* 3*/ {true, 1, {}, parcial(0, 2), "1@1 2@2 | 2@1 2@2 | 3@1 3@2 | 3@1"},
      /* 4*/ {true, 2, {0}, parcial(1, 1), "2@1 2@2 | 3@1 3@2 | 3@1"},
      /* 5*/ {true, 3, {0, 1}, std::nullopt, "3@1 3@2 | 3@1"},
      /* 6*/ {true, 4, {0, 1}, parcial(2, 2), "3@1"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(&c - casos);
    Bancada b;
    Parar parar;
    parar.depoisDe = c.depoisDe;
    TrabalhoEtiquetas trabalho{b.entradas, b.fontes, b.etq, [](int) {}, &parar};
    b.entradas.formato = 0;
    b.entradas.campos = 4;
    b.entradas.copias = "3";
    b.entradas.continuar = c.continuar;
    auto& fonte = b.Fonte(IdFonte::ProdCod);
    fonte.registros = {Produto(1), Produto(2), Produto(3)};
    EXPECT_THROW(trabalho.bEtqCarreirasClick(), etq::Cancelado);
    EXPECT_EQ(parar.concluidos, c.concluidos);
    auto feito = trabalho.Resumo().parcial;
    ASSERT_EQ(feito.has_value(), c.parcial.has_value());
    if (feito) {
      EXPECT_EQ(feito->posicao, c.parcial->posicao);
      EXPECT_EQ(feito->nome, c.parcial->nome);
      EXPECT_EQ(feito->impressas, c.parcial->impressas);
      EXPECT_EQ(feito->total, c.parcial->total);
    }

    // The front end unticks what is done and hands the stop back to the next run.
    for (int p : c.concluidos) fonte.registros[static_cast<std::size_t>(p)]["TARCALC_STATUSINSERCAO"] = "F";
    b.entradas.retomar = feito;
    if (feito) {
      // A run that stops before it comes to that record, or before the row finishing it went
      // out, leaves it as it was.
      const std::string porta = b.entradas.porta;
      b.entradas.porta = "";
      EXPECT_NE(b.Rodar(), "");
      EXPECT_EQ(b.trabalho.Resumo().parcial, feito);
      b.entradas.porta = porta;
      Parar deNovo;
      TrabalhoEtiquetas parado{b.entradas, b.fontes, b.etq, [](int) {}, &deNovo};
      EXPECT_THROW(parado.bEtqCarreirasClick(), etq::Cancelado);
      EXPECT_EQ(parado.Resumo().parcial, feito);
    }
    b.log.clear();
    const ResumoTrabalho contado = ContarTrabalho(b.entradas, b.fontes);
    ASSERT_EQ(b.Rodar(), "");
    EXPECT_EQ(Linhas(b, 50, 550), c.resto);
    EXPECT_EQ(contado.etiquetas, b.trabalho.Resumo().etiquetas);
    EXPECT_EQ(contado.carreiras, b.trabalho.Resumo().carreiras);
  }
}

TEST(Trabalho, AnotherJobOrRecordStartsAfresh) {
  struct Caso {
    const char* nome;
    std::function<void(Bancada&)> mudar;
    std::string linhas;
  };
  const std::string resto = "1@1 | 2@1 2@2 | 2@1";
  const std::string tudo = "1@1 1@2 | 1@1 | 2@1 2@2 | 2@1";
  const Caso casos[] = {
      /* 0*/ {"the same job", [](Bancada&) {}, resto},
      /* 1*/ {"another start column: still the same job", [](Bancada& b) { b.entradas.ignorar = 1; },
              "1@2 | 2@2 | 2@1 2@2"},
      /* 2*/ {"other copies", [](Bancada& b) { b.entradas.copias = "4"; },
              "1@1 1@2 | 1@1 1@2 | 2@1 2@2 | 2@1 2@2"},
      /* 3*/ {"another format", [](Bancada& b) { b.entradas.formato = 1; }, ""},
      /* 4*/ {"another filter", [](Bancada& b) {
                b.entradas.filtro = 5;
                b.Fonte(IdFonte::GridProdAll).registros = b.Fonte(IdFonte::ProdCod).registros;
              }, tudo},
      /* 5*/ {"the record edited", [](Bancada& b) {
                b.Fonte(IdFonte::ProdCod).registros[0]["PRODUTO_NOME"] = "FEIJAO";
              }, tudo},
      /* 6*/ {"another record in its place", [](Bancada& b) {
                auto& r = b.Fonte(IdFonte::ProdCod).registros;
                r.erase(r.begin());
                r.push_back(Produto(3));
              }, "2@1 2@2 | 2@1 | 3@1 3@2 | 3@1"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Bancada b;
    Parar parar;
    parar.depoisDe = 1;
    TrabalhoEtiquetas trabalho{b.entradas, b.fontes, b.etq, [](int) {}, &parar};
    b.entradas.campos = 4;
    b.entradas.copias = "3";
    b.Fonte(IdFonte::ProdCod).registros = {Produto(1), Produto(2)};
    EXPECT_THROW(trabalho.bEtqCarreirasClick(), etq::Cancelado);
    ASSERT_TRUE(trabalho.Resumo().parcial.has_value());
    b.entradas.retomar = trabalho.Resumo().parcial;
    c.mudar(b);
    b.log.clear();
    ASSERT_EQ(b.Rodar(), "");
    if (b.entradas.formato == 0) {
      EXPECT_EQ(Linhas(b, 50, 550), c.linhas);
    } else {
      EXPECT_EQ(b.trabalho.Resumo().etiquetas, 6);  // format 1 has other columns
    }
  }
}
