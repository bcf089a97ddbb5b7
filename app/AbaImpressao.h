#pragma once
// The printing tab (TabImpressao): the selectors, the grid, the free-text lines and the print
// controls, with the rules by which the four selector actions switch them.

#include <QWidget>

#include <array>
#include <functional>
#include <string>

#include "Controles.h"
#include "data/Historico.h"
#include "DadosJanela.h"
#include "UltimoTrabalho.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace app {

class CaixasDeMensagem;
class DadosJanela;
class GradeRegistros;

class AbaImpressao final : public QWidget {
  Q_OBJECT

public:
  AbaImpressao(CaixasDeMensagem& avisos, DadosJanela* dados, QWidget* pai);

  // The state FormCreate leaves the tab in.
  void Reiniciar();

  // The four actions. They throw; the user's way in (see the constructor) shows the error.
  void cbxTelaChange();
  void cbxFiltroChange();
  void btnAplicarFiltroClick();
  void cbxEtqChange();
  // "Últimas impressões": the last jobs; "Imprimir de novo" ticks a job's products on the list
  // of all of them, with its format chosen, ready for "Imprimir".
  void btnUltimasClick();
  void ImprimirDeNovo(const data::TrabalhoRegistrado& trabalho, const std::vector<std::int32_t>& produtos);

  // The choices as they stand, and the way back to them at start-up: each selector chosen as the
  // user would, in an order that lets the rules leave them chosen. Copies come back at the first
  // apply (which otherwise sets "1").
  UltimoTrabalho Escolhas() const;
  // `lerRegistros` false: a filter that reads at once (" Todos") is left for the clerk to choose.
  void Restaurar(const UltimoTrabalho& u, bool lerRegistros = true);

  // Moves and widens the controls for a tab `dx` × `dy` pixels larger than its first size.
  void Esticar(int dx, int dy);
  int Dx() const { return dx_; }
  int Dy() const { return dy_; }

  // Every free-text line is blank (or only spaces).
  bool LinhasEmBranco() const;

  // Asked before the clerk's choice of another screen or filter, or an apply, reads the grid's
  // rows again (`acao` says which, "trocar o que imprimir"): false keeps everything as it is. Unset,
  // everything goes on.
  std::function<bool(const std::string& acao)> confirmarDescarte;

  // The day/month edit's text as the data part reads it: two day digits, "/", two month digits,
  // a blank for each position not typed.
  std::string TextoData() const;

  // Controls, by their names.
  QLabel* Label11; QComboBox* cbxTela;
  QLabel* Label10; QComboBox* cbxFiltro;
  QLabel* lblData; QLineEdit* edtfiltro; QLineEdit* edtdata;
  QCheckBox* ckQualquerParte;
  QCheckBox* ckNuncaImpressos;  // "Preço alterado" only, in the place of ckQualquerParte
  QPushButton* btnAplicarFiltro;
  QPushButton* btnUltimas;      // "Últimas impressões"
  GradeRegistros* GridProdClientes;
  QLabel* lblContagem;  // under the grid: records, ticks, labels and rows of the job
  QGroupBox* GBoxEtqEdit;
  std::array<QLabel*, 5> lblCamp{};
  std::array<QLineEdit*, 5> edtCampo{};
  std::array<QLabel*, 5> LabelLinha{};  // Label20 .. Label24
  std::array<QLabel*, 5> lblConta{};    // "12/42": characters typed and the format's limit
  QLabel* Label19;
  QLabel* Label3; QLineEdit* eCopias;
  QLabel* Label12; QComboBox* cbxEtq; QPushButton* btnVisualizar;
  QLabel* lblCampos; QComboBox* cbxCampos;
  QLabel* Label8; QComboBox* cbxIgnorar;
  QPushButton* Button1;
  QPushButton* btnPreVisualizar;

signals:
  // The clerk chose another screen or filter, or applied the filter, and it went on.
  void leituraNova();
  // Reading the records failed (the error's text, its first line for the clerk); the grid is
  // empty until the next reading.
  void leituraFalhou(const QString& erro);
  // A reading found something worth a word in the line under the grid: nothing found, with what
  // to try, or a scanned code found and ticked.
  void dicaDaBusca(const QString& dica);

private:
  bool PodeDescartar(const std::string& acao);
  void FiltroEditLigado();
  void FiltroEditDesligado();
  void ParCopias(bool ligado);
  void ParCampos(bool ligado);
  void GrupoFormato(bool ligado);
  void ParInicio(bool ligado);
  void ControlesTexto(bool ligado);
  void OcultarData();
  void PreencherInicio(int quantos);
  void Dados(int tela, int filtro);
  // Runs a reading of the records: a failure leaves every view unbound and is said, then thrown.
  VinculoGrade Ler(const std::function<VinculoGrade()>& leitura);
  // After a reading: a search that found nothing says what to try; a bar code scanned into the
  // search ticks its product.
  void DepoisDaBusca(int tela, int filtro, const VinculoGrade& v);

  void ContarLinha(int i);
  void Focar(QWidget* w);

  CaixasDeMensagem& avisos_;
  DadosJanela* dados_;
  bool porSetas_ = false;  // a closed list is changing its choice by the arrows
  Esticamento esticamento_;
  int dx_ = 0, dy_ = 0;
};

}  // namespace app
