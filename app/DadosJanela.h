#pragma once
// What the window needs of the data layer: rows a grid view can show and edit, and the data half
// of the filter actions. An adapter over the record-source data module implements both.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/Historico.h"
#include "labels/FonteRegistros.h"

namespace app {

enum class TipoColuna { Inteiro, Texto, Decimal };

struct InfoColuna {
  TipoColuna tipo = TipoColuna::Texto;
  int tamanho = 0;  // characters of a text
  int escala = 0;   // digits after the point of a decimal
};

// One record source as a grid view sees it: the rows as shown (after its in-memory filter), by
// row number and column index. Edits live in memory only.
class FonteGrade {
public:
  virtual ~FonteGrade() = default;
  virtual bool Ativa() const = 0;
  virtual std::size_t Linhas() const = 0;
  virtual int Coluna(std::string_view campo) const = 0;  // -1 when the source has no such field
  virtual InfoColuna Info(int coluna) const = 0;
  // Whether a decimal field is shown in the currency format in this source.
  virtual bool Moeda(std::string_view campo) const = 0;

  virtual bool Nulo(std::size_t linha, int coluna) const = 0;
  virtual std::string Texto(std::size_t linha, int coluna) const = 0;
  virtual std::int64_t Numero(std::size_t linha, int coluna) const = 0;  // decimals unscaled
  virtual void DefinirTexto(std::size_t linha, int coluna, const std::string& valor) = 0;
  virtual void DefinirNumero(std::size_t linha, int coluna, std::int64_t valor) = 0;
  virtual void DefinirNulo(std::size_t linha, int coluna) = 0;

  virtual bool Marcado(std::size_t linha) const = 0;  // tick column holds "T"
  virtual void Marcar(std::size_t linha, bool marcado) = 0;
  // Rows edited, inserted or deleted since the rows were read: lost when they are read again.
  virtual std::size_t Alteradas() const = 0;

  virtual void InserirLinha(std::size_t linha) = 0;  // before `linha`, or at the end
  virtual void ExcluirLinha(std::size_t linha) = 0;
};

// A source a view must show after a data action: view 1 products, 2 customers, 3 invoice lines.
struct VinculoGrade {
  FonteGrade* fonte = nullptr;
  int vista = 0;
};

class DadosJanela {
public:
  virtual ~DadosJanela() = default;
  // The data half of the apply-filter action, for a screen and filter index, with the texts of
  // the filter edit and the day/month edit; `qualquerParte` lets a text filter match anywhere in
  // the field. Throws with the message the user sees.
  virtual VinculoGrade AplicarFiltro(int tela, int filtro, const std::string& textoFiltro,
                                     const std::string& textoData, bool qualquerParte) = 0;
  // The screen's all-rows source read again with its in-memory filter off.
  virtual VinculoGrade LerTodos(int tela) = 0;
  // What the print job walks.
  virtual labels::ProvedorFontes& Provedor() = 0;
  // Unticks records of a source by their position in the job's walk (the rows as shown).
  virtual void Desmarcar(labels::IdFonte fonte, const std::vector<int>& posicoes) = 0;

  // The print history. A connection of its own for one job's record; null: jobs go unrecorded.
  virtual std::unique_ptr<data::ConexaoFirebird> ConexaoHistorico() { return nullptr; }
  // "Preço alterado" also lists the products never printed.
  virtual void IncluirNuncaImpressos(bool incluir) { (void)incluir; }
  // The last jobs, newest first, and the products of one; throw with the message the clerk sees.
  virtual std::vector<data::TrabalhoRegistrado> UltimosTrabalhos(int quantos) {
    (void)quantos;
    return {};
  }
  virtual std::vector<std::int32_t> ProdutosDoTrabalho(std::int64_t trabalho) {
    (void)trabalho;
    return {};
  }
};

}  // namespace app
