#include "Teclado.h"

#include <QApplication>
#include <QComboBox>
#include <QStackedWidget>
#include <QKeyEvent>
#include <QAbstractItemView>
#include <QLineEdit>
#include <QValidator>
#include <QWidget>

namespace app {

namespace {

// What a paste or a drop leaves in a digits-only edit: its digits.
class SoDigitos final : public QValidator {
public:
  using QValidator::QValidator;
  State validate(QString& texto, int& cursor) const override {
    QString limpo;
    int antes = 0;
    for (int i = 0; i < texto.size(); ++i) {
      if (texto[i].isDigit() && texto[i].unicode() < 128) limpo += texto[i];
      else if (i < cursor) ++antes;
    }
    texto = limpo;
    cursor -= antes;
    return Acceptable;
  }
};

}  // namespace

void FiltroDigitos::Instalar(QWidget* edit) {
  edit->installEventFilter(new FiltroDigitos(edit));
  if (auto* e = qobject_cast<QLineEdit*>(edit)) e->setValidator(new SoDigitos(e));
}

bool FiltroDigitos::eventFilter(QObject* alvo, QEvent* evento) {
  if (evento->type() != QEvent::KeyPress) return QObject::eventFilter(alvo, evento);
  const auto* tecla = static_cast<QKeyEvent*>(evento);
  if (tecla->modifiers() & (Qt::ControlModifier | Qt::MetaModifier | Qt::AltModifier)) return false;
  const QString texto = tecla->text();
  if (texto.isEmpty()) return false;
  const QChar c = texto.front();
  return c.isPrint() && !(c >= u'0' && c <= u'9');
}

EnterExecuta::EnterExecuta(QWidget* controle, std::function<void()> acao)
    : QObject(controle), acao_(std::move(acao)) {
  controle->installEventFilter(this);
}

bool EnterExecuta::eventFilter(QObject* alvo, QEvent* evento) {
  if (evento->type() == QEvent::KeyPress) {
    const int k = static_cast<QKeyEvent*>(evento)->key();
    if (k == Qt::Key_Return || k == Qt::Key_Enter) {
      acao_();
      return true;
    }
  }
  return QObject::eventFilter(alvo, evento);
}

EscFecha::EscFecha(QWidget* janela, std::function<bool()> antes)
    : QObject(janela), janela_(janela), antes_(std::move(antes)) {
  qApp->installEventFilter(this);
}

namespace {

// `w` is a cell editor (a widget inside a view, not the view): Esc is its own, to give up the edit.
bool EmEdicao(QWidget* w) {
  for (QWidget* p = w; p != nullptr; p = p->parentWidget())
    if (qobject_cast<QAbstractItemView*>(p) != nullptr) return p != w;
  return false;
}

}  // namespace

bool EscFecha::eventFilter(QObject* alvo, QEvent* evento) {
  if (evento->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Escape &&
      alvo->isWidgetType() && static_cast<QWidget*>(alvo)->window() == janela_) {
    auto* w = static_cast<QWidget*>(alvo);
    // A pop-up list or a dialog lives in a window of its own and never reaches this point;
    // a combo box's list may still be closing.
    if (EmEdicao(w) || QApplication::activePopupWidget() != nullptr || QApplication::activeModalWidget() != nullptr)
      return false;
    if (antes_ && antes_()) return true;
    janela_->close();
    return true;
  }
  return QObject::eventFilter(alvo, evento);
}

MolduraFoco::MolduraFoco(QWidget* janela) : QObject(janela), janela_(janela) {
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* agora) { Seguir(agora); });
}

void MolduraFoco::Seguir(QWidget* w) {
  // An editable list's text box stands for the list; the frame goes round the whole control.
  // A view of a stack of views (the grid), the stack.
  if (w != nullptr && qobject_cast<QComboBox*>(w->parentWidget()) != nullptr) w = w->parentWidget();
  if (w != nullptr && qobject_cast<QStackedWidget*>(w->parentWidget()) != nullptr) w = w->parentWidget();
  if (alvo_) alvo_->removeEventFilter(this);
  alvo_ = (w != nullptr && w->window() == janela_ && w->parentWidget() != nullptr) ? w : nullptr;
  if (!alvo_) {
    if (moldura_) moldura_->hide();
    return;
  }
  if (!moldura_) {
    moldura_ = new QFrame(alvo_->parentWidget());
    moldura_->setAttribute(Qt::WA_TransparentForMouseEvents);
    moldura_->setFocusPolicy(Qt::NoFocus);
    moldura_->setStyleSheet("QFrame { border: 2px solid #E07B00; border-radius: 3px; background: transparent; }");
  }
  alvo_->installEventFilter(this);
  Posicionar();
}

void MolduraFoco::Posicionar() {
  if (!alvo_ || !moldura_) return;
  if (!alvo_->isVisible()) {
    moldura_->hide();
    return;
  }
  if (moldura_->parentWidget() != alvo_->parentWidget()) moldura_->setParent(alvo_->parentWidget());
  moldura_->setGeometry(alvo_->geometry().adjusted(-2, -2, 2, 2));
  moldura_->raise();
  moldura_->show();
}

bool MolduraFoco::eventFilter(QObject* alvo, QEvent* evento) {
  switch (evento->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
      if (alvo == alvo_) Posicionar();
      break;
    default:
      break;
  }
  return QObject::eventFilter(alvo, evento);
}

}  // namespace app
