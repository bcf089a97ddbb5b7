// Pictures of the window over the demo database, for a look by eye: capturas <folder>. Not a test.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QScrollArea>
#include <QScrollBar>
#include <QAbstractScrollArea>
#include <QTest>
#include <QMessageBox>
#include <QTimer>
#include <QGuiApplication>
#include <QListWidget>
#include <QScreen>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "Janela.h"
#include "ImpressorasRebeldes.h"
#include "app/AbaConfiguracao.h"
#include "app/AbaImpressao.h"
#include "app/GradeRegistros.h"
#include "app/ModeloGrade.h"
#include "labels/Formatos.h"
#include "app/Aplicacao.h"
#include "app/PainelTrabalho.h"
#include "labels/MensagensTrabalho.h"
#include "app/PreVisualizacaoImpressao.h"
#include "app/U_EtqVisualizacao.h"
#include "app/U_MorvekEtiquetas.h"
#include "data/ConexaoFirebird.h"

namespace {

// Records every box like the tests do; with a picture's name set, also shows the question or
// the error box for real, takes its picture and closes it with Esc ("Não" for a question).
struct AvisosComFoto final : app::CaixasDeMensagem {
  teste::AvisosGravados gravados;
  std::filesystem::path foto;  // empty: no real box
  std::vector<std::string>& erros = gravados.erros;
  void Erro(const std::string& t) override {
    gravados.Erro(t);
    if (foto.empty()) return;
    Fotografar();
    app::AvisosCaixa().Erro(t);
  }
  void Mensagem(const std::string& t) override { gravados.Mensagem(t); }
  bool Confirmar(const std::string& t) override {
    if (foto.empty()) return gravados.Confirmar(t);
    Fotografar();
    return app::AvisosCaixa().Confirmar(t);
  }
  app::Resposta SimNaoCancelar(const std::string& t) override {
    if (foto.empty()) return gravados.SimNaoCancelar(t);
    Fotografar();
    return app::AvisosCaixa().SimNaoCancelar(t);
  }
  void Fotografar() {
    QTimer::singleShot(300, [this] {
      if (auto* caixa = QApplication::activeModalWidget()) {
        caixa->grab().save(QString::fromStdString(foto.string()));
        // The whole screen too: whether the box, its buttons included, is on it.
        QGuiApplication::primaryScreen()->grabWindow(0).save(
            QString::fromStdString((foto.parent_path() / ("tela-" + foto.filename().string())).string()));
        // An error box with details: also with them open.
        if (auto* m = qobject_cast<QMessageBox*>(caixa))
          for (QAbstractButton* b : m->buttons())
            if (m->buttonRole(b) == QMessageBox::ActionRole) {
              b->click();
              QTest::qWait(100);
              auto aberta = foto;
              aberta.replace_extension();
              caixa->grab().save(QString::fromStdString(aberta.string() + "-detalhes.png"));
            }
        QTest::keyClick(caixa, Qt::Key_Escape);
      }
    });
  }
};

}  // namespace

