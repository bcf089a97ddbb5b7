// Every label format, field arrangement and printer profile drawn with the longest values of the
// demo database, as pictures for a look by eye and a report for the shop of every element that
// leaves its label or runs into the neighbouring label. Overflow is reported, never failed on:
// the test fails only when the job or the drawing breaks, or when a row draws nothing at all.
//
// Pictures: <build>/layouts/<profile>/<screen>-<source>-<format>[-<arrangement>].png;
// report: <build>/layouts/relatorio.txt. Both paths are printed in the test log.
//
// A shelf label has no sheet of its own: it is drawn as one label as wide as what its elements
// cover from column 0, rounded up to a whole millimetre, but never wider than the 104 mm print
// head of both printers, and as high as what they cover from the origin's edge, rounded up to a
// whole millimetre. So a shelf element is reported only when it runs past the print head or past
// the edge the printer counts from.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "../labels/Fakes.h"
#include "Apoio.h"
#include "labels/Textos.h"
#include "render/Folhas.h"
#include "render/ImpressoraVirtual.h"
#include "render/LeitorPpla.h"
#include "render/Renderizador.h"

namespace {

namespace fs = std::filesystem;
using labels::teste::Registro;

constexpr int kDpi = 203;
constexpr double kCabecaMm = 104;  // print width of the OS-214 Plus and of the L42

// ---- the longest values of the demo data ----

// The values of every "INSERT INTO <table> VALUES (...)" line, by table; NULL reads as "".
std::map<std::string, std::vector<std::vector<std::string>>> LerInserts(const fs::path& arquivo) {
  std::ifstream f(arquivo);
  std::map<std::string, std::vector<std::vector<std::string>>> tabelas;
  const std::string inicio = "INSERT INTO ";
  for (std::string linha; std::getline(f, linha);) {
    if (linha.rfind(inicio, 0) != 0) continue;
    const std::size_t fimNome = linha.find(' ', inicio.size());
    const std::size_t abre = linha.find('(', fimNome);
    if (fimNome == std::string::npos || abre == std::string::npos) continue;
    std::vector<std::string> valores;
    std::string atual;
    bool aspas = false;
    for (std::size_t i = abre + 1; i < linha.size(); ++i) {
      const char c = linha[i];
      if (aspas) {
        if (c == '\'' && i + 1 < linha.size() && linha[i + 1] == '\'') {
          atual += '\'';
          ++i;
        } else if (c == '\'') {
          aspas = false;
        } else {
          atual += c;
        }
      } else if (c == '\'') {
        aspas = true;
      } else if (c == ',' || c == ')') {
        if (atual == "NULL") atual.clear();
        valores.push_back(atual);
        atual.clear();
        if (c == ')') break;
      } else if (c != ' ') {
        atual += c;
      }
    }
    tabelas[linha.substr(inicio.size(), fimNome - inicio.size())].push_back(valores);
  }
  return tabelas;
}

struct Maiores {
  std::string cod, nome, preco, codigoBarra, referencia, fornecedor;
  std::string cliente, endereco, complemento, numero, bairro, cep, cidade, estado;
};

// Each field the longest the demo data holds, wherever it comes from (first one on a tie); the
// price is the highest, the bar code the first EAN-13 one, so every layout prints a symbol.
Maiores MaioresDaDemo() {
  const auto t = LerInserts(ETQ_DADOS_DEMO);
  Maiores m;
  const auto maior = [&](const char* tabela, std::size_t coluna, std::string& destino,
                         const std::string& classe = "") {
    for (const auto& v : t.at(tabela))
      if (coluna < v.size() && (classe.empty() || v.at(2) == classe) &&
          labels::Comprimento(v[coluna]) > labels::Comprimento(destino))
        destino = v[coluna];
  };
  maior("emp_produto", 0, m.cod);
  maior("emp_produto", 1, m.nome);
  for (const auto& v : t.at("emp_produto"))
    if (m.preco.empty() || std::stod(v.at(3)) > std::stod(m.preco)) m.preco = v.at(3);
  for (const auto& v : t.at("emp_produto_fornecedor"))
    if (m.codigoBarra.empty() && v.at(3).size() == 13) m.codigoBarra = v.at(3);
  maior("emp_produto_fornecedor", 4, m.referencia);
  maior("ent", 1, m.fornecedor, "FOR");
  maior("ent", 1, m.cliente, "CLI");
  // Addresses and cities of customers only: suppliers' addresses never reach a label.
  std::vector<std::string> clientes, cidades;
  for (const auto& v : t.at("ent"))
    if (v.at(2) == "CLI") clientes.push_back(v.at(0));
  const auto de = [](const std::vector<std::string>& ids, const std::string& id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
  };
  for (const auto& v : t.at("ent_end")) {
    if (!de(clientes, v.at(1))) continue;
    cidades.push_back(v.at(7));
    for (const auto& [coluna, destino] :
         {std::pair{2, &m.endereco}, {3, &m.complemento}, {4, &m.numero}, {5, &m.bairro},
          {6, &m.cep}})
      if (labels::Comprimento(v.at(coluna)) > labels::Comprimento(*destino)) *destino = v.at(coluna);
  }
  for (const auto& v : t.at("cid"))
    if (de(cidades, v.at(0)) && labels::Comprimento(v.at(1)) > labels::Comprimento(m.cidade)) {
      m.cidade = v.at(1);
      for (const auto& uf : t.at("uf"))
        if (uf.at(0) == v.at(2)) m.estado = uf.at(1);
    }
  return m;
}

Registro Produto(const Maiores& m, int quantidade) {
  return {{"TARCALC_STATUSINSERCAO", "T"}, {"COD", m.cod},
          {"PRODUTO_NOME", m.nome},        {"PRECO", m.preco},
          {"CODIGO_BARRA", m.codigoBarra}, {"REFERENCIA", m.referencia},
          {"FORNECEDOR", m.fornecedor},    {"QTD", std::to_string(quantidade)}};
}

Registro Cliente(const Maiores& m, bool complemento) {
  return {{"TARCALC_STATUSINSERCAO", "T"}, {"NOME", m.cliente},
          {"ENDERECO", m.endereco},        {"COMPLEMENTO", complemento ? m.complemento : ""},
          {"NUMERO", m.numero},            {"BAIRRO", m.bairro},
          {"CEP", m.cep},                  {"CIDADE", m.cidade},
          {"ESTADO", m.estado}};
}

// A free-text line of exactly `n` characters that shows where it ends: "1:34567890123...".
std::string LinhaLivre(int linha, int n) {
  std::string s = std::to_string(linha) + ":";
  while (static_cast<int>(s.size()) < n) s += static_cast<char>('0' + (s.size() + 1) % 10);
  return s;
}

// ---- the cases ----

struct Caso {
  labels::Perfil perfil;
  std::string arquivo;    // picture name without ".png"
  int tela = 0, filtro = 0, formato = 0, campos = 0;
  const char* geometria;  // sheet name; nullptr: a shelf label, sized from its elements
  int colunas = 1;
  Registro registro;
  std::array<std::string, 5> linhas = {};
};

std::vector<Caso> Casos(const Maiores& m) {
  std::vector<Caso> casos;
  const char* const produtos[] = {"2x52x25", "2x50x30", "3x33x22"};
  const char* const fontes[] = {"codigo", "nota", "grade"};  // cbxFiltro 0, 1, 2
  const char* const gondolas[] = {"gondola-codigo", "gondola-referencia"};
  const char* const clientes[] = {"100x40", "2x50x30"};
  const char* const textos[] = {"100x40", "2x52x25", "2x50x30", "3x33x22"};
  for (const auto perfil : {labels::Perfil::Argox, labels::Perfil::Elgin}) {
    for (int filtro = 0; filtro < 3; ++filtro) {
      for (int formato = 0; formato < 3; ++formato) {
        const int colunas = formato == 2 ? 3 : 2;
        for (int campos = 0; campos < 5; ++campos)
          casos.push_back({perfil,
                           std::string("produtos-") + fontes[filtro] + "-" + produtos[formato] +
                               "-" + std::to_string(campos + 1),
                           0, filtro, formato, campos, produtos[formato], colunas,
                           Produto(m, colunas)});
      }
      for (int formato = 3; formato < 5; ++formato)
        casos.push_back({perfil, std::string("produtos-") + fontes[filtro] + "-" + gondolas[formato - 3],
                         0, filtro, formato, 0, nullptr, 1, Produto(m, 1)});
    }
    casos.push_back({perfil, "clientes-100x40", 1, 0, 0, 0, clientes[0], 1, Cliente(m, true)});
    for (const bool complemento : {false, true})
      casos.push_back({perfil,
                       std::string("clientes-2x50x30-") +
                           (complemento ? "com-complemento" : "sem-complemento"),
                       1, 0, 1, 0, clientes[1], 2, Cliente(m, complemento)});
    for (int formato = 0; formato < 4; ++formato) {
      // The window's edits hold 64 characters on the single label, 28 on 3 × 33 × 22, else 42.
      const int limite = formato == 0 ? 64 : formato == 3 ? 28 : 42;
      Caso c{perfil, std::string("texto-") + textos[formato], 2, 0, formato, 0, textos[formato],
             formato == 0 ? 1 : formato == 3 ? 3 : 2, {}};
      for (int i = 0; i < 5; ++i) c.linhas[static_cast<std::size_t>(i)] = LinhaLivre(i + 1, limite);
      casos.push_back(c);
    }
  }
  return casos;
}

// The stream the print job sends for one case, every column of one row filled.
std::string Fluxo(const Caso& c) {
  labels::teste::Bancada b;
  b.entradas.impressora = static_cast<int>(c.perfil);
  b.entradas.tela = c.tela;
  b.entradas.filtro = c.filtro;
  b.entradas.formato = c.formato;
  b.entradas.campos = c.campos;
  b.entradas.copias = std::to_string(c.colunas);
  for (std::size_t i = 0; i < 5; ++i) b.entradas.linhas[i] = c.linhas[i];
  for (auto id : {labels::IdFonte::ProdCod, labels::IdFonte::ProdNota, labels::IdFonte::GridProdAll,
                  labels::IdFonte::ClienteCod})
    b.Fonte(id).registros = {c.registro};
  const std::string erro = b.Rodar();
  EXPECT_EQ(erro, "");
  std::ifstream f(b.saida, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// ---- measuring ----

double Mm(int pontos) { return pontos * 25.4 / kDpi; }

std::string CaixaTexto(const render::Caixa& c) {
  char s[96];
  std::snprintf(s, sizeof s, "x %.1f a %.1f, y %.1f a %.1f mm", Mm(c.x), Mm(c.Direita()), Mm(c.y),
                Mm(c.Baixo()));
  return s;
}

// A shelf label: what the elements cover from column 0 and from the origin's edge, drawn on a
// sheet larger than any shelf layout, rounded up to whole millimetres and cut at the head.
render::Geometria GeometriaDaGondola(const std::string& fluxo, render::OpcoesRender o) {
  constexpr double kAltaMm = 80;
  o.geometria = render::GeometriaUnica(kCabecaMm, kAltaMm);
  const auto r = render::Renderizar(fluxo, o);
  const int alta = render::MmParaPontos(kAltaMm, kDpi);
  int largura = 1, altura = 1;
  for (const auto& f : r.formularios)
    for (const auto& e : f.elementos) {
      largura = std::max(largura, e.caixa.Direita());
      altura = std::max(altura, o.origem == render::Origem::Baixo ? alta - e.caixa.y
                                                                  : e.caixa.Baixo());
    }
  return render::GeometriaUnica(std::min(kCabecaMm, std::ceil(Mm(largura))), std::ceil(Mm(altura)));
}

// What an element does wrong on its label, in millimetres; "" when it stays inside.
std::string Excesso(const render::Caixa& e, const render::Geometria& g, int coluna) {
  const render::Caixa l = render::CaixaDaEtiqueta(g, coluna, kDpi);
  std::vector<std::string> partes;
  const auto sai = [&](int pontos, const char* lado) {
    if (pontos <= 0) return;
    char s[64];
    std::snprintf(s, sizeof s, "%.1f mm %s", Mm(pontos), lado);
    partes.push_back(s);
  };
  sai(l.x - e.x, "à esquerda");
  sai(e.Direita() - l.Direita(), "à direita");
  sai(l.y - e.y, "acima");
  sai(e.Baixo() - l.Baixo(), "abaixo");
  for (const int vizinha : {coluna - 1, coluna + 1}) {
    if (vizinha < 0 || vizinha >= g.colunas) continue;
    const render::Caixa v = render::CaixaDaEtiqueta(g, vizinha, kDpi);
    const int dentro = std::min(e.Direita(), v.Direita()) - std::max(e.x, v.x);
    if (dentro > 0) {
      char s[64];
      std::snprintf(s, sizeof s, "entra %.1f mm na etiqueta %d", Mm(dentro), vizinha + 1);
      partes.push_back(s);
    }
  }
  std::string r;
  for (const auto& p : partes) r += (r.empty() ? "" : "; ") + p;
  return r;
}

class RelatorioLayouts : public labels::teste::LayoutBr {};

TEST_F(RelatorioLayouts, TodosOsFormatosNasDuasImpressorasComOsMaioresValores) {
  const Maiores m = MaioresDaDemo();
  ASSERT_FALSE(m.nome.empty());
  ASSERT_EQ(m.codigoBarra.size(), 13u);

  const fs::path pasta = ETQ_PASTA_LAYOUTS;
  fs::remove_all(pasta);
  std::ostringstream relatorio;
  relatorio << "Elementos que saem da sua etiqueta ou entram na vizinha, com os maiores valores "
               "da base de demonstração\n"
            << "produto: " << m.nome << " | ref. " << m.referencia << " | fornecedor "
            << m.fornecedor << " | cod. " << m.cod << " | preço " << m.preco << "\n"
            << "cliente: " << m.cliente << " | " << m.endereco << ", " << m.numero << " | "
            << m.complemento << " | " << m.bairro << " | " << m.cep << " | " << m.cidade << " - "
            << m.estado << "\n\n";
  int achados = 0;
  std::ostringstream sobreposicoes;

  for (const Caso& c : Casos(m)) {
    SCOPED_TRACE(std::string(labels::ChavePerfil(c.perfil)) + " " + c.arquivo);
    const std::string fluxo = Fluxo(c);
    const auto lido = render::LerFluxoPpla(fluxo);
    for (const auto& p : lido.problemas) ADD_FAILURE() << "linha " << p.linha << ": " << p.mensagem;

    render::OpcoesRender o;
    o.dpi = kDpi;
    render::AplicarPerfil(o, c.perfil == labels::Perfil::Argox ? render::Perfil::Argox
                                                               : render::Perfil::Elgin);
    o.geometria = c.geometria ? *render::GeometriaPorNome(c.geometria) : GeometriaDaGondola(fluxo, o);
    render::Resultado r = render::Renderizar(fluxo, o);
    ASSERT_EQ(r.formularios.size(), 1u) << "one row per case";
    const auto& elementos = r.formularios[0].elementos;
    ASSERT_FALSE(elementos.empty());
    // The job places the labels column by column, each with the same number of elements.
    ASSERT_EQ(elementos.size() % static_cast<std::size_t>(c.colunas), 0u);
    const std::size_t porEtiqueta = elementos.size() / static_cast<std::size_t>(c.colunas);

    const fs::path destino = pasta / labels::ChavePerfil(c.perfil);
    fs::create_directories(destino);
    const fs::path png = destino / (c.arquivo + ".png");
    ASSERT_TRUE(r.formularios[0].imagem.save(QString::fromStdString(png.string()), "PNG"));
    std::cout << png.string() << '\n';

    const std::string nomeCaso = std::string(labels::ChavePerfil(c.perfil)) + "  " + c.arquivo;
    if (!c.geometria)
      relatorio << nomeCaso << ": gôndola desenhada em " << o.geometria.larguraEtiquetaMm << " x "
                << o.geometria.alturaEtiquetaMm << " mm\n";
    for (const auto& p : r.problemas)
      relatorio << nomeCaso << ": linha " << p.linha << ": " << p.mensagem << '\n';
    for (std::size_t i = 0; i < elementos.size(); ++i) {
      const auto& e = elementos[i];
      const int coluna = static_cast<int>(i / porEtiqueta);
      const std::string excesso = Excesso(e.caixa, o.geometria, coluna);
      if (excesso.empty()) continue;
      ++achados;
      relatorio << nomeCaso << "  etiqueta " << coluna + 1 << "  \"" << e.registro.substr(15)
                << "\"\n    elemento " << CaixaTexto(e.caixa) << "; etiqueta "
                << CaixaTexto(render::CaixaDaEtiqueta(o.geometria, coluna, kDpi)) << "\n    "
                << excesso << '\n';
    }
    // Within the first label only: every label of the row holds the same elements.
    for (std::size_t i = 0; i < porEtiqueta; ++i)
      for (std::size_t j = i + 1; j < porEtiqueta; ++j) {
        const auto &a = elementos[i].caixa, &b = elementos[j].caixa;
        const int dx = std::min(a.Direita(), b.Direita()) - std::max(a.x, b.x);
        const int dy = std::min(a.Baixo(), b.Baixo()) - std::max(a.y, b.y);
        if (dx <= 0 || dy <= 0) continue;
        char s[64];
        std::snprintf(s, sizeof s, "%.1f x %.1f mm", Mm(dx), Mm(dy));
        sobreposicoes << nomeCaso << "  \"" << elementos[i].registro.substr(15) << "\" e \""
                      << elementos[j].registro.substr(15) << "\": " << s << '\n';
      }
  }
  relatorio << '\n' << achados << " elementos fora da sua etiqueta\n\n"
            << "Elementos que se sobrepõem na mesma etiqueta\n\n"
            << sobreposicoes.str();

  std::ofstream(pasta / "relatorio.txt") << relatorio.str();
  std::cout << "\n" << (pasta / "relatorio.txt").string() << "\n\n" << relatorio.str();
}

}  // namespace
