#pragma once
// GridProdClientes: three table views on three levels, one shown at a time (the first visible
// level), each bound to a record source or to none.

#include <QStackedWidget>

#include <array>
#include <vector>

#include "DadosJanela.h"

class QTableView;

namespace app {

class CaixasDeMensagem;
class ModeloGrade;

class GradeRegistros final : public QStackedWidget {
  Q_OBJECT

public:
  GradeRegistros(CaixasDeMensagem& avisos, QWidget* pai);

  QTableView* Visao(int n) const { return visoes_[Idx(n)]; }
  ModeloGrade* Modelo(int n) const { return modelos_[Idx(n)]; }

  void MostrarNivel(int n, bool visivel);
  bool NivelVisivel(int n) const { return niveis_[Idx(n)]; }
  // The view on screen: the first visible level, 0 when every level is hidden.
  int VisaoMostrada() const;

  void Vincular(int vista, FonteGrade* fonte);
  void Desvincular(int vista) { Vincular(vista, nullptr); }
  // Every bound source may have been read again: show its rows as they are now.
  void Recarregar();

  // The title of view n's tick column: tick every row shown, or untick all when all are ticked.
  void MarcarTodos(int n);
  // Space in view n: the selected rows (or the current one) ticked, or unticked when all are.
  void MarcarSelecionados(int n);

  // In-memory row editing of the view on screen; deletion asks first.
  void InserirRegistro();
  void ExcluirRegistro();
  // Gives up a row just inserted in the view on screen while nothing was typed into it; false
  // when there is none.
  bool CancelarInsercao();

  // Column widths of view n for `largura` pixels: the designed widths in proportion, none
  // narrower than its title.
  static std::vector<int> LargurasQueCabem(const QTableView* v, int largura);
  // The designed widths, none narrower than its title.
  static std::vector<int> LargurasDeDesenho(const QTableView* v);

protected:
  bool eventFilter(QObject* alvo, QEvent* evento) override;
  void resizeEvent(QResizeEvent* evento) override;

private:
  static std::size_t Idx(int n) { return static_cast<std::size_t>(n - 1); }
  void Atualizar();
  void OcultarAusentes(int n);

  CaixasDeMensagem& avisos_;
  std::array<QTableView*, 3> visoes_{};
  std::array<ModeloGrade*, 3> modelos_{};
  std::array<bool, 3> niveis_{true, true, true};
  QWidget* vazio_ = nullptr;
  // The row InserirRegistro added (view, row), until something is typed or the rows change.
  int insercaoVista_ = 0, insercaoLinha_ = -1;
  void AjustarColunas();
};

}  // namespace app
