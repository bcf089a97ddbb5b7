/*
 * Shows a print job's progress in one panel. Comecar stores the expected totals and pause, sizes
 * the bar, re-enables "Cancelar" and shows the panel. Avancar redraws the bar and the line from
 * each running summary. Cancelando greys the button. Comecar must come first, since Mostrar reads
 * previsto_ and pausaMs_.
 */
#include "PainelTrabalho.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "Controles.h"
#include "labels/MensagensTrabalho.h"

namespace app {

PainelTrabalho::PainelTrabalho(QWidget* pai) : QWidget(pai) {
  setObjectName("PainelTrabalho");
  pbCarreiras = Controle<QProgressBar>(this, "pbCarreiras", 0, 0, 566, 20);
  pbCarreiras->setFormat(QString::fromUtf8("%v de %m carreiras"));
  lblProgresso = Controle<QLabel>(this, "lblProgresso", 0, 24, 566, 20);
  btnCancelar = Controle<QPushButton>(this, "btnCancelar", 576, 0, 112, 45);
  btnCancelar->setText("Cancelar");
  // Hidden until a job starts.
  hide();
}

void PainelTrabalho::Comecar(const labels::ResumoTrabalho& previsto, int pausaMs) {
  previsto_ = previsto;
  pausaMs_ = pausaMs;
  // At least 1, because a 0..0 range makes QProgressBar show a busy indicator rather than a count.
  pbCarreiras->setRange(0, previsto.carreiras > 0 ? previsto.carreiras : 1);
  btnCancelar->setEnabled(true);
  btnCancelar->setText("Cancelar");
  // An empty summary shows zero progress against the new totals.
  Mostrar({});
  show();
  raise();
}

void PainelTrabalho::Avancar(const labels::ResumoTrabalho& r) { Mostrar(r); }

void PainelTrabalho::Cancelando() {
  btnCancelar->setEnabled(false);
  btnCancelar->setText(QString::fromUtf8("Cancelando…"));
}

void PainelTrabalho::Mostrar(const labels::ResumoTrabalho& r) {
  pbCarreiras->setValue(r.carreiras);
  // Written as the line below writes them ("1.800"), not as the bar would ("1800").
  pbCarreiras->setFormat(QString::fromStdString(labels::Milhares(r.carreiras) + " de " +
                                                labels::Milhares(previsto_.carreiras) + " carreiras"));
  lblProgresso->setText(QString::fromStdString(labels::TextoProgresso(r, previsto_, pausaMs_)));
}

}  // namespace app
