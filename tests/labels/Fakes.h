#pragma once
// Small in-memory stand-ins for the window and the record sources, and a bench that runs one
// print job into a file port and gives back what the printer received.

#include <array>
#include <clocale>
#include <filesystem>
#include <initializer_list>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "etq/MvkETQ.h"
#include "labels/CatalogoFormatos.h"
#include "settings/Conversao.h"
#include "labels/FonteRegistros.h"
#include "labels/TrabalhoEtiquetas.h"

namespace labels::teste {

// A record: field name to value as text; a missing field reads as NULL.
using Registro = std::map<std::string, std::string>;

class FonteFake : public FonteRegistros {
public:
  std::vector<Registro> registros;
  std::vector<std::string> reaberturas;  // "()", "(123)", "('NF-1')"
  int primeiros = 0;

  void First() override {
    ++primeiros;
    pos = 0;
  }
  void Next() override { ++pos; }
  bool Eof() const override { return pos >= registros.size(); }
  std::string AsString(const std::string& campo) const override {
    const auto& r = registros.at(pos);
    const auto it = r.find(campo);
    return it == r.end() ? std::string() : it->second;
  }
  std::int32_t AsInteger(const std::string& campo) const override {
    const std::string v = AsString(campo);
    return v.empty() ? 0 : settings::StrToInt(v);
  }
  // "1234.5" -> 12345000 ten-thousandths; a price is never a double here either.
  Moeda AsCurrency(const std::string& campo) const override {
    const std::string v = AsString(campo);
    if (v.empty()) return {};
    const bool negativo = v[0] == '-';
    const std::size_t inicio = negativo ? 1 : 0;
    const std::size_t ponto = v.find('.');
    std::int64_t inteiro = std::stoll(v.substr(inicio, ponto - inicio));
    std::string fracao = ponto == std::string::npos ? "" : v.substr(ponto + 1);
    fracao.resize(4, '0');
    const std::int64_t total = inteiro * 10000 + std::stoll(fracao);
    return {negativo ? -total : total};
  }
  void Reabrir() override { reaberturas.push_back("()"); }
  void Reabrir(std::int32_t p) override { reaberturas.push_back("(" + std::to_string(p) + ")"); }
  void Reabrir(const std::string& p) override { reaberturas.push_back("('" + p + "')"); }

private:
  std::size_t pos = 0;
};

class ProvedorFake : public ProvedorFontes {
public:
  std::map<IdFonte, FonteFake> fontes;
  std::int32_t codigo = 0;
  std::string nota;

  FonteRegistros& Fonte(IdFonte id) override { return fontes[id]; }
  std::int32_t FiltroCodigo() const override { return codigo; }
  std::string FiltroNota() const override { return nota; }
};

// The window's controls, and the printer activation as the settings tab does it.
class EntradasFake : public EntradasTrabalho {
public:
  explicit EntradasFake(etq::TMvkETQ& e) : etq(e) {}

  int impressora = 0, tela = 0, filtro = 0, formato = 0, campos = 0, ignorar = 0;
  std::string copias = "1", avanco = "0";
  std::string linhas[5];
  std::string porta;
  int ativacoes = 0;
  bool continuar = false;
  std::optional<Interrupcao> retomar;
  const CatalogoFormatos* formatos = nullptr;  // none: the built-ins

  int IndiceImpressora() const override { return impressora; }
  int IndiceTela() const override { return tela; }
  int IndiceFiltro() const override { return filtro; }
  int IndiceEtq() const override { return formato; }
  int IndiceCampos() const override { return campos; }
  int IndiceIgnorar() const override { return ignorar; }
  std::string TextoCopias() const override { return copias; }
  std::string TextoAvanco() const override { return avanco; }
  std::string TextoCampo(int linha) const override { return linhas[linha - 1]; }
  bool ContinuarCarreira() const override { return continuar; }
  std::optional<Interrupcao> Retomar() const override { return retomar; }
  const CatalogoFormatos& Formatos() const override {
    return formatos != nullptr ? *formatos : CatalogoFormatos::Embutidos();
  }
  void AtivarImpressora() override {
    ++ativacoes;
    etq.SetDPI(etq::TMvkETQDPI::dpi203);
    etq.SetModelo(etq::TMvkETQModelo::etqPpla);
    etq.SetPorta(porta);
    etq.SetLimparMemoria(true);
    etq.Ativar();
  }

private:
  etq::TMvkETQ& etq;
};

// Sets LC_NUMERIC for one test and puts the previous one back.
class LocaleNumerico {
public:
  explicit LocaleNumerico(const char* nome) : LocaleNumerico({nome}) {}
  // The first of `nomes` the system has (one locale goes by other names on Windows).
  LocaleNumerico(std::initializer_list<const char*> nomes)
      : anterior(std::setlocale(LC_NUMERIC, nullptr)) {
    ok = false;
    for (const char* nome : nomes)
      if (std::setlocale(LC_NUMERIC, nome) != nullptr) {
        ok = true;
        break;
      }
  }
  ~LocaleNumerico() { std::setlocale(LC_NUMERIC, anterior.c_str()); }
  bool ok = true;

private:
  std::string anterior;
};

// One job's world: the component printing into a file, the fakes, and the call log.
struct Bancada {
  std::filesystem::path pasta;
  std::filesystem::path saida;
  std::vector<std::string> log;     // every component record, plus "pausa" for each pause
  etq::TMvkETQ etq;
  EntradasFake entradas{etq};
  ProvedorFake fontes;
  TrabalhoEtiquetas trabalho{entradas, fontes, etq, [this](int ms) {
                               log.push_back("pausa " + std::to_string(ms));
                             }};

