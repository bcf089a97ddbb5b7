// Label formats read from descriptions: the built-ins as stored, a shop's file through the job,
// and the messages of files that cannot serve.
#include <gtest/gtest.h>

#include <fstream>

#include "Fakes.h"
#include "labels/DescricaoFormato.h"
#include "labels/Embutidos.h"
#include "labels/Formatos.h"
#include "../ArquivosTeste.h"

using namespace labels;
using namespace labels::teste;

namespace {

// A product format of the shop's: 40 x 25, three columns, one field arrangement, the second and
// third columns placed by the roll.
constexpr const char* kTresColunas = R"({
  "formato": 1,
  "nome": "Gôndola pequena 40 x 25",
  "tela": "produtos",
  "rolo": {"colunas": 3, "largura": 40, "altura": 25, "espaco": 2},
  "impressoras": [
    {
      "perfis": ["argox", "elgin"],
      "elementos": [
        {"texto": "{PRODUTO_NOME:12,sem acentos}", "fonte": 1, "multiplicador": [1, 2], "y": 180, "x": 20},
        {"texto": "R$ {PRECO}", "fonte": 2, "multiplicador": [1, 2], "y": 120, "x": [30]},
        {"barras": "{CODIGO_BARRA}", "tipo": "Code 128", "larguras": [2, 1], "altura": 60, "digitos": false, "y": 20, "x": 25}
      ]
    }
  ]
}
)";

class PastaTemporaria {
public:
  PastaTemporaria()
      : pasta(std::filesystem::temp_directory_path() / ("formatos-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(pasta);
    std::filesystem::create_directories(pasta);
  }
  ~PastaTemporaria() { std::filesystem::remove_all(pasta); }
  void Gravar(const std::string& nome, const std::string& texto) const {
    std::ofstream(pasta / nome, std::ios::binary) << texto;
  }
  std::filesystem::path pasta;
};

}  // namespace

// The exporter writes every built-in back exactly as it is stored: a format a shop exports and
// reads again is the same format, and the stored files stay in the one form diffs compare.
TEST(Descricoes, EmbutidasSeEscrevemComoEstao) {
  for (const DescricaoEmbutida& d : DescricoesEmbutidas())
    EXPECT_EQ(EscreverFormato(LerFormato(d.texto, std::string(d.arquivo))), d.texto) << d.arquivo;
}

TEST(Descricoes, ArquivoQuebradoNomeiaLinhaECampo) {
  const std::string base = R"({
  "formato": 1,
  "nome": "Teste",
  "tela": "clientes",
  "rolo": {"colunas": 2, "largura": 50, "altura": 30, "espaco": 3},
  "impressoras": [{"perfis": ["argox"], "elementos": [
    ELEMENTO
  ]}]
}
)";
  const auto com = [&](const std::string& elemento) {
    std::string t = base;
    t.replace(t.find("ELEMENTO"), 8, elemento);
    return t;
  };
  const std::string valido = com(R"({"texto": "A", "fonte": 1, "y": 1, "x": 1})");
  struct Caso {
    std::string texto, mensagem;
  };
  const Caso casos[] = {
      /*0*/ {com(R"({"texto": "{NOME}", "fotne": 1, "y": 1, "x": 1})"),
             "f.json, linha 7, campo \"fotne\": campo desconhecido aqui"},
      /*1*/ {com(R"({"texto": "{NOME}", "fonte": 12, "y": 1, "x": 1})"),
             "f.json, linha 7, campo \"fonte\": deve ser um número inteiro de 0 a 9"},
      /*2*/ {com(R"({"texto": "{PRECO}", "fonte": 1, "y": 1, "x": 1})"),
             "f.json, linha 7, campo \"texto\": {PRECO} não é um campo desta tela"},
      /*3*/ {com(R"({"texto": "{NOME:vinte}", "fonte": 1, "y": 1, "x": 1})"),
             "campo \"texto\": \"{NOME:vinte}\": \"vinte\" não é uma opção do campo NOME"},
      /*4*/ {com(R"({"texto": "{NOME", "fonte": 1, "y": 1, "x": 1})"), "\"{\" sem \"}\""},
      /*5*/ {com(R"({"texto": "A", "fonte": 1, "y": 1, "x": [1, 2, 3]})"),
             "linha 7, campo \"x\": diga de 1 a 2 posições (uma por coluna)"},
      /*6*/ {com(R"({"barras": "{NOME}", "tipo": "QR", "larguras": [2, 2], "altura": 5, "y": 1, "x": 1})"),
             "campo \"tipo\": \"QR\" não é um código de barras"},
      /*7*/ {com(R"({"texto": "A", "fonte": 1, "y": 1, "x": 1},)"), "f.json, linha 8: o texto não é JSON válido"},
      /*8*/ {std::string(valido).replace(valido.find("\"formato\": 1"), 12, "\"formato\": 2"),
             "f.json, linha 2, campo \"formato\": descrição da versão 2, mais nova que este programa"},
      // The printer driver has no command for them yet: refused when read, not when printing.
      /*10*/ {com(R"({"caixa": {"largura": 10, "altura": 10, "espessura": 1}, "y": 1, "x": 1})"),
              "f.json, linha 7, campo \"caixa\": linhas e caixas ainda não são impressas"},
      /*9*/ {std::string(valido).replace(valido.find("\"argox\""), 7, "\"zebra\""),
             "f.json, linha 6, campo \"perfis\": \"zebra\" não é uma impressora"},
  };
  for (std::size_t i = 0; i < std::size(casos); ++i) {
    try {
      LerFormato(casos[i].texto, "f.json");
      ADD_FAILURE() << "case " << i << " read";
    } catch (const EFormato& e) {
      EXPECT_NE(std::string(e.what()).find(casos[i].mensagem), std::string::npos)
          << "case " << i << ": " << e.what();
    }
  }
}

