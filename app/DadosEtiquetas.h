#pragma once
// The record-source data module as the window sees it: each source as rows for a grid view, and
// the data half of the filter actions.

#include <array>
#include <functional>
#include <memory>

#include "DadosJanela.h"
#include "data/DmEtiquetas.h"

namespace app {

// One record source held in memory, for a grid view.
class FonteGradeSql final : public FonteGrade {
public:
  explicit FonteGradeSql(data::FonteSql& fonte);

  bool Ativa() const override { return f_.Active(); }
  std::size_t Linhas() const override { return f_.Active() ? f_.RecordCount() : 0; }
  int Coluna(std::string_view campo) const override;
  InfoColuna Info(int coluna) const override;
  bool Moeda(std::string_view campo) const override;
  bool Nulo(std::size_t linha, int coluna) const override { return f_.Nulo(linha, Col(coluna)); }
  std::string Texto(std::size_t linha, int coluna) const override { return f_.Texto(linha, Col(coluna)); }
  std::int64_t Numero(std::size_t linha, int coluna) const override { return f_.Numero(linha, Col(coluna)); }
  void DefinirTexto(std::size_t linha, int coluna, const std::string& valor) override;
  void DefinirNumero(std::size_t linha, int coluna, std::int64_t valor) override {
    f_.DefinirNumero(linha, Col(coluna), valor);
  }
  void DefinirNulo(std::size_t linha, int coluna) override { f_.DefinirNulo(linha, Col(coluna)); }
  bool Marcado(std::size_t linha) const override { return f_.Marcado(linha); }
  void Marcar(std::size_t linha, bool marcado) override { f_.Marcar(linha, marcado); }
  std::size_t Alteradas() const override { return f_.Active() ? f_.Alteradas() : 0; }
  void InserirLinha(std::size_t linha) override { f_.InserirLinha(linha); }
  void ExcluirLinha(std::size_t linha) override { f_.ExcluirLinha(linha); }

private:
  static std::size_t Col(int c) { return static_cast<std::size_t>(c); }
  data::FonteSql& f_;
};

class DadosEtiquetas final : public DadosJanela {
public:
  // `historico` makes a connection to the print history each time one is needed (null: none).
  explicit DadosEtiquetas(data::TDm_Etiquetas& dm,
                          std::function<std::unique_ptr<data::ConexaoFirebird>()> historico = {});

  VinculoGrade AplicarFiltro(int tela, int filtro, const std::string& textoFiltro,
                             const std::string& textoData, bool qualquerParte) override;
  VinculoGrade LerTodos(int tela) override;
  labels::ProvedorFontes& Provedor() override { return dm_; }
  void Desmarcar(labels::IdFonte fonte, const std::vector<int>& posicoes) override;
  std::unique_ptr<data::ConexaoFirebird> ConexaoHistorico() override;
  void IncluirNuncaImpressos(bool incluir) override { dm_.SetIncluirNuncaImpressos(incluir); }
  std::vector<data::TrabalhoRegistrado> UltimosTrabalhos(int quantos) override;
  std::vector<std::int32_t> ProdutosDoTrabalho(std::int64_t trabalho) override;

  // The grid side of one source.
  FonteGrade& Grade(data::Cds cds) { return *grades_[static_cast<std::size_t>(cds)]; }

private:
  VinculoGrade Converter(const data::Vinculo& v);

  // The history as the window reads it (the list of changed prices, the last jobs).
  data::Historico& Leitura();

  data::TDm_Etiquetas& dm_;
  std::function<std::unique_ptr<data::ConexaoFirebird>()> historico_;
  std::unique_ptr<data::ConexaoFirebird> leitura_;
  std::unique_ptr<data::Historico> lido_;
  std::array<std::unique_ptr<FonteGradeSql>, std::size(data::kDefinicoes)> grades_;
};

}  // namespace app
