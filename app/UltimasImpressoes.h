#pragma once
// "Últimas impressões": the last jobs of the print history, newest first. "Imprimir de novo"
// hands a product job back to the printing tab, which ticks its products at today's prices.

#include <QDialog>

#include <optional>
#include <vector>

#include "data/Historico.h"

class QPushButton;
class QTableWidget;

namespace app {

class UltimasImpressoes final : public QDialog {
  Q_OBJECT

public:
  UltimasImpressoes(std::vector<data::TrabalhoRegistrado> trabalhos, QWidget* pai);

  // The job chosen for "Imprimir de novo", once the dialog was accepted.
  const std::optional<data::TrabalhoRegistrado>& Escolhido() const { return escolhido_; }

  QTableWidget* Tabela() const { return tabela_; }
  QPushButton* BotaoImprimir() const { return imprimir_; }

private:
  void Selecionou();
  void ImprimirDeNovo();

  std::vector<data::TrabalhoRegistrado> trabalhos_;
  QTableWidget* tabela_;
  QPushButton* imprimir_;
  std::optional<data::TrabalhoRegistrado> escolhido_;
};

}  // namespace app