// One bad file in a folder is left out with its reason; the good one beside it still loads,
// after the built-ins.
TEST(Catalogo, ArquivoQuebradoNaoImpedeOsOutros) {
  PastaTemporaria p;
  p.Gravar("a-quebrado.json", "{\n  \"formato\": 1,\n  \"nome\": 3\n}\n");
  p.Gravar("b-bom.json", kTresColunas);
  p.Gravar("leia-me.txt", "not a format");
  // A link where this system lets its user make one (not under Wine): refused, never followed.
  const bool link = ::teste::CriarLink(p.pasta / "b-bom.json", p.pasta / "c-link.json");
  const CatalogoFormatos c = CatalogoFormatos::ComPastas({{p.pasta, Origem::Loja}});
  const auto produtos = c.DaTela(telaProdutos);
  ASSERT_EQ(produtos.size(), FormatosDaTela(telaProdutos).size() + 1);
  EXPECT_EQ(produtos.back().nome, " Gôndola pequena 40 x 25");
  EXPECT_EQ(produtos.back().origem, Origem::Loja);
  EXPECT_EQ(c.PeloNome(telaProdutos, "Gôndola pequena 40 x 25"), static_cast<int>(produtos.size()) - 1);
  ASSERT_EQ(c.Recusados().size(), link ? 2u : 1u);
  EXPECT_NE(c.Recusados()[0].motivo.find("linha 3, campo \"nome\": deve ser um texto"), std::string::npos)
      << c.Recusados()[0].motivo;
  if (link) EXPECT_NE(c.Recusados()[1].motivo.find("é um link"), std::string::npos) << c.Recusados()[1].motivo;
}

// The shop's three-column format through the job: two records, four and two copies, from the
// second column. Positions of the later columns step by 420 (40 mm + 2 mm gap).
TEST_F(LayoutBr, FormatoDaLojaTresColunas) {
  PastaTemporaria p;
  p.Gravar("pequena.json", kTresColunas);
  const CatalogoFormatos c = CatalogoFormatos::ComPastas({{p.pasta, Origem::Usuario}});
  ASSERT_TRUE(c.Recusados().empty()) << c.Recusados()[0].motivo;
  Registro a = ProdutoPadrao();
  Registro b = ProdutoPadrao("12345");
  b["PRODUTO_NOME"] = "CAFÉ";
  b["PRECO"] = "7.9";
  const auto etiqueta = [](int coluna, const std::string& nome, const std::string& preco,
                           const std::string& barras) {
    const auto x = [&](int base) {
      char s[16];
      std::snprintf(s, sizeof s, "%04d", base + 420 * coluna);
      return std::string(s);
    };
    return std::vector<std::string>{"11120000180" + x(20) + nome, "12120000120" + x(30) + "R$ " + preco,
                                    "1e210600020" + x(25) + barras};
  };
  Pedido pedido{.formato = static_cast<int>(c.DaTela(telaProdutos).size()) - 1, .ignorar = 1,
                .copias = "2", .registros = {a, b}, .formatos = &c};
  for (const int impressora : {0, 1}) {
    pedido.impressora = impressora;
    const auto linhas = Imprimir(pedido);
    const auto pa = [&](int col) { return etiqueta(col, "PAO DE ACUCA", "1.234,50", "7891234567895"); };
    const auto pb = [&](int col) { return etiqueta(col, "CAFE", "7,90", "12345"); };
    EXPECT_EQ(linhas, Juntar({Linha(Juntar({pa(1), pa(2)})), Linha(Juntar({pb(1), pb(2)}))}))
        << "impressora " << impressora;
  }
}
