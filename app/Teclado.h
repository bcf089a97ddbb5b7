#pragma once
// Keyboard rules shared by several controls: the digits-only filter, Enter as an action, and a
// window that sees Esc before its controls do.

#include <QFrame>
#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

namespace app {

// eCopiasKeyPress: a typed character that is printable and not a digit is dropped; digits,
// editing keys and shortcuts (Ctrl+A, Ctrl+C, Ctrl+V, Ctrl+X, Ctrl+Z) work as in any edit. A
// paste keeps only its digits.
class FiltroDigitos final : public QObject {
  Q_OBJECT

public:
  using QObject::QObject;
  // Installs one filter, owned by the edit, on it.
  static void Instalar(QWidget* edit);

protected:
  bool eventFilter(QObject* alvo, QEvent* evento) override;
};

// Enter (either key) in the watched control runs an action instead of reaching the control.
class EnterExecuta final : public QObject {
public:
  EnterExecuta(QWidget* controle, std::function<void()> acao);

protected:
  bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
  std::function<void()> acao_;
};

// Esc typed anywhere inside `janela` closes it, unless something open takes it first: a cell
// editor, a pop-up list or a dialog (they are closed as usual), or `antes`, which returns true
// when it used the key (a just-inserted row given up).
class EscFecha final : public QObject {
public:
  explicit EscFecha(QWidget* janela, std::function<bool()> antes = nullptr);

protected:
  bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
  QWidget* janela_;
  std::function<bool()> antes_;
};

// A frame around the control that has the keyboard's focus in `janela`: where the keys go is
// always seen, whatever the style draws for a focused button, list or grid.
class MolduraFoco final : public QObject {
public:
  explicit MolduraFoco(QWidget* janela);

protected:
  bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
  void Seguir(QWidget* w);
  void Posicionar();

  QWidget* janela_;
  QPointer<QWidget> alvo_;
  QPointer<QFrame> moldura_;
};

}  // namespace app
