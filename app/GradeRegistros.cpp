#include "GradeRegistros.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTableView>

#include <algorithm>
#include <vector>

#include "CaixasDeMensagem.h"
#include "ModeloGrade.h"

namespace app {

GradeRegistros::GradeRegistros(CaixasDeMensagem& avisos, QWidget* pai) : QStackedWidget(pai), avisos_(avisos) {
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
    // The tick column's title ticks every row shown, or unticks them when all are ticked.
    v->horizontalHeader()->setSectionsClickable(true);
    connect(v->horizontalHeader(), &QHeaderView::sectionClicked, this, [this, n](int secao) {
      if (secao == 0) MarcarTodos(n);
    });
    v->installEventFilter(this);
    // Editing starts only when asked (F2, Enter or a double click): a stray key never replaces
    // a code. Tab leaves the grid; the arrows move inside it.
    v->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    v->setTabKeyNavigation(false);
    // The designed widths, fitted to the grid's width when it is known (resizeEvent).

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

    // New rows may hold longer texts: the columns are fitted again once they are in.
    connect(modelo, &QAbstractItemModel::modelReset, this,
            [this] { QMetaObject::invokeMethod(this, [this] { AjustarColunas(); }, Qt::QueuedConnection); });
    const auto esquecer = [this] { insercaoVista_ = 0; };
    connect(modelo, &QAbstractItemModel::dataChanged, this, esquecer);
    connect(modelo, &QAbstractItemModel::modelReset, this, esquecer);
    connect(modelo, &QAbstractItemModel::rowsRemoved, this, esquecer);

    addWidget(v);
    visoes_[Idx(n)] = v;
    modelos_[Idx(n)] = modelo;
  }
  Atualizar();
}

void GradeRegistros::MarcarTodos(int n) {
  auto* m = modelos_[Idx(n)];
  m->MarcarTodos(m->Marcados() < m->rowCount());
}

void GradeRegistros::MarcarSelecionados(int n) {
  auto* v = visoes_[Idx(n)];
  auto* m = modelos_[Idx(n)];
  std::vector<int> linhas;
  for (const QModelIndex& i : v->selectionModel()->selectedRows()) linhas.push_back(i.row());
  if (linhas.empty() && v->currentIndex().isValid()) linhas.push_back(v->currentIndex().row());
  // Any unticked row among them: tick them all; all ticked: untick them.
  const bool marcar = std::any_of(linhas.begin(), linhas.end(), [&](int l) {
    return m->index(l, 0).data(Qt::CheckStateRole).toInt() != Qt::Checked;
  });
  m->MarcarLinhas(linhas, marcar);
}

bool GradeRegistros::eventFilter(QObject* alvo, QEvent* evento) {
  // Entered with no current row (by Tab, mostly), the grid shows the one Space would tick.
  if (evento->type() == QEvent::FocusIn)
    if (auto* v = qobject_cast<QTableView*>(alvo); v != nullptr && v != vazio_ && !v->currentIndex().isValid() &&
                                                    v->model()->rowCount() > 0) {
      v->setCurrentIndex(v->model()->index(0, 1));
      v->scrollTo(v->currentIndex());
    }
  if (evento->type() == QEvent::KeyPress) {
    const auto* tecla = static_cast<QKeyEvent*>(evento);
    for (int n = 1; n <= 3; ++n) {
      QTableView* v = visoes_[Idx(n)];
      if (alvo != v) continue;
      if (tecla->key() == Qt::Key_Space && tecla->modifiers() == Qt::NoModifier) {
        MarcarSelecionados(n);
        return true;
      }
      const bool enter = tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter;
      if (enter && tecla->modifiers() == Qt::NoModifier &&
          v->currentIndex().isValid() && v->currentIndex().column() > 0) {
        v->edit(v->currentIndex());
        return true;
      }
    }
  }
  return QStackedWidget::eventFilter(alvo, evento);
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
  OcultarAusentes(vista);
}

void GradeRegistros::Recarregar() {
  for (auto* m : modelos_) m->Recarregar();
  for (int n = 1; n <= 3; ++n) OcultarAusentes(n);
}

void GradeRegistros::OcultarAusentes(int n) {
  // Some columns belong to one reading only (what the last label said, in "Preço alterado").
  const ModeloGrade* m = modelos_[Idx(n)];
  const FonteGrade* f = m->Fonte();
  bool mudou = false;
  const auto colunas = m->Colunas();
  for (std::size_t c = 0; c < colunas.size(); ++c) {
    const bool ocultar = f != nullptr && f->Ativa() && f->Coluna(colunas[c].campo) < 0;
    if (visoes_[Idx(n)]->isColumnHidden(static_cast<int>(c)) != ocultar) {
      visoes_[Idx(n)]->setColumnHidden(static_cast<int>(c), ocultar);
      mudou = true;
    }
  }
  if (mudou) AjustarColunas();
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
    insercaoVista_ = n;
    insercaoLinha_ = nova;
  });
}

bool GradeRegistros::CancelarInsercao() {
  const int n = VisaoMostrada();
  if (n == 0 || insercaoVista_ != n) return false;
  const int linha = insercaoLinha_;
  insercaoVista_ = 0;
  return modelos_[Idx(n)]->ExcluirLinha(linha);
}

