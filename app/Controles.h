#pragma once
// Controls placed where the window has always had them: fixed positions and sizes in pixels.

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <QStyle>

#include <algorithm>
#include <vector>

namespace app {

inline QLabel* Rotulo(QWidget* pai, const char* nome, const char* texto, int x, int y) {
  auto* l = new QLabel(QString::fromUtf8(texto), pai);
  l->setObjectName(nome);
  l->move(x, y);
  l->adjustSize();
  return l;
}

template <class W>
W* Controle(QWidget* pai, const char* nome, int x, int y, int w, int h) {
  auto* c = new W(pai);
  c->setObjectName(nome);
  c->setGeometry(x, y, w, h);
  return c;
}

// How controls placed at the window's first size follow it when it grows: by how much each one
// moves and widens is a share of the room gained (dx, dy pixels past the first size).
class Esticamento {
public:
  enum : unsigned { MoveX = 1, MoveY = 2, CresceL = 4, CresceA = 8, MeioX = 16, MeioY = 32, MeioL = 64 };

  // `w` as it is placed now is its place at the first size.
  void Adicionar(QWidget* w, unsigned como) { itens_.push_back({w, w->geometry(), como}); }
  void Aplicar(int dx, int dy) const {
    for (const auto& [w, base, como] : itens_) {
      const int x = base.x() + (como & MoveX ? dx : como & MeioX ? dx / 2 : 0);
      const int y = base.y() + (como & MoveY ? dy : como & MeioY ? dy / 2 : 0);
      if (como & (CresceL | CresceA | MeioL))
        w->setGeometry(x, y, base.width() + (como & CresceL ? dx : como & MeioL ? dx / 2 : 0),
                       base.height() + (como & CresceA ? dy : 0));
      else
        w->move(x, y);  // a label keeps the size its text gives it
    }
  }

private:
  struct Item {
    QWidget* w;
    QRect base;
    unsigned como;
  };
  std::vector<Item> itens_;
};

// The open list of a drop-down as wide as its longest item (never narrower than the box).
inline void ListaCabe(QComboBox* cbx) {
  const QFontMetrics fm(cbx->view()->font());
  int largura = 0;
  for (int i = 0; i < cbx->count(); ++i) largura = std::max(largura, fm.horizontalAdvance(cbx->itemText(i)));
  // The item's margins, the list's frame and a scroll bar, should the list ever need one.
  largura += 24 + 2 * cbx->view()->frameWidth() + cbx->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  cbx->view()->setMinimumWidth(std::max(largura, cbx->width()));
}

// An editable drop-down whose text is longer than the box shows the text's start, not its end,
// whenever the user is not typing in it; a key typed then goes on at the end, as it always did.
class InicioVisivel final : public QObject {
public:
  static void Instalar(QComboBox* cbx) {
    QLineEdit* e = cbx->lineEdit();
    if (e == nullptr) return;
    auto* f = new InicioVisivel(e);
    e->installEventFilter(f);
    const auto inicio = [e, f] {
      if (e->hasFocus()) return;
      e->setCursorPosition(0);
      f->noInicio_ = true;
    };
    QObject::connect(cbx, &QComboBox::editTextChanged, e, inicio);
    // A choice (by the arrows, with the focus in the box) shows its start too: " Data de
    // nascimento" is read from its first letter.
    QObject::connect(cbx, &QComboBox::currentIndexChanged, e, [e, f] {
      e->setCursorPosition(0);
      f->noInicio_ = true;
    });
  }

protected:
  using QObject::QObject;
  bool eventFilter(QObject* alvo, QEvent* evento) override {
    auto* e = static_cast<QLineEdit*>(alvo);
    switch (evento->type()) {
      case QEvent::FocusOut:
        e->setCursorPosition(0);
        noInicio_ = true;
        break;
      case QEvent::MouseButtonPress:
        noInicio_ = false;  // the click places the cursor
        break;
      case QEvent::KeyPress: {
        const QString t = static_cast<QKeyEvent*>(evento)->text();
        if (noInicio_ && !t.isEmpty() && t.front().isPrint()) {
          noInicio_ = false;
          if (!e->hasSelectedText()) e->setCursorPosition(static_cast<int>(e->text().size()));
        }
        break;
      }
      default:
        break;
    }
    return QObject::eventFilter(alvo, evento);
  }

private:
  bool noInicio_ = false;
};

}  // namespace app
