#pragma once
// The progress of a print job in place of "Imprimir", with its "Cancelar". Its words, and the
// question before and the line after the job, are the core's (labels/MensagensTrabalho.h).

#include <QWidget>

#include "labels/TrabalhoEtiquetas.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace app {

class PainelTrabalho final : public QWidget {
  Q_OBJECT

public:
  explicit PainelTrabalho(QWidget* pai);

  void Comecar(const labels::ResumoTrabalho& previsto, int pausaMs);
  void Avancar(const labels::ResumoTrabalho& ateAgora);
  // The stop was asked for: the button cannot be pressed twice.
  void Cancelando();
  int Carreiras() const { return previsto_.carreiras; }

  QProgressBar* pbCarreiras;
  QLabel* lblProgresso;
  QPushButton* btnCancelar;

private:
  void Mostrar(const labels::ResumoTrabalho& ateAgora);

  labels::ResumoTrabalho previsto_;
  int pausaMs_ = 0;
};

}  // namespace app
