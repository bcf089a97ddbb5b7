#pragma once
// "Pré-visualizar impressão": the print job run dry with the window's choices, drawn from the
// very bytes it would send. Nothing reaches the printer, nothing pauses, and neither the ticks
// nor the window's label component change. The window keeps the rows' streams and draws only
// the rows on screen (or near it), so a job of any length opens at once and stays light.

#include <QWidget>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "render/Verificacao.h"

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QAbstractScrollArea;
class QSlider;
class QTimer;

namespace app {

// Consecutive rows that are the same: drawn once, with their count.
struct GrupoPrevia {
  std::size_t primeira = 0;  // index of its first row
  std::size_t vezes = 1;
};

class FolhasPrevia;

// The rows of a dry run, one picture each, at their real size on this screen, with zoom.
class TF_PreVisualizacaoImpressao final : public QWidget {
  Q_OBJECT

public:
  // `imprimir`, when given, is what the window's "Imprimir" runs (the preview closes first).
  TF_PreVisualizacaoImpressao(render::TrabalhoSimulado simulacao, QWidget* dono, std::function<void()> imprimir = nullptr);

  // 100 = real size.
  void DefinirZoom(int porcento);
  int Zoom() const { return zoom_; }
  const std::vector<render::LinhaSimulada>& Linhas() const { return simulacao_.linhas; }
  // Row `i` drawn at the printer's resolution, elements with warnings outlined.
  QImage Imagem(std::size_t i) const;
  // The size a row's picture takes on screen at the current zoom.
  QSize TamanhoFigura() const;
  // Rows whose pictures are held now: those on screen and a few around them.
  std::size_t FigurasGuardadas() const;
  // The warnings found so far at the top; the check runs a slice at a time.
  bool AvisosProntos() const { return verificacao_.Pronta(); }
  const std::vector<std::string>& Avisos() const { return verificacao_.Avisos(); }
  // The rows as drawn: runs of equal rows are one entry.
  std::size_t Grupos() const;
  const GrupoPrevia& Grupo(std::size_t g) const;
  // The entry at the top of the screen.
  std::size_t GrupoNoTopo() const;
  // Scrolls to the first row of a record ("Produto 3"); false when the job has none.
  bool IrParaRegistro(const std::string& registro);

  QLabel* lblResumo;
  QLabel* lblAvisos;       // one line: how many warnings, the first, and the way to the list
  QListWidget* lstAvisos;  // every warning; a click goes to its record's row
  QComboBox* cbxRegistros; // the job's records, in order: choosing one goes to its first row
  QPushButton* btnImprimir;
  QSlider* sldZoom;
  QLabel* lblZoom;  // the zoom in numbers
  QAbstractScrollArea* Rolagem;

protected:
  void wheelEvent(QWheelEvent* evento) override;
  void keyPressEvent(QKeyEvent* evento) override;

private:
  void VerificarUmPouco();
  void MostrarAvisos();

  render::TrabalhoSimulado simulacao_;
  render::VerificacaoDasLinhas verificacao_{simulacao_};
  FolhasPrevia* folhas_;
  QTimer* pausaVerificacao_;
  std::map<std::string, std::size_t> primeiraDoRegistro_;  // record → group of its first row
  std::function<void()> imprimir_;
  int zoom_ = 100;
};

}  // namespace app
