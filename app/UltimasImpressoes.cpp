/*
 * Shows the recorded print jobs, one table row per entry of the vector in the order given, and
 * lets the clerk pick one to print again. Selecting a row runs Selecionou, which enables "Imprimir
 * de novo" only for a products job. Pressing that button or activating an enabled row copies the
 * job into escolhido_ and closes the dialog with accept, for the caller to read afterwards.
 */
#include "UltimasImpressoes.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "labels/MensagensTrabalho.h"
#include "labels/Formatos.h"

namespace app {

// Row l of the table always shows trabalhos_[l]; Selecionou and ImprimirDeNovo rely on that to map
// currentRow back to a job.
UltimasImpressoes::UltimasImpressoes(std::vector<data::TrabalhoRegistrado> trabalhos, QWidget* pai)
    : QDialog(pai), trabalhos_(std::move(trabalhos)) {
  setWindowTitle(QString::fromUtf8("Últimas impressões"));
  auto* layout = new QVBoxLayout(this);
  auto* explica = new QLabel(QString::fromUtf8(
      trabalhos_.empty() ? "Nenhuma impressão registrada ainda."
                         : "As impressões mais recentes primeiro. \"Imprimir de novo\" marca os produtos "
                           "de uma impressão, com os preços de hoje."),
                             this);
  explica->setWordWrap(true);
  layout->addWidget(explica);

  static const char* const kTitulos[] = {"Quando", "Usuário", "Computador", "Tela", "Filtro", "Tipo de etiqueta",
                                         "Registros", "Etiquetas", "Situação"};
  // Nine columns, one per title: 0–5 are filled from colunas, 6 and 7 by numero, and 8 with the
  // situation text.
  tabela_ = new QTableWidget(static_cast<int>(trabalhos_.size()), static_cast<int>(std::size(kTitulos)), this);
  tabela_->setObjectName("tabelaUltimas");
  QStringList titulos;
  for (const char* t : kTitulos) titulos << QString::fromUtf8(t);
  tabela_->setHorizontalHeaderLabels(titulos);
  tabela_->verticalHeader()->hide();
  tabela_->setSelectionBehavior(QAbstractItemView::SelectRows);
  tabela_->setSelectionMode(QAbstractItemView::SingleSelection);
  tabela_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // tela 0, 1 and 2 map to these names; any other value leaves the Tela cell empty rather than
  // indexing out of the array.
  static const char* const kTelas[] = {"Produtos", "Clientes", "Texto livre"};
  for (int l = 0; l < static_cast<int>(trabalhos_.size()); ++l) {
    const auto& t = trabalhos_[static_cast<std::size_t>(l)];
    // Counts are written with labels::Milhares and right-aligned so digits line up; the table
    // takes the new item.
    const auto numero = [](std::int64_t n) {
      auto* i = new QTableWidgetItem(QString::fromStdString(labels::Milhares(n)));
      i->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      return i;
    };
    const QString colunas[] = {
        QString::fromStdString(t.inicio), QString::fromStdString(t.dados.usuario),
        QString::fromStdString(t.dados.pc),
        QString::fromUtf8(t.dados.tela >= 0 && t.dados.tela < 3 ? kTelas[t.dados.tela] : ""),
        QString::fromStdString(t.dados.filtro), QString::fromStdString(t.dados.formato)};
    for (int c = 0; c < static_cast<int>(std::size(colunas)); ++c)
      tabela_->setItem(l, c, new QTableWidgetItem(colunas[c]));
    tabela_->setItem(l, 6, numero(t.andamento.registros));
    tabela_->setItem(l, 7, numero(t.andamento.etiquetas));
    tabela_->setItem(l, 8, new QTableWidgetItem(QString::fromStdString(data::TextoSituacao(t.andamento))));
  }
  tabela_->resizeColumnsToContents();
  tabela_->horizontalHeader()->setStretchLastSection(true);
  layout->addWidget(tabela_);

  auto* botoes = new QDialogButtonBox(this);
  imprimir_ = botoes->addButton(QString::fromUtf8("&Imprimir de novo"), QDialogButtonBox::AcceptRole);
  imprimir_->setObjectName("btnImprimirDeNovo");
  // Starts disabled; the selectRow(0) below emits itemSelectionChanged, so Selecionou decides for
  // the first row.
  imprimir_->setEnabled(false);
  imprimir_->setToolTip(QString::fromUtf8("Marca os produtos desta impressão na lista de todos, com os preços de hoje"));
  auto* fechar = botoes->addButton(QString::fromUtf8("&Fechar"), QDialogButtonBox::RejectRole);
  layout->addWidget(botoes);
  connect(imprimir_, &QPushButton::clicked, this, &UltimasImpressoes::ImprimirDeNovo);
  connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
  connect(tabela_, &QTableWidget::itemSelectionChanged, this, &UltimasImpressoes::Selecionou);
  // Enter or a double click reprints only when the button is enabled, so the products-only rule
  // also holds here.
  connect(tabela_, &QTableWidget::itemActivated, this, [this] {
    if (imprimir_->isEnabled()) ImprimirDeNovo();
  });
  if (!trabalhos_.empty()) tabela_->selectRow(0);
  tabela_->setFocus();
  resize(900, 420);
}

void UltimasImpressoes::Selecionou() {
  // currentRow is -1 when no row is current, which the range check turns into a disabled button.
  const int l = tabela_->currentRow();
  // Only products are printed again: customers' labels are not kept, nor free text.
  imprimir_->setEnabled(l >= 0 && l < static_cast<int>(trabalhos_.size()) &&
                        trabalhos_[static_cast<std::size_t>(l)].dados.tela == labels::telaProdutos);
}

void UltimasImpressoes::ImprimirDeNovo() {
  const int l = tabela_->currentRow();
  // With no current row nothing is chosen and the dialog stays open.
  if (l < 0 || l >= static_cast<int>(trabalhos_.size())) return;
  // Copied so it outlives the table and stays readable after the dialog closes.
  escolhido_ = trabalhos_[static_cast<std::size_t>(l)];
  accept();
}

}  // namespace app
