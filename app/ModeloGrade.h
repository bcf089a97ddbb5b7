#pragma once
// The grid's three table views as columns over a record source, and the table model that shows
// and edits a bound source in memory.

#include <QAbstractTableModel>
#include <QStyledItemDelegate>

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "DadosJanela.h"

namespace app {

struct ColunaVisao {
  const char* titulo;
  const char* campo;
  int largura;  // 0: the view's default width
};

inline constexpr const char* kCampoMarca = "TARCALC_STATUSINSERCAO";

inline constexpr ColunaVisao kVisaoProdutos[] = {
    {"Add.", kCampoMarca, 34},       {"Código", "COD", 87},
    {"Referência", "REFERENCIA", 0}, {"Produto", "PRODUTO_NOME", 308},
    {"Preço", "PRECO", 136},         {"Código de barras", "CODIGO_BARRA", 121},
    {"Fornecedor", "FORNECEDOR", 285},
    // Only in "Preço alterado": what the shelf label says, and since when.
    {"Etiqueta impressa", "ETIQUETA", 320}, {"Impressa em", "IMPRESSA_EM", 110}};

inline constexpr ColunaVisao kVisaoClientes[] = {
    {"Add.", kCampoMarca, 34},        {"Código", "ENT_ID", 87},     {"Nome", "NOME", 294},
    {"Endereço", "ENDERECO", 361},    {"Complemento", "COMPLEMENTO", 359},
    {"Número", "NUMERO", 68},         {"Bairro", "BAIRRO", 292},    {"CEP", "CEP", 84},
    {"Cidade", "CIDADE", 224},        {"UF", "ESTADO", 50}};

inline constexpr ColunaVisao kVisaoNota[] = {
    {"Add.", kCampoMarca, 34},           {"Código", "COD", 87},
    {"Referência", "REFERENCIA", 64},    {"Produto", "PRODUTO_NOME", 308},
    {"Preço", "PRECO", 136},             {"Quantidade", "QTD", 75},
    {"Código de barras", "CODIGO_BARRA", 121}, {"Fornecedor", "FORNECEDOR", 285}};

// Money as the labels write it, "1.234,50" whatever the locale (the column's title says it is a
// price), from a decimal of any scale, rounded to cents half away from zero without passing
// through a binary float.
QString FormatarMoeda(std::int64_t valor, int escala);

// A decimal typed by the user ("12,5", "12.5", "1.234,50"), as an unscaled whole number; throws
// with the usual message.
std::int64_t LerDecimal(const QString& texto, int escala);

class ModeloGrade final : public QAbstractTableModel {
  Q_OBJECT
public:
  ModeloGrade(std::span<const ColunaVisao> colunas, QObject* pai = nullptr);

  std::span<const ColunaVisao> Colunas() const { return colunas_; }
  // Binding: the view shows the source's rows; unbound it shows only the column titles.
  void Vincular(FonteGrade* fonte);
  FonteGrade* Fonte() const { return fonte_; }
  // The source's rows changed under the model (read again, filtered, refreshed after a job).
  void Recarregar();

  // Where an edit that cannot be stored is reported (a number field given letters).
  std::function<void(const std::string&)> aoErrar;

  bool InserirLinha(int linha);
  bool ExcluirLinha(int linha);

  // Ticks (or unticks) the given rows, or every row, with one change for the views.
  void MarcarLinhas(const std::vector<int>& linhas, bool marcado);
  void MarcarTodos(bool marcado);
  // Rows shown and rows ticked.
  int Marcados() const;
  // Rows of the source changed by hand since it was read (see FonteGrade::Alteradas).
  int Alteradas() const;

  int rowCount(const QModelIndex& pai = {}) const override;
  int columnCount(const QModelIndex& pai = {}) const override;
  QVariant data(const QModelIndex& indice, int papel) const override;
  bool setData(const QModelIndex& indice, const QVariant& valor, int papel) override;
  QVariant headerData(int secao, Qt::Orientation orientacao, int papel) const override;
  Qt::ItemFlags flags(const QModelIndex& indice) const override;

private:
  int ColunaFonte(int colunaVisao) const;
  bool EhMarca(int colunaVisao) const;
  std::string Titulo(int colunaVisao) const;

  std::span<const ColunaVisao> colunas_;
  FonteGrade* fonte_ = nullptr;
};

// The tick column: a centred check box that a click anywhere in the cell (or Space) toggles.
class DelegadoMarca final : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* p, const QStyleOptionViewItem& opcao, const QModelIndex& indice) const override;
  bool editorEvent(QEvent* evento, QAbstractItemModel* modelo, const QStyleOptionViewItem& opcao,
                   const QModelIndex& indice) override;
};

}  // namespace app
