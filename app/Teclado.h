#pragma once
// Keyboard rules shared by several controls: the digits-only filter, Enter as an action, and a
// window that sees Esc before its controls do.

#include <QObject>

#include <functional>

class QWidget;

namespace app {

// eCopiasKeyPress: typed digits, Backspace and Enter pass; every other typed character is
// dropped. Keys that type nothing (arrows, Delete, Tab) are left alone.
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

// Esc typed anywhere inside `janela` closes it (or runs `acao` instead), whatever control has
// the focus.
class EscFecha final : public QObject {
public:
  explicit EscFecha(QWidget* janela, std::function<void()> acao = {});

protected:
  bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
  QWidget* janela_;
  std::function<void()> acao_;
};

}  // namespace app
