#pragma once
// What the clerk sees of a print job: before it, the question for a big job; while it runs, the
// progress in place of "Imprimir" with its "Cancelar"; after it, one line saying what happened.

#include <QWidget>

#include <cstdint>
#include <string>

#include "labels/TrabalhoEtiquetas.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace app {

// 10000 -> "10.000", as the shop writes numbers.
std::string Milhares(std::int64_t n);
// A count with its noun: "1 carreira", "10.000 carreiras".
std::string Plural(std::int64_t n, const char* um, const char* varios);
// A duration as the clerk reads an estimate: "45 s", "56 min", "9 h 16 min".
std::string Duracao(std::int64_t milissegundos);
// The time a job of `carreiras` rows spends in the pauses after them.
std::int64_t TempoDasPausas(std::int64_t carreiras, int pausaMs);

// "Imprimir 10.000 etiquetas em 3.334 carreiras (cerca de 56 min)?"; no estimate without pause.
std::string PerguntaTrabalhoGrande(const labels::ResumoTrabalho& previsto, int pausaMs);

// The line after a job. `erro` is empty after a job that ran to its end; `previsto` is what the
// job was to do; `desmarcados` the records unticked because all their labels went out. A record
// left half out is named with how many of its labels went out.
std::string TextoResumo(const labels::ResumoTrabalho& feito, const std::string& erro,
                        const labels::ResumoTrabalho& previsto, int desmarcados, bool textoLivre);

class PainelTrabalho final : public QWidget {
  Q_OBJECT

public:
  explicit PainelTrabalho(QWidget* pai);

  void Comecar(const labels::ResumoTrabalho& previsto, int pausaMs);
  void Avancar(const labels::ResumoTrabalho& ateAgora);
  // The stop was asked for: the button cannot be pressed twice.
  void Cancelando();
  int Carreiras() const { return carreiras_; }

  QProgressBar* pbCarreiras;
  QLabel* lblProgresso;
  QPushButton* btnCancelar;

private:
  void Mostrar(const labels::ResumoTrabalho& ateAgora);

  int carreiras_ = 0;
  std::int64_t etiquetas_ = 0;
  int pausaMs_ = 0;
};

}  // namespace app
