// Pictures of the window for a look by eye: capturas <folder>. Not a test.
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <filesystem>

#include "Janela.h"
#include "app/AbaImpressao.h"
#include "app/U_EtqVisualizacao.h"
#include "app/U_MorvekEtiquetas.h"
#include "settings/Configuracao.h"

int main(int argc, char** argv) {
  QApplication aplicacao(argc, argv);
  const std::filesystem::path saida = argc > 1 ? argv[1] : ".";
  const auto salvar = [&](QWidget* w, const char* nome) {
    QTest::qWait(50);
    w->grab().save(QString::fromStdString((saida / nome).string()));
  };
  teste::AvisosGravados avisos;
  app::TF_MorvekEtiquetas janela(avisos, nullptr,
                                 {ETQ_BIN_DIR, settings::CaminhoConfiguracao(std::filesystem::path(ETQ_BIN_DIR) / "x")});
  janela.FormCreate();
  janela.show();
  if (!QTest::qWaitForWindowExposed(&janela)) return 1;
  salvar(&janela, "inicio.png");
  auto* aba = janela.TabImpressao;
  teste::Escolher(aba->cbxTela, 0);
  teste::Escolher(aba->cbxFiltro, 5);
  teste::Escolher(aba->cbxEtq, 2);
  salvar(&janela, "produtos.png");
  teste::Escolher(aba->cbxTela, 2);
  teste::Escolher(aba->cbxEtq, 3);
  QTest::keyClicks(aba->edtCampo[0], "PROMOCAO DE INVERNO");
  salvar(&janela, "texto.png");
  QTest::mouseClick(aba->btnVisualizar, Qt::LeftButton);
  for (auto* p : janela.findChildren<app::TF_EtqVisualizacao*>())
    if (p->isVisible()) salvar(p, "previa.png");
  janela.PageControl1->setCurrentIndex(1);
  salvar(&janela, "configuracao.png");
  return 0;
}