std::vector<int> GradeRegistros::LargurasDeDesenho(const QTableView* v) {
  const auto* m = static_cast<const ModeloGrade*>(v->model());
  const QFontMetrics fm(v->horizontalHeader()->font());
  std::vector<int> w;
  for (const auto& c : m->Colunas())
    w.push_back(std::max(fm.horizontalAdvance(QString::fromUtf8(c.titulo)) + 16, c.largura > 0 ? c.largura : 100));
  return w;
}

std::vector<int> GradeRegistros::LargurasQueCabem(const QTableView* v, int largura) {
  const auto* m = static_cast<const ModeloGrade*>(v->model());
  const auto colunas = m->Colunas();
  const QFontMetrics fm(v->horizontalHeader()->font());
  const int n = static_cast<int>(colunas.size());
  std::vector<int> minimo(colunas.size()), desenho(colunas.size()), w(colunas.size());
  for (int c = 0; c < n; ++c) {
    const auto i = static_cast<std::size_t>(c);
    minimo[i] = fm.horizontalAdvance(QString::fromUtf8(colunas[i].titulo)) + 16;
    desenho[i] = std::max(minimo[i], colunas[i].largura > 0 ? colunas[i].largura : 100);
  }
  // Shrink the wide columns in proportion; a column that reaches its title's width stays there.
  std::vector<bool> fixa(colunas.size(), false);
  for (;;) {
    int livre = largura, peso = 0;
    for (int c = 0; c < n; ++c) {
      const auto i = static_cast<std::size_t>(c);
      if (fixa[i]) livre -= minimo[i];
      else peso += desenho[i];
    }
    if (peso == 0) break;
    const double k = std::min(1.0, std::max(0.0, double(livre) / peso));
    bool mudou = false;
    for (int c = 0; c < n; ++c) {
      const auto i = static_cast<std::size_t>(c);
      if (fixa[i]) { w[i] = minimo[i]; continue; }
      w[i] = static_cast<int>(desenho[i] * k);
      if (w[i] < minimo[i]) {
        fixa[i] = true;
        mudou = true;
      }
    }
    if (!mudou) break;
  }
  // Whole pixels: what rounding left goes to the widest column.
  int soma = 0;
  for (const int x : w) soma += x;
  if (soma < largura) *std::max_element(w.begin(), w.end()) += largura - soma;
  return w;
}

void GradeRegistros::AjustarColunas() {
  for (auto* v : visoes_) {
    const int largura = contentsRect().width() - 2 * v->frameWidth() -
                        v->verticalScrollBar()->sizeHint().width();
    if (largura <= 0) continue;
    // What each column's texts on screen take (a code, a CEP, a name), never less than its
    // title and at most three times its designed width: short columns are not cut while the
    // long ones (address, complement) have room to give.
    std::vector<int> desenho = LargurasDeDesenho(v);
    const auto n = desenho.size();
    std::vector<int> minimo(n);
    const QFontMetrics fm(v->horizontalHeader()->font());
    for (std::size_t i = 0; i < n; ++i)
      minimo[i] = fm.horizontalAdvance(v->model()->headerData(static_cast<int>(i), Qt::Horizontal).toString()) + 16;
    // A column the source does not have takes no room.
    for (std::size_t i = 0; i < n; ++i)
      if (v->isColumnHidden(static_cast<int>(i))) desenho[i] = minimo[i] = 0;
    std::vector<int> w(n);
    int soma = 0;
    for (std::size_t i = 0; i < n; ++i) {
      const int texto = desenho[i] == 0 ? 0 : static_cast<const QAbstractItemView*>(v)->sizeHintForColumn(static_cast<int>(i));
      w[i] = std::max(minimo[i], std::min(texto, 3 * desenho[i]));
      soma += w[i];
    }
    if (soma > largura) {
      // Not room for every text: the short ones (a code, a CEP, a state) stay whole and the
      // long ones share what is left alike, none below its title.
      int teto = 0;
      const auto total = [&](int t) {
        int x = 0;
        for (std::size_t i = 0; i < n; ++i) x += std::max(minimo[i], std::min(w[i], t));
        return x;
      };
      while (total(teto + 1) <= largura) ++teto;
      for (std::size_t i = 0; i < n; ++i) w[i] = std::max(minimo[i], std::min(w[i], teto));
      int sobra = largura;
      for (const int x : w) sobra -= x;
      if (sobra > 0) *std::max_element(w.begin(), w.end()) += sobra;
    } else {
      // Room to spare: first up to the designed widths, then in their proportion.
      int sobra = largura - soma;
      long long falta = 0, peso = 0;
      for (std::size_t i = 0; i < n; ++i) {
        falta += std::max(0, desenho[i] - w[i]);
        peso += desenho[i];
      }
      const int ate = static_cast<int>(std::min<long long>(sobra, falta));
      int dado = 0;
      for (std::size_t i = 0; i < n && falta > 0; ++i) {
        const int d = static_cast<int>(std::max(0, desenho[i] - w[i]) * ate / falta);
        w[i] += d;
        dado += d;
      }
      sobra -= dado;
      const int resto = sobra;
      for (std::size_t i = 0; i < n && peso > 0; ++i) {
        const int d = static_cast<int>(desenho[i] * resto / peso);
        w[i] += d;
        sobra -= d;
      }
      *std::max_element(w.begin(), w.end()) += sobra;
    }
    for (std::size_t c = 0; c < w.size(); ++c) v->setColumnWidth(static_cast<int>(c), w[c]);
  }
}

void GradeRegistros::resizeEvent(QResizeEvent* evento) {
  QStackedWidget::resizeEvent(evento);
  AjustarColunas();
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
