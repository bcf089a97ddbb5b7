#pragma once
// SIGINT and SIGTERM close the window as a clerk would, without questions: a running job stops
// at its next row boundary (never half a row on the port), then the program ends. The signals
// are taken by the signal thread of data::SinaisDeParada and reach the event loop through a pipe.

#include <QObject>
#include <QTimer>

#include <functional>

class QSocketNotifier;

namespace app {

class TF_MorvekEtiquetas;

class EncerramentoPorSinal final : public QObject {
public:
  // First thing in main, before the application object or any thread exists.
  static void Preparar();

  // From then on a signal closes `janela` and, once no job runs, calls `sair`.
  explicit EncerramentoPorSinal(TF_MorvekEtiquetas& janela, std::function<void()> sair = {});

private:
  void Sinal();
  void SairQuandoLivre();

  TF_MorvekEtiquetas& janela_;
  std::function<void()> sair_;
  QSocketNotifier* notificador_ = nullptr;
  QTimer espera_;
  bool encerrando_ = false;
  bool cancelando_ = false;
};

}  // namespace app