// "capturas DIR historico": the print history in the window, over a copy of the demo database in
// DIR/historico: five products printed, their prices changed in the ERP, the "Preço alterado"
// list, and "Últimas impressões".
int Historico(const std::filesystem::path& saida) {
  const auto pasta = saida / "historico";
  std::filesystem::remove_all(pasta);
  std::filesystem::create_directories(pasta);
  const auto banco = pasta / "MORVEK.FDB";
  std::filesystem::copy_file(ETQ_BANCO_DEMO, banco);
  teste::Conexoes(pasta, banco);
  AvisosComFoto avisos;
  app::Aplicacao programa(avisos, pasta, pasta / "capturas.ini");
  programa.Iniciar();
  auto& janela = programa.Janela();
  janela.show();
  if (!QTest::qWaitForWindowExposed(&janela)) return 1;
  auto* aba = janela.TabImpressao;
  teste::Escolher(janela.TabConfig->cbxImpressora, 0);
  janela.TabConfig->cbPorta->setEditText(QString::fromStdString("FILE:" + (pasta / "saida.prn").string()));
  janela.TabConfig->ePausa->setValue(0);
  const auto imprimir = [&] {
    QTest::mouseClick(aba->Button1, Qt::LeftButton);
    for (int i = 0; i < 400 && janela.Ocupado(); ++i) QTest::qWait(50);
  };
  teste::Escolher(aba->cbxTela, 0);
  teste::Escolher(aba->cbxFiltro, labels::kFiltroProdTodos);
  teste::Escolher(aba->cbxEtq, 0);
  teste::Escolher(aba->cbxCampos, 0);
  teste::Escolher(aba->cbxIgnorar, 0);
  app::FonteGrade* fonte = aba->GridProdClientes->Modelo(1)->Fonte();
  const int cod = fonte->Coluna("COD");
  for (std::size_t l = 0; l < fonte->Linhas(); ++l) fonte->Marcar(l, fonte->Numero(l, cod) <= 5);
  aba->GridProdClientes->Recarregar();
  imprimir();
  std::ofstream(pasta / "mudanca.sql") << "SET NAMES UTF8;\nCONNECT '" << banco.string()
                                       << "' USER 'SYSDBA';\nUPDATE emp_produto SET prd_pcovenda_emb1 = "
                                          "prd_pcovenda_emb1 + 1 WHERE prd_id IN (2, 4);\nUPDATE "
                                          "emp_produto_fornecedor SET fpd_codbarra = '7891234567888' WHERE "
                                          "fpd_fkprd_id = 5;\nCOMMIT;\n";
  if (std::system(("isql-fb -q -b -i '" + (pasta / "mudanca.sql").string() + "' >/dev/null").c_str()) != 0) return 1;
  teste::Escolher(aba->cbxFiltro, labels::kFiltroProdAlterados);
  QTest::qWait(100);
  QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromStdString((saida / "historico-preco-alterado.png").string()));
  QTimer::singleShot(300, [&] {
    if (auto* d = QApplication::activeModalWidget()) {
      QGuiApplication::primaryScreen()->grabWindow(0).save(
          QString::fromStdString((saida / "historico-ultimas-impressoes.png").string()));
      d->close();
    }
  });
  QTest::mouseClick(aba->btnUltimas, Qt::LeftButton);
  return 0;
}

