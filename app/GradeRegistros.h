#pragma once
// GridProdClientes: three table views on three levels, one shown at a time (the first visible
// level), each bound to a record source or to none.

#include <QStackedWidget>

#include <array>

#include "DadosJanela.h"

class QTableView;

namespace app {

class Avisos;
class ModeloGrade;

class GradeRegistros final : public QStackedWidget {
  Q_OBJECT

public:
  GradeRegistros(Avisos& avisos, QWidget* pai);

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

  // In-memory row editing of the view on screen; deletion asks first.
  void InserirRegistro();
  void ExcluirRegistro();

private:
  static std::size_t Idx(int n) { return static_cast<std::size_t>(n - 1); }
  void Atualizar();

  Avisos& avisos_;
  std::array<QTableView*, 3> visoes_{};
  std::array<ModeloGrade*, 3> modelos_{};
  std::array<bool, 3> niveis_{true, true, true};
  QWidget* vazio_ = nullptr;
};

}  // namespace app
