#include "GradeRegistros.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableView>

#include "Avisos.h"
#include "ModeloGrade.h"

namespace app {

GradeRegistros::GradeRegistros(Avisos& avisos, QWidget* pai) : QStackedWidget(pai), avisos_(avisos) {
  setObjectName("GridProdClientes");
  vazio_ = new QTableView(this);  // every level hidden: an empty grid, without titles
  vazio_->setObjectName("GridProdClientesVazio");
  addWidget(vazio_);

  const std::span<const ColunaVisao> colunas[] = {kVisaoProdutos, kVisaoClientes, kVisaoNota};
  for (int n = 1; n <= 3; ++n) {
    auto* modelo = new ModeloGrade(colunas[n - 1], this);
    modelo->aoErrar = [this](const std::string& m) { avisos_.Erro(m); };
    auto* v = new QTableView(this);
    v->setObjectName(QString("GridProdClientesDBTableView%1").arg(n));
    v->setModel(modelo);
    v->setItemDelegateForColumn(0, new DelegadoMarca(v));
    v->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Products and customers: several rows at once; invoice lines: one.
    v->setSelectionMode(n == 3 ? QAbstractItemView::SingleSelection
                               : QAbstractItemView::ExtendedSelection);
    v->setSortingEnabled(false);
    v->setWordWrap(false);
    v->verticalHeader()->setDefaultSectionSize(20);
    v->verticalHeader()->hide();  // the selected row shows itself; row numbers mean nothing here
    v->horizontalHeader()->setHighlightSections(false);
    v->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                       QAbstractItemView::AnyKeyPressed);
    for (int c = 0; c < modelo->columnCount(); ++c)
      if (const int w = modelo->Colunas()[static_cast<std::size_t>(c)].largura; w > 0)
        v->setColumnWidth(c, w);

    v->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* inserir = new QAction("Inserir registro", v);
    inserir->setShortcut(QKeySequence(Qt::Key_Insert));
    inserir->setShortcutContext(Qt::WidgetShortcut);
    connect(inserir, &QAction::triggered, this, [this] { InserirRegistro(); });
    auto* excluir = new QAction("Excluir registro", v);
    excluir->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
    excluir->setShortcutContext(Qt::WidgetShortcut);
    connect(excluir, &QAction::triggered, this, [this] { ExcluirRegistro(); });
    v->addAction(inserir);
    v->addAction(excluir);

    addWidget(v);
    visoes_[Idx(n)] = v;
    modelos_[Idx(n)] = modelo;
  }
  Atualizar();
}

void GradeRegistros::MostrarNivel(int n, bool visivel) {
  niveis_[Idx(n)] = visivel;
  Atualizar();
}

int GradeRegistros::VisaoMostrada() const {
  for (int n = 1; n <= 3; ++n)
    if (niveis_[Idx(n)]) return n;
  return 0;
}

void GradeRegistros::Atualizar() {
  const int n = VisaoMostrada();
  setCurrentWidget(n == 0 ? vazio_ : visoes_[Idx(n)]);
}

void GradeRegistros::Vincular(int vista, FonteGrade* fonte) {
  if (vista < 1 || vista > 3) return;
  modelos_[Idx(vista)]->Vincular(fonte);
}

void GradeRegistros::Recarregar() {
  for (auto* m : modelos_) m->Recarregar();
}

void GradeRegistros::InserirRegistro() {
  const int n = VisaoMostrada();
  if (n == 0) return;
  auto* v = visoes_[Idx(n)];
  const int linha = v->currentIndex().isValid() ? v->currentIndex().row() : -1;
  Executar(avisos_, [&] {
    auto* m = modelos_[Idx(n)];
    if (!m->InserirLinha(linha)) return;
    const int nova = linha < 0 ? m->rowCount() - 1 : linha;
    v->setCurrentIndex(m->index(nova, 1));
  });
}

void GradeRegistros::ExcluirRegistro() {
  const int n = VisaoMostrada();
  if (n == 0) return;
  auto* v = visoes_[Idx(n)];
  if (!v->currentIndex().isValid()) return;
  if (!avisos_.Confirmar("Excluir registro?")) return;
  Executar(avisos_, [&] { modelos_[Idx(n)]->ExcluirLinha(v->currentIndex().row()); });
}

}  // namespace app
