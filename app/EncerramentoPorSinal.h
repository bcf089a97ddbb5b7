#pragma once
// A request to stop from outside (SIGTERM or SIGINT on Linux; on Windows the console's Ctrl+C,
// its closing, a logoff) closes the window as a clerk would, without questions: a running job
// stops at its next row boundary (never half a row on the port), then the program ends. The
// requests are taken by data::SinaisDeParada away from the event loop and posted to it.

#include <QObject>
#include <QTimer>

#include <functional>

namespace app {

class TF_MorvekEtiquetas;

class EncerramentoPorSinal final : public QObject {
public:
  // First thing in main, before the application object or any thread exists.
  static void Preparar();

  // From then on a request closes `janela` and, once no job runs, calls `sair`. A request that
  // came before is acted on as soon as the event loop runs.
  explicit EncerramentoPorSinal(TF_MorvekEtiquetas& janela, std::function<void()> sair = {});
  ~EncerramentoPorSinal() override;

private:
  // On the thread that took the request.
  static void Avisar(int sinal);
  void Sinal();
  void SairQuandoLivre();

  TF_MorvekEtiquetas& janela_;
  std::function<void()> sair_;
  QTimer espera_;
  bool encerrando_ = false;
  bool cancelando_ = false;
};

// From the application object until the window is shown, the start may stop on a box (no
// connection file, a database that is not there, a settings file that cannot be read). A request
// then closes the box open, unanswered, and every later box of the start is skipped (its text goes
// to stderr, see AvisosCaixa), so the start ends at once; main asks Interrompido() and leaves
// without showing the window.
class InicioInterrompivel final : public QObject {
public:
  InicioInterrompivel();
  ~InicioInterrompivel() override;
  static bool Interrompido();
  // The start ended because of a request: said once on stderr, whether or not a box was up to
  // close (a request that came just before a box keeps the box from showing at all).
  void Encerrado();

private:
  friend class EncerramentoPorSinal;  // its request handler posts FecharCaixas here
  void FecharCaixas();
  QTimer fechar_;
  bool avisado_ = false;
};

}  // namespace app
