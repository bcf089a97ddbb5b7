#pragma once
// "Pré-visualizar impressão": the print job run dry with the window's choices, drawn from the
// very bytes it would send. Nothing reaches the printer, nothing pauses, and neither the ticks
// nor the window's label component change.

#include <QWidget>

#include <string>
#include <vector>

#include "labels/FonteRegistros.h"
#include "render/Renderizador.h"
#include "settings/Configuracao.h"

class QLabel;
class QScrollArea;
class QSlider;
class QVBoxLayout;

namespace app {

struct LinhaSimulada {
  std::string fluxo;  // the stream of one row, as the printer would receive it
  QImage imagem;      // at the printer's resolution
  int dpi = 203;
  int quantidade = 1;
  std::vector<std::string> problemas;
};

// Runs the job with the window's inputs into a private component whose port keeps the streams,
// and draws each one. Errors of the job (a bad number, a refused value) propagate unchanged.
std::vector<LinhaSimulada> SimularImpressao(labels::EntradasTrabalho& entradas,
                                            labels::ProvedorFontes& fontes,
                                            const settings::Configuracao& configuracao);

// The rows of a dry run, one picture each, at their real size on this screen, with zoom.
class TF_PreVisualizacaoImpressao final : public QWidget {
  Q_OBJECT

public:
  TF_PreVisualizacaoImpressao(std::vector<LinhaSimulada> linhas, QWidget* dono);

  // 100 = real size.
  void DefinirZoom(int porcento);
  int Zoom() const { return zoom_; }
  const std::vector<LinhaSimulada>& Linhas() const { return linhas_; }

  QLabel* lblResumo;
  QSlider* sldZoom;
  QScrollArea* Rolagem;

protected:
  void wheelEvent(QWheelEvent* evento) override;
  void keyPressEvent(QKeyEvent* evento) override;

private:
  void Desenhar();

  std::vector<LinhaSimulada> linhas_;
  std::vector<QLabel*> figuras_;
  int zoom_ = 100;
};

}  // namespace app
