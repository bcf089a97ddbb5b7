#include "Teclado.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace app {

void FiltroDigitos::Instalar(QWidget* edit) { edit->installEventFilter(new FiltroDigitos(edit)); }

bool FiltroDigitos::eventFilter(QObject* alvo, QEvent* evento) {
  if (evento->type() != QEvent::KeyPress) return QObject::eventFilter(alvo, evento);
  const auto* tecla = static_cast<QKeyEvent*>(evento);
  switch (tecla->key()) {
    case Qt::Key_Delete: case Qt::Key_Tab: case Qt::Key_Backtab: case Qt::Key_Escape:
      return false;
    default:
      break;
  }
  const QString texto = tecla->text();
  if (texto.isEmpty()) return false;
  const QChar c = texto.front();
  const bool aceito = (c >= u'0' && c <= u'9') || c == u'\b' || c == u'\r';
  return !aceito;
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

EscFecha::EscFecha(QWidget* janela, std::function<void()> acao)
    : QObject(janela), janela_(janela), acao_(std::move(acao)) {
  qApp->installEventFilter(this);
}

bool EscFecha::eventFilter(QObject* alvo, QEvent* evento) {
  if (evento->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Escape &&
      alvo->isWidgetType() && static_cast<QWidget*>(alvo)->window() == janela_) {
    if (acao_) acao_();
    else janela_->close();
    return true;
  }
  return QObject::eventFilter(alvo, evento);
}

}  // namespace app
