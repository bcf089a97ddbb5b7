#pragma once
// The counts line under the grid: records shown, records ticked, and the labels and rows the job
// would print with the choices as they stand, counted by the job's own walk. Recounted once
// after any burst of changes, never while a job runs.

#include <QObject>
#include <QString>

#include <functional>

class QLabel;
class QTimer;

namespace labels {
class EntradasTrabalho;
class ProvedorFontes;
struct ResumoTrabalho;
}  // namespace labels

namespace app {

class AbaConfiguracao;
class AbaImpressao;

class LinhaContagem final : public QObject {
  Q_OBJECT

public:
  // `fontes` may be null (no database): only the record counts are shown.
  LinhaContagem(QLabel* rotulo, AbaImpressao& aba, AbaConfiguracao& configuracao,
                labels::EntradasTrabalho& entradas, labels::ProvedorFontes* fontes,
                std::function<bool()> ocupado);

  // A recount when the event loop is next idle; several calls give one recount.
  void Agendar();
  // The recount, now (skipped while a job runs: it walks the same sources).
  void Atualizar();

  // Runs after each recount.
  std::function<void()> aoAtualizar;

private:
  QLabel* rotulo_;
  AbaImpressao& aba_;
  labels::EntradasTrabalho& entradas_;
  labels::ProvedorFontes* fontes_;
  std::function<bool()> ocupado_;
  QTimer* timer_;
};

// "18 registros · 3 marcados · 12 etiquetas em 4 carreiras"; without a view, only the job's part;
// without a job to count, only the records.
QString TextoContagem(int registros, int marcados, bool comGrade, const labels::ResumoTrabalho* resumo);

}  // namespace app
