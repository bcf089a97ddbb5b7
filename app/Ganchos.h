#pragma once
// Application-wide window behaviour: a minimised program restores itself at once, and when
// another program takes the activation the last active window asks to come back to the front.

#include <QObject>
#include <QPointer>

class QWidget;

namespace app {

class GanchosAplicacao final : public QObject {
  Q_OBJECT

public:
  // Installs the hooks on the running application; installing again changes nothing.
  static void Instalar();

protected:
  bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
  GanchosAplicacao();
  void Desativada();

  QPointer<QWidget> ultimaAtiva_;
};

}  // namespace app
