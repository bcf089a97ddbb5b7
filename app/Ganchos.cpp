/*
 * Installs one application-wide event filter, a child of the application object, that watches
 * top-level windows. It remembers the last window activated and undoes any minimising on the next
 * event-loop turn. When the application state becomes inactive, Desativada asks that remembered
 * window to come back to the front. Instalar finds an existing instance by its object name, so
 * only one is ever created.
 */
#include "Ganchos.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <QWindowStateChangeEvent>

namespace app {

namespace {
constexpr const char* kNome = "GanchosAplicacao";
}

void GanchosAplicacao::Instalar() {
  // Looking up the object name among the application's direct children is what makes a second call
  // create nothing; before a QApplication exists, nothing is installed.
  if (!qApp || qApp->findChild<GanchosAplicacao*>(kNome, Qt::FindDirectChildrenOnly)) return;
  new GanchosAplicacao();
}

GanchosAplicacao::GanchosAplicacao() : QObject(qApp) {
  setObjectName(kNome);
  qApp->installEventFilter(this);
  connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState estado) {
    if (estado == Qt::ApplicationInactive) Desativada();
  });
}

bool GanchosAplicacao::eventFilter(QObject* alvo, QEvent* evento) {
  if (alvo->isWidgetType()) {
    auto* w = static_cast<QWidget*>(alvo);
    if (evento->type() == QEvent::WindowActivate && w->isWindow()) {
      // Held in a QPointer, so a window destroyed since then reads as null in Desativada.
      ultimaAtiva_ = w;
    } else if (evento->type() == QEvent::WindowStateChange && w->isWindow() && w->isMinimized()) {
      // Restored after the window system has finished minimising it.
      QTimer::singleShot(0, w, [w] {
        w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
        w->show();
      });
    }
  }
  // Returns the base result, so no event is swallowed: the filter only observes.
  return QObject::eventFilter(alvo, evento);
}

void GanchosAplicacao::Desativada() {
  QWidget* w = ultimaAtiva_;
  if (!w || !w->isVisible() || !w->isEnabled()) return;
  // A request: the window manager's focus-stealing rules decide whether it is granted.
  w->raise();
  w->activateWindow();
}

}  // namespace app
