/*
 * Keeps the count line under the grid current. LinhaContagem listens to every selector, copies and
 * text field, the grid's page and its three models, and each change restarts one zero-interval
 * single-shot timer, so a burst of signals gives a single Atualizar on the next event-loop turn.
 * Atualizar counts the shown view's rows and ticks and previews the job through
 * labels::PreverTrabalho, with inputs that fall back to the first printer. TextoContagem then
 * builds the label's text.
 */
#include "Contagem.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include <optional>

#include "AbaConfiguracao.h"
#include "AbaImpressao.h"
#include "GradeRegistros.h"
#include "ModeloGrade.h"
#include "labels/MensagensTrabalho.h"
#include "labels/Formatos.h"
#include "labels/Previsao.h"
#include "labels/TrabalhoEtiquetas.h"

namespace app {

namespace {

QString Quantos(std::int64_t n, const char* um, const char* varios) {
  return QString::fromStdString(labels::Plural(n, um, varios));
}

// Counting needs no printer: with none chosen yet, the first profile stands in, so the clerk
// sees the job's size before the settings are done.
class EntradasDaContagem final : public labels::EntradasRepassadas {
public:
  using EntradasRepassadas::EntradasRepassadas;
  // A negative index, meaning no printer is chosen, becomes 0, the first profile.
  int IndiceImpressora() const override {
    const int i = EntradasRepassadas::IndiceImpressora();
    return i < 0 ? 0 : i;
  }
  // Left empty so that counting never switches the chosen printer.
  void AtivarImpressora() override {}
};

}  // namespace

// Only the parts that exist are joined by " · ". With no grid and no summary, the text is empty.
QString TextoContagem(int registros, int marcados, bool comGrade, const labels::ResumoTrabalho* resumo) {
  QStringList partes;
  if (comGrade) {
    partes << Quantos(registros, "registro", "registros") << Quantos(marcados, "marcado", "marcados");
  }
  if (resumo != nullptr)
    partes << Quantos(resumo->etiquetas, "etiqueta", "etiquetas") + " em " +
                  Quantos(resumo->carreiras, "carreira", "carreiras");
  return partes.join(QString::fromUtf8(" · "));
}

LinhaContagem::LinhaContagem(QLabel* rotulo, AbaImpressao& aba, AbaConfiguracao& configuracao,
                             labels::EntradasTrabalho& entradas, labels::ProvedorFontes* fontes,
                             std::function<bool()> ocupado)
    : QObject(rotulo), rotulo_(rotulo), aba_(aba), entradas_(entradas), fontes_(fontes),
      ocupado_(std::move(ocupado)), timer_(new QTimer(this)) {
  // Several signals in the same event turn restart the same timer, so the count runs once after
  // all of them.
  timer_->setSingleShot(true);
  timer_->setInterval(0);
  connect(timer_, &QTimer::timeout, this, &LinhaContagem::Atualizar);
  const auto agendar = [this] { Agendar(); };
  for (QComboBox* c : {aba.cbxTela, aba.cbxFiltro, aba.cbxEtq, aba.cbxCampos, aba.cbxIgnorar,
                       configuracao.cbxImpressora})
    connect(c, &QComboBox::currentIndexChanged, this, agendar);
  connect(aba.eCopias, &QLineEdit::textChanged, this, agendar);
  connect(configuracao.ckContinuar, &QCheckBox::toggled, this, agendar);
  for (QLineEdit* e : aba.edtCampo) connect(e, &QLineEdit::textChanged, this, agendar);
  connect(aba.GridProdClientes, &QStackedWidget::currentChanged, this, agendar);
  // Views 1 to 3 each have their own model. Edits, resets and row changes in any of them can
  // change the records or the ticks.
  for (int n = 1; n <= 3; ++n) {
    QAbstractItemModel* m = aba.GridProdClientes->Modelo(n);
    connect(m, &QAbstractItemModel::dataChanged, this, agendar);
    connect(m, &QAbstractItemModel::modelReset, this, agendar);
    connect(m, &QAbstractItemModel::rowsInserted, this, agendar);
    connect(m, &QAbstractItemModel::rowsRemoved, this, agendar);
  }
  // Gives the line its first count before any change arrives.
  Agendar();
}

void LinhaContagem::Agendar() { timer_->start(); }

void LinhaContagem::Atualizar() {
  // While ocupado_ returns true, the line keeps its old text until a later signal schedules
  // another count.
  if (ocupado_ && ocupado_()) return;
  const int tela = aba_.cbxTela->currentIndex();
  const int vista = aba_.GridProdClientes->VisaoMostrada();
  // There are no record counts on the text screen, with no screen chosen (index -1), or while view
  // 0 is shown.
  const bool comGrade = tela != labels::telaTexto && tela >= 0 && vista > 0;
  int registros = 0, marcados = 0;
  if (comGrade) {
    const ModeloGrade* m = aba_.GridProdClientes->Modelo(vista);
    registros = m->rowCount();
    marcados = registros > 0 ? m->Marcados() : 0;
  }
  std::optional<labels::ResumoTrabalho> resumo;
  // A preview needs the font provider and a chosen format. Without either, the line has no labels
  // part.
  if (fontes_ != nullptr && aba_.cbxEtq->currentIndex() >= 0) {
    try {
      EntradasDaContagem entradas(entradas_);
      // Copies of 0, nothing ticked: the job's own check says nothing goes out, and so does the line.
      resumo = labels::PreverTrabalho(entradas, *fontes_).resumo;
    } catch (...) {
      // Copies not typed yet, a source closed by a failed apply: nothing to count.
    }
  }
  rotulo_->setText(TextoContagem(registros, marcados, comGrade, resumo ? &*resumo : nullptr));
  // Runs after every text written. It does not run when ocupado_ skipped the count.
  if (aoAtualizar) aoAtualizar();
}

}  // namespace app