  Bancada() {
    pasta = std::filesystem::temp_directory_path() /
            ("labels-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(pasta);
    std::filesystem::create_directories(pasta);
    saida = pasta / "saida.prn";
    entradas.porta = "FILE:" + saida.string();
    etq.OnGravarLog = [this](const std::string& linha, bool&) { log.push_back(linha); };
  }
  ~Bancada() {
    etq.OnGravarLog = nullptr;
    std::filesystem::remove_all(pasta);
  }

  FonteFake& Fonte(IdFonte id) { return fontes.fontes[id]; }

  // What reached the printer, one command a line, STX written as [STX].
  std::vector<std::string> Linhas() const {
    std::ifstream f(saida, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    std::vector<std::string> linhas;
    std::string atual;
    for (char c : s.str()) {
      if (c == '\r') {
        linhas.push_back(atual);
        atual.clear();
      } else if (c == '\x02') {
        atual += "[STX]";
      } else {
        atual += c;
      }
    }
    if (!atual.empty()) linhas.push_back(atual);
    return linhas;
  }

  // The job's error message, or "" when it ran to the end.
  std::string Rodar() {
    try {
      trabalho.bEtqCarreirasClick();
    } catch (const std::exception& e) {
      return e.what();
    }
    return "";
  }
};

// A row as the printer gets it: start block, the labels' commands, end block.
inline std::vector<std::string> Linha(const std::vector<std::string>& corpo, int copias = 1,
                                      int avanco = 0) {
  std::vector<std::string> r = {"[STX]L", "[STX]V0", "[STX]m", "[STX]Q", "H10", "D11"};
  r.insert(r.end(), corpo.begin(), corpo.end());
  char q[16], f[16];
  std::snprintf(q, sizeof q, "Q%04d", copias);
  std::snprintf(f, sizeof f, "%03d", avanco + 220);
  r.insert(r.end(), {q, "E", std::string("[STX]f") + f, "[STX]Q"});
  return r;
}

inline std::vector<std::string> Juntar(const std::vector<std::vector<std::string>>& linhas) {
  std::vector<std::string> r;
  for (const auto& l : linhas) r.insert(r.end(), l.begin(), l.end());
  return r;
}

// The records the layout streams are worked out from. Names and suppliers are 30 characters long
// so that the cuts at 27 and 21 show; every accent here is one the job removes itself.
inline Registro ProdutoPadrao(const std::string& codigoBarra = "7891234567895") {
  return {{"TARCALC_STATUSINSERCAO", "T"},
          {"COD", "123"},
          {"PRODUTO_NOME", "PÃO DE AÇÚCAR COM CAFÉ 500G AB"},
          {"FORNECEDOR", "DISTRIBUIDORA SÃO JOÃO LTDA ME"},
          {"REFERENCIA", "ÁGUA-TÔNICA-12345678"},
          {"PRECO", "1234.5"},
          {"CODIGO_BARRA", codigoBarra},
          {"QTD", "1"}};
}
inline Registro ClientePadrao(const std::string& complemento) {
  return {{"TARCALC_STATUSINSERCAO", "T"}, {"NOME", "JOSÉ DA CONCEIÇÃO"},
          {"ENDERECO", "RUA SÃO BENTO"},   {"COMPLEMENTO", complemento},
          {"NUMERO", "45"},                {"BAIRRO", "CENTRO HISTÓRICO"},
          {"CEP", "01010-000"},            {"CIDADE", "SÃO PAULO"},
          {"ESTADO", "SP"}};
}

// What a layout test asks for: the selectors, the copies and the records of the source walked.
struct Pedido {
  int impressora = 0, tela = 0, filtro = 0, formato = 0, campos = 0, ignorar = 0;
  std::string copias = "1";
  std::vector<Registro> registros = {ProdutoPadrao()};
  std::array<std::string, 5> linhas = {};
  bool continuar = false;
  const CatalogoFormatos* formatos = nullptr;
};

inline std::vector<std::string> Imprimir(const Pedido& p) {
  Bancada b;
  b.entradas.impressora = p.impressora;
  b.entradas.tela = p.tela;
  b.entradas.filtro = p.filtro;
  b.entradas.formato = p.formato;
  b.entradas.campos = p.campos;
  b.entradas.ignorar = p.ignorar;
  b.entradas.copias = p.copias;
  b.entradas.continuar = p.continuar;
  b.entradas.formatos = p.formatos;
  for (int i = 0; i < 5; ++i) b.entradas.linhas[i] = p.linhas[i];
  for (auto id : {IdFonte::ProdCod, IdFonte::ProdNota, IdFonte::GridProdAll, IdFonte::ClienteCod,
                  IdFonte::GridClienteDtCad, IdFonte::GridClienteDiaMes, IdFonte::GridClienteAll})
    b.Fonte(id).registros = p.registros;
  const std::string erro = b.Rodar();
  EXPECT_EQ(erro, "");
  return b.Linhas();
}

// Layout streams carry prices as the shop sees them.
class LayoutBr : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(br.ok) << "pt_BR.UTF-8 missing: run scripts/install-deps.sh"; }
  LocaleNumerico br{"pt_BR.UTF-8", "pt-BR", "Portuguese_Brazil.1252"};
};

}  // namespace labels::teste