int main(int argc, char** argv) {
  QApplication aplicacao(argc, argv);
  const std::filesystem::path saida = argc > 1 ? argv[1] : ".";
  if (argc > 2 && std::string(argv[2]) == "historico") return Historico(saida);
  const auto salvar = [&](QWidget* w, const char* nome) {
    QTest::qWait(50);
    w->grab().save(QString::fromStdString((saida / nome).string()));
  };
  // Every list of a drop-down, opened: its own picture beside the window's.
  const auto lista = [&](QComboBox* c, const std::string& nome) {
    if (!c->isEnabled() || c->count() == 0) return;
    c->showPopup();
    QTest::qWait(50);
    c->view()->window()->grab().save(QString::fromStdString((saida / ("lista-" + nome + ".png")).string()));
    c->hidePopup();
  };
  // The whole screen, as the clerk sees it (what is off the screen is not in the picture).
  const auto tela = [&](const std::string& nome) {
    QTest::qWait(100);
    QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromStdString((saida / nome).string()));
  };
  AvisosComFoto avisos;
  std::filesystem::remove(saida / "capturas.ini");
  app::Aplicacao programa(avisos, ETQ_BIN_DIR, saida / "capturas.ini");
  programa.Iniciar();
  auto& janela = programa.Janela();
  janela.show();
  if (!QTest::qWaitForWindowExposed(&janela)) return 1;
  auto* aba = janela.TabImpressao;
  // "capturas DIR tela": only the window as it opens on this screen (a small one, a large scale),
  // then scrolled to its foot.
  if (argc > 2 && std::string(argv[2]) == "tela") {
    const QSize s = QGuiApplication::primaryScreen()->size();
    const std::string nome = "tela-" + std::to_string(s.width()) + "x" + std::to_string(s.height()) + "-escala-" +
                             qgetenv("QT_SCALE_FACTOR").toStdString();
    tela(nome + "-inicio.png");
    teste::Escolher(aba->cbxTela, 1);
    teste::Escolher(aba->cbxFiltro, 4);
    tela(nome + "-clientes.png");
    teste::Escolher(aba->cbxTela, 0);
    teste::Escolher(aba->cbxFiltro, 5);
    tela(nome + ".png");
    janela.Rolagem->verticalScrollBar()->setValue(janela.Rolagem->verticalScrollBar()->maximum());
    tela(nome + "-rolada.png");
    janela.Rolagem->verticalScrollBar()->setValue(0);
    // The check before printing with a shop's worth of warnings, as "Imprimir" words it.
    std::vector<std::string> muitos;
    for (int i = 1; i <= 1800; ++i)
      muitos.push_back("Produto " + std::to_string(i) + ": texto \"ACHOCOLATADO EM PO NESCAU 2.0 LATA 400 G\" invade a "
                       "etiqueta vizinha em 9,8 mm");
    avisos.foto = saida / (nome + "-1800-avisos.png");
    avisos.Confirmar(labels::PerguntaDosAvisos(muitos));
    avisos.foto.clear();
    // The preview of every product, two copies, with the focus on its rows.
    aba->GridProdClientes->MarcarTodos(1);
    teste::Escolher(aba->cbxEtq, 2);
    teste::Escolher(aba->cbxCampos, 0);
    teste::Escolher(aba->cbxIgnorar, 0);
    aba->eCopias->setText("2");
    teste::Escolher(janela.TabConfig->cbxImpressora, 0);
    janela.TabConfig->cbPorta->setEditText(QString::fromStdString("FILE:" + (saida / "capturas.prn").string()));
    QTest::mouseClick(aba->btnPreVisualizar, Qt::LeftButton);
    for (auto* p : janela.findChildren<app::TF_PreVisualizacaoImpressao*>()) {
      p->activateWindow();
      (void)QTest::qWaitForWindowActive(p);
      p->Rolagem->setFocus();
      tela(nome + "-previa.png");
      QTest::keyClick(p->Rolagem, Qt::Key_Tab);
      tela(nome + "-previa-ir-para.png");
      p->close();
    }
    return 0;
  }
  salvar(&janela, "inicio.png");
  // A first start: no settings file, the profile's defaults filled in.
  janela.PageControl1->setCurrentIndex(1);
  salvar(&janela, "configuracao-primeiro-inicio.png");
  janela.PageControl1->setCurrentIndex(0);
  // The keyboard's way: screen, filter, a name, F5, into the grid, Space; the focus on each.
  const auto tecla = [](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), k, m);
  };
  janela.activateWindow();
  (void)QTest::qWaitForWindowActive(&janela);  // best effort: no window manager under Xvfb
  tecla(Qt::Key_Down);
  tecla(Qt::Key_Tab);
  for (int i = 0; i < 3; ++i) tecla(Qt::Key_Down);
  salvar(&janela, "teclado-1-filtro.png");
  tecla(Qt::Key_Tab);
  teste::Teclar(QApplication::focusWidget(), QString::fromUtf8("café"));
  tecla(Qt::Key_F5);
  for (int i = 0; i < 3; ++i) tecla(Qt::Key_Tab);
  tecla(Qt::Key_Space);
  salvar(&janela, "teclado-2-grade.png");
  tecla(Qt::Key_Tab);
  salvar(&janela, "teclado-3-copias.png");
  tecla(Qt::Key_Tab);
  tecla(Qt::Key_Down);
  tecla(Qt::Key_Tab);
  salvar(&janela, "teclado-4-visualizar.png");
  tecla(Qt::Key_Tab);
  tecla(Qt::Key_Down);
  tecla(Qt::Key_Tab);
  tecla(Qt::Key_Down);
  salvar(&janela, "teclado-5-inicio.png");
  tecla(Qt::Key_Tab);
  salvar(&janela, "teclado-6-imprimir.png");
  // Esc with a record ticked: the question, answered "Não".
  avisos.foto = saida / "esc-com-marcados.png";
  tecla(Qt::Key_Escape);
  avisos.foto.clear();

  teste::Escolher(aba->cbxTela, 0);
  teste::Escolher(aba->cbxFiltro, 5);
  auto* v = aba->GridProdClientes->Visao(1);
  // The window at the sizes of common screens.
  for (const QSize s : {QSize(1024, 768), QSize(1366, 768), QSize(1920, 1080)}) {
    janela.resize(s);
    salvar(&janela, ("tamanho-" + std::to_string(s.width()) + "x" + std::to_string(s.height()) + ".png").c_str());
  }
  janela.resize(735, 632);
  for (int r : {0, 3}) QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(r, 0)).center());
  teste::Escolher(aba->cbxEtq, 2);
  teste::Escolher(aba->cbxCampos, 0);
  teste::Escolher(aba->cbxIgnorar, 0);
  salvar(&janela, "produtos.png");
  lista(aba->cbxTela, "telas");
  lista(aba->cbxFiltro, "filtros-produtos");
  lista(aba->cbxEtq, "formatos-produtos");
  lista(aba->cbxCampos, "campos");
  lista(aba->cbxIgnorar, "inicio-3");
  teste::Escolher(aba->cbxEtq, 4);
  teste::Escolher(aba->cbxCampos, 3);
  salvar(&janela, "produtos-gondola.png");
  QTest::mouseClick(aba->btnVisualizar, Qt::LeftButton);
  for (auto* p : janela.findChildren<app::TF_EtqVisualizacao*>())
    if (p->isVisible()) {
      salvar(p, "previa-gondola.png");
      p->close();
    }
  // The invoice view: every column, Quantidade included, within the grid.
  teste::Escolher(aba->cbxFiltro, 1);
  QTest::keyClicks(aba->edtfiltro, "000123");
  QTest::keyClick(aba->edtfiltro, Qt::Key_Return);
  salvar(&janela, "nota.png");
  teste::Escolher(aba->cbxFiltro, 5);
  teste::Escolher(aba->cbxEtq, 2);
  teste::Escolher(aba->cbxCampos, 0);
  teste::Escolher(aba->cbxIgnorar, 0);
  for (int r : {0, 3}) QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(r, 0)).center());
  // The print preview of those choices, on the Argox profile.
  teste::Escolher(janela.TabConfig->cbxImpressora, 0);
  janela.TabConfig->cbPorta->setEditText(QString::fromStdString("FILE:" + (saida / "capturas.prn").string()));
  janela.TabConfig->eAvanco->setText("600");
  aba->eCopias->setText("3");
  QTest::mouseClick(aba->btnPreVisualizar, Qt::LeftButton);
  for (auto* p : janela.findChildren<app::TF_PreVisualizacaoImpressao*>()) salvar(p, "previa-impressao.png");
  // The check before printing: product 14 without a bar code and product 6's 40-character name
  // on two columns of 52 x 25, arrangement 2.
  teste::Escolher(aba->cbxTela, 0);
  teste::Escolher(aba->cbxFiltro, 5);
  for (int r = 0; r < v->model()->rowCount(); ++r) {
    const QString cod = v->model()->index(r, 1).data().toString();
    const bool marcado = v->model()->index(r, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked;
    if ((cod == "14" || cod == "6") != marcado)
      QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(r, 0)).center());
  }
  teste::Escolher(aba->cbxEtq, 0);
  teste::Escolher(aba->cbxCampos, 1);
  teste::Escolher(aba->cbxIgnorar, 0);
  aba->eCopias->setText("1");
  avisos.foto = saida / "avisos-antes-de-imprimir.png";
  QTest::mouseClick(aba->Button1, Qt::LeftButton);
  avisos.foto.clear();
  // A preview with nothing to print says why, as "Imprimir" would.
  aba->eCopias->setText("0");
  QTest::mouseClick(aba->btnPreVisualizar, Qt::LeftButton);
  for (auto* p : janela.findChildren<app::TF_PreVisualizacaoImpressao*>())
    if (p->Linhas().empty()) {
      salvar(p, "previa-sem-etiquetas.png");
      p->close();
    }
  // 9,000 labels: every product, 500 copies, three to a row; seen from its end (End).
  teste::Escolher(aba->cbxTela, 0);
  teste::Escolher(aba->cbxFiltro, 5);
  aba->GridProdClientes->MarcarTodos(1);
  teste::Escolher(aba->cbxEtq, 2);
  teste::Escolher(aba->cbxCampos, 0);
  teste::Escolher(aba->cbxIgnorar, 0);
  aba->eCopias->setText("500");
  QTest::mouseClick(aba->btnPreVisualizar, Qt::LeftButton);
  for (auto* p : janela.findChildren<app::TF_PreVisualizacaoImpressao*>()) {
    if (p->Linhas().size() < 3000) continue;
    (void)QTest::qWaitFor([p] { return p->AvisosProntos(); }, 20000);
    QTest::keyClick(p->Rolagem, Qt::Key_End, Qt::ControlModifier);
    salvar(p, "previa-9000-etiquetas-fim.png");
    p->lstAvisos->show();
    emit p->lblAvisos->linkActivated("lista");
    p->lstAvisos->show();
    salvar(p, "previa-9000-etiquetas-avisos.png");
    p->close();
  }
  aba->GridProdClientes->MarcarTodos(1);
  // A preview of 10,000 rows: 30,000 free-text labels, three to a row, seen from the middle.
  teste::Escolher(aba->cbxTela, 2);
  teste::Escolher(aba->cbxEtq, 3);
  teste::Escolher(aba->cbxIgnorar, 0);
  QTest::keyClicks(aba->edtCampo[0], "OFERTA DA SEMANA");
  aba->eCopias->setText("30000");
  QTest::mouseClick(aba->btnPreVisualizar, Qt::LeftButton);
  for (auto* p : janela.findChildren<app::TF_PreVisualizacaoImpressao*>()) {
    if (p->Linhas().size() != 10000) continue;
    if (!QTest::qWaitFor([p] { return p->AvisosProntos(); }, 20000)) std::fprintf(stderr, "check unfinished\n");
    auto* barra = p->Rolagem->verticalScrollBar();
    barra->setValue(barra->maximum() / 2);
    salvar(p, "previa-10000-carreiras.png");
  }
  aba->edtCampo[0]->clear();
  teste::Escolher(aba->cbxTela, 1);
  teste::Escolher(aba->cbxFiltro, 4);
  salvar(&janela, "clientes.png");
  lista(aba->cbxFiltro, "filtros-clientes");
  lista(aba->cbxEtq, "formatos-clientes");
  teste::Escolher(aba->cbxTela, 2);
  teste::Escolher(aba->cbxEtq, 3);
  QTest::keyClicks(aba->edtCampo[0], "PROMOCAO DE INVERNO");
  salvar(&janela, "texto.png");
  lista(aba->cbxEtq, "formatos-texto");
  QTest::mouseClick(aba->btnVisualizar, Qt::LeftButton);
  for (auto* p : janela.findChildren<app::TF_EtqVisualizacao*>())
    if (p->isVisible()) salvar(p, "previa.png");
  janela.PageControl1->setCurrentIndex(1);
  janela.TabConfig->cbPorta->setEditText("FILE:/home/loja/etiquetas/saida-da-impressora-do-balcao.prn");
  teste::Escolher(janela.TabConfig->cbxImpressora, 0);
  salvar(&janela, "configuracao.png");
  lista(janela.TabConfig->cbxImpressora, "modelos");
  lista(janela.TabConfig->cbDPI, "dpi");
  lista(janela.TabConfig->cbPorta, "portas");
  // A USB printer plugged in: a device-like file lp0 in a folder standing for /dev/usb.
  {
    const auto usb = saida / "usb";
    std::filesystem::create_directories(usb);
    ::mkfifo((usb / "lp0").c_str(), 0600);
    janela.TabConfig->ListarPortas(usb);
    lista(janela.TabConfig->cbPorta, "portas-usb");
    janela.TabConfig->cbPorta->setEditText("USB1");
    salvar(&janela, "configuracao-usb.png");
    janela.TabConfig->ListarPortas(app::kPastaUsb);
    std::filesystem::remove_all(usb);
  }
  // Leaving the tab with a change not saved.
  avisos.foto = saida / "salvar-alteracoes.png";
  janela.PageControl1->setCurrentIndex(0);
  avisos.foto.clear();
  // "Não" gave the changes up: the printer is set again for the jobs below.
  janela.TabConfig->cbxImpressora->setCurrentIndex(0);
  janela.TabConfig->eAvanco->setText("600");

  // A job in progress over a slow printer (a long pause after each row), stopped with
  // "Cancelar" in the middle of the first record, and the line it leaves.
  janela.PageControl1->setCurrentIndex(0);
  const QString arquivo = QString::fromStdString("FILE:" + (saida / "capturas.prn").string());
  janela.TabConfig->cbPorta->setEditText(arquivo);
  janela.TabConfig->ePausa->setValue(800);
  teste::Escolher(aba->cbxTela, 0);
  teste::Escolher(aba->cbxFiltro, 5);
  const auto marcar = [&](std::initializer_list<int> linhas) {
    for (int r = 0; r < v->model()->rowCount(); ++r) {
      const bool quero = std::find(linhas.begin(), linhas.end(), r) != linhas.end();
      const bool marcado = v->model()->index(r, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked;
      if (quero != marcado)
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(r, 0)).center());
    }
  };
  marcar({0, 1, 2, 3, 4});
  teste::Escolher(aba->cbxEtq, 2);
  teste::Escolher(aba->cbxCampos, 0);
  teste::Escolher(aba->cbxIgnorar, 0);
  aba->eCopias->setText("9");
  QTest::qWait(50);  // the counts line catches up, as it does while the clerk reaches for the button
  QTest::mouseClick(aba->Button1, Qt::LeftButton);
  if (!QTest::qWaitFor([&] { return janela.PainelImpressao->pbCarreiras->value() >= 2; }, 10000)) {
    std::fprintf(stderr, "the job did not start: %s\n", janela.Resumo().c_str());
    return 1;
  }
  salvar(&janela, "trabalho.png");
  QTest::mouseClick(janela.PainelImpressao->btnCancelar, Qt::LeftButton);
  if (!QTest::qWaitFor([&] { return !janela.Ocupado(); }, 10000)) return 1;
  salvar(&janela, "resumo-cancelado.png");

  // A job that runs to its end.
  janela.TabConfig->ePausa->setValue(0);
  marcar({0, 1});
  QTest::qWait(50);
  QTest::mouseClick(aba->Button1, Qt::LeftButton);
  if (!QTest::qWaitFor([&] { return !janela.Ocupado(); }, 10000)) return 1;
  salvar(&janela, "resumo-concluido.png");

  // A printer that goes away after two rows: the longest line, an error in the middle.
  {
    teste::ImpressoraQueSome impressora(3);
    janela.TabConfig->cbPorta->setEditText(QString::fromStdString(impressora.Porta()));
    marcar({0, 1, 2, 5, 6, 7});  // no refused bar code: no question before
    QTest::qWait(50);
    avisos.foto = saida / "erro-no-meio.png";
    QTest::mouseClick(aba->Button1, Qt::LeftButton);
    if (!QTest::qWaitFor([&] { return !janela.Ocupado(); }, 20000)) return 1;
    avisos.foto.clear();
    salvar(&janela, "resumo-erro.png");
  }

  // Over the threshold: the question before a big job, answered "Não".
  janela.TabConfig->cbPorta->setEditText(arquivo);
  janela.TabConfig->ePausa->setValue(1000);
  teste::Escolher(aba->cbxTela, 2);
  teste::Escolher(aba->cbxEtq, 3);
  teste::Escolher(aba->cbxIgnorar, 0);
  QTest::keyClicks(aba->edtCampo[0], "OFERTA");
  aba->eCopias->setText("1500");
  avisos.foto = saida / "pergunta-trabalho-grande.png";
  QTest::mouseClick(aba->Button1, Qt::LeftButton);
  avisos.foto.clear();
  salvar(&janela, "resumo-nao-iniciada.png");

  // The faults a shop meets, each in its box: the ports through "Imprimir" as the clerk meets
  // them, the database through a connection of its own.
  const int fechada = [] {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
    ::close(s);
    return static_cast<int>(ntohs(a.sin_port));
  }();
  aba->eCopias->setText("1");
  const std::pair<const char*, std::string> portas[] = {
      {"erro-usb-ausente.png", "USB7"},
      {"erro-fila-desconhecida.png", "RAW:fila-que-nao-existe"},
      {"erro-rede-recusou.png", "TCP:127.0.0.1:" + std::to_string(fechada)},
      {"erro-rede-nome.png", "TCP:nao-existe.invalid"},
  };
  for (const auto& [nome, porta] : portas) {
    janela.TabConfig->cbPorta->setEditText(QString::fromStdString(porta));
    avisos.foto = saida / nome;
    QTest::mouseClick(aba->Button1, Qt::LeftButton);
    if (!QTest::qWaitFor([&] { return !janela.Ocupado(); }, 20000)) std::fprintf(stderr, "%s: still busy\n", nome);
    QTest::qWait(400);
    avisos.foto.clear();
  }
  // A clerk outside the device's group: the command line run as nobody on a device node of group
  // lp (root, who runs this, is refused nothing), its message shown in the box.
  const std::filesystem::path dispositivo = saida / "lp0";
  std::filesystem::remove(dispositivo);
  const std::string semPermissao =
      "mknod '" + dispositivo.string() + "' c 1 3 && chgrp lp '" + dispositivo.string() + "' && chmod 660 '" +
      dispositivo.string() + "' && cd '" + saida.string() + "' && mkdir -p nobody && chown nobody nobody && "
      "HOME=$PWD/nobody XDG_STATE_HOME=$PWD/nobody setpriv --reuid=nobody --regid=nogroup --clear-groups '" +
      ETQ_BIN_DIR + "/morvek-etiquetas-cli' imprimir --impressora argox --tela texto --formato 1 --linha A "
      "--pausa 0 --porta '" + dispositivo.string() + "' --pasta nobody 2>nobody-erro.txt";
  if (std::system(semPermissao.c_str()) != -1) {
    std::ifstream f(saida / "nobody-erro.txt");
    std::string primeira, segunda;
    std::getline(f, primeira);
    std::getline(f, segunda);
    avisos.foto = saida / "erro-sem-permissao.png";
    avisos.Erro(primeira + "\n" + segunda);
    avisos.foto.clear();
  }
  const std::filesystem::path pasta = saida / "conexoes";
  std::filesystem::create_directories(pasta);
  const auto banco = [&](const char* nome, const std::string& linhas) {
    std::ofstream(pasta / "dbxconnections.ini", std::ios::binary)
        << "[MORVEKEMPRESARIAL]\r\n" << linhas << "\r\nUser_Name=sysdba\r\nPassword=plumfrost\r\n";
    data::ConexaoFirebird c(pasta);
    try {
      c.Open();
    } catch (const std::exception& e) {
      avisos.foto = saida / nome;
      avisos.Erro(e.what());
      QTest::qWait(400);
      avisos.foto.clear();
    }
  };
  banco("erro-banco-ausente.png", "Database=" + (pasta / "MORVEK.FDB").string());
  banco("erro-servidor-fora.png", "Database=127.0.0.1/" + std::to_string(fechada) + ":/dados/MORVEK.FDB");
  if (const char* fb = std::getenv("ETQ_TESTE_FB_BANCO"))
    banco("erro-senha.png", std::string("Database=127.0.0.1:") + fb + "\r\nPassword=errada");
  std::filesystem::copy_file(ETQ_BANCO_DEMO, pasta / "EM-USO.FDB", std::filesystem::copy_options::overwrite_existing);
  const std::string dono = "cd '" + pasta.string() +
                           "' && (echo 'SELECT 1 FROM rdb$database;'; sleep 6) | env -u FIREBIRD isql-fb -q -user SYSDBA "
                           "EM-USO.FDB >/dev/null 2>&1 &";
  if (std::system(dono.c_str()) == 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2000));
    banco("erro-banco-em-uso.png", "Database=" + (pasta / "EM-USO.FDB").string());
  }
  for (const auto& e : avisos.erros) std::fprintf(stderr, "error box: %s\n", e.c_str());
  return 0;
}
