// The main window over the real widgets: frame and controls, the start-up state, the selector
// rules as tables of user actions, and the keyboard rules.
#include <QCheckBox>
#include <QGroupBox>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QScopeGuard>

#include <iterator>
#include <map>
#include <memory>
#include <sstream>

#include "Janela.h"
#include "app/AbaConfiguracao.h"
#include "app/AbaImpressao.h"
#include "app/CaixasDeMensagem.h"
#include "app/Encaixe.h"
#include "app/GradeRegistros.h"
#include "app/U_EtqVisualizacao.h"
#include "app/U_MorvekEtiquetas.h"
#include "platform/ChamadasDeArquivo.h"
#include "settings/Configuracao.h"

using namespace app;
using namespace teste;

namespace {

// Every control the rules switch, as "flags[extra]": e/d enabled, h hidden; an edit adds "f"
// when it wears the switched-off face and its text in quotes, a drop-down "[items]index", the
// grid the view it shows (0 none).
std::map<std::string, std::string> Estado(const AbaImpressao& a) {
  std::map<std::string, std::string> m;
  const auto base = [&](const QWidget* w) {
    return std::string(w->isEnabled() ? "e" : "d") + (w->isHidden() ? "h" : "");
  };
  for (const QWidget* w : a.findChildren<QWidget*>()) {
    const std::string nome = w->objectName().toStdString();
    if (nome.empty() || nome.starts_with("qt_")) continue;
    std::string s = base(w);
    if (auto* c = qobject_cast<const QComboBox*>(w)) {
      s += "[" + std::to_string(c->count()) + "]" + std::to_string(c->currentIndex());
    } else if (auto* e = qobject_cast<const QLineEdit*>(w)) {
      if (e->palette().color(QPalette::Active, QPalette::Base) != QColor(Qt::white)) s += "f";
      s += "'" + e->text().toStdString() + "'";
    } else if (auto* g = dynamic_cast<const GradeRegistros*>(w)) {
      s += std::to_string(g->VisaoMostrada());
    } else if (!qobject_cast<const QLabel*>(w) && !qobject_cast<const QPushButton*>(w) &&
               !qobject_cast<const QGroupBox*>(w)) {
      continue;
    }
    m[nome] = s;
  }
  return m;
}

}  // namespace

class TesteJanela : public QObject {
  Q_OBJECT

  std::unique_ptr<Pasta> pasta;
  std::unique_ptr<AvisosGravados> avisos;
  std::unique_ptr<TF_MorvekEtiquetas> janela;
  AbaImpressao* aba = nullptr;

  // Runs a line of user actions: T<n> screen, F<n> filter, E<n> format, I<n> start, C<n>
  // fields, A apply.
  void Acoes(const std::string& acoes) {
    std::istringstream in(acoes);
    std::string a;
    while (in >> a) {
      const int n = a.size() > 1 ? std::stoi(a.substr(1)) : 0;
      switch (a[0]) {
        case 'T': Escolher(aba->cbxTela, n); break;
        case 'F': Escolher(aba->cbxFiltro, n); break;
        case 'E': Escolher(aba->cbxEtq, n); break;
        case 'I': Escolher(aba->cbxIgnorar, n); break;
        case 'C': Escolher(aba->cbxCampos, n); break;
        case 'A': QTest::mouseClick(aba->btnAplicarFiltro, Qt::LeftButton); break;
        default: QFAIL(("unknown action " + a).c_str());
      }
      if (QTest::currentTestFailed()) return;
    }
  }

  // Resized, then waited for until the window has the size and the content under the scroll
  // bars has followed: it fills the view, and is never smaller than the size the controls are
  // placed for.
  void Redimensionar(QSize tamanho) {
    janela->resize(tamanho);
    QWidget* conteudo = janela->Rolagem->widget();
    QTRY_VERIFY(janela->size() == tamanho &&
                conteudo->size() == janela->Rolagem->viewport()->size().expandedTo(conteudo->minimumSize()));
  }

  // Where each control the clerk sees on the tab is, by name.
  std::map<QString, QRect> Lugares() const {
    std::map<QString, QRect> lugares;
    for (QWidget* w : aba->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (w->isVisible() && !w->objectName().isEmpty() && !w->objectName().startsWith("qt_"))
        lugares[w->objectName()] = w->geometry();
    return lugares;
  }

private slots:
  void init() {
    pasta = std::make_unique<Pasta>(QTest::currentTestFunction());
    avisos = std::make_unique<AvisosGravados>();
    const auto exe = pasta->caminho / "morvek-etiquetas";
    janela = std::make_unique<TF_MorvekEtiquetas>(*avisos, nullptr,
                                                  Ambiente{pasta->caminho, settings::CaminhoConfiguracao(exe)});
    janela->FormCreate();
    janela->show();
    QVERIFY(QTest::qWaitForWindowExposed(janela.get()));
    aba = janela->TabImpressao;
  }
  void cleanup() {
    janela.reset();
    avisos.reset();
    pasta.reset();
  }

  void moldura() {
    QCOMPARE(janela->windowTitle(), QString("Morvek - Etiquetas"));
    // It grows and maximizes, and never opens larger than the screen's free area.
    QVERIFY(janela->minimumSize().width() < 735 && janela->minimumSize().height() < 632);
    QVERIFY(janela->maximumSize().width() > 2000 && janela->maximumSize().height() > 2000);
    // A first start is as wide as the screen allows for the grid's texts, its frame within the
    // free area.
    const QRect livre = janela->screen()->availableGeometry();
    QVERIFY(janela->width() >= std::min(735, livre.width() - 16) && janela->height() <= 632);
    QVERIFY(livre.contains(QRect(janela->frameGeometry().topLeft(), janela->size().grownBy(MolduraEstimada()))));
    const auto f = janela->windowFlags();
    QVERIFY(!(f & Qt::WindowMinimizeButtonHint));
    QVERIFY(f & Qt::WindowMaximizeButtonHint);
    QVERIFY(f & Qt::WindowCloseButtonHint);
    QTabWidget* abas = janela->PageControl1;
    QCOMPARE(abas->tabText(0), QString("Impressão"));
    QCOMPARE(abas->tabText(1), QString("Configurações"));
    QVERIFY(!abas->isTabVisible(2));
    QCOMPARE(abas->currentWidget(), static_cast<QWidget*>(aba));
  }

  void controles_data() {
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QRect>("lugar");
    QTest::addColumn<QString>("texto");
    const auto linha = [](const char* n, QRect r, const char* t = "") {
      QTest::newRow(n) << QString(n) << r << QString::fromUtf8(t);
    };
    linha("Label11", {7, 9, 0, 0}, "Etiquetas de:");
    linha("cbxTela", {8, 31, 133, 21});
    linha("Label10", {150, 9, 0, 0}, "Filtrar por:");
    linha("cbxFiltro", {150, 31, 133, 21});
    linha("lblData", {295, 9, 0, 0}, "Dia/mês:");
    linha("edtfiltro", {295, 31, 280, 21});
    linha("edtdata", {295, 31, 58, 21});
    linha("btnAplicarFiltro", {581, 29, 116, 24}, "Aplicar filtro");
    linha("GridProdClientes", {7, 83, 689, 272});
    linha("GBoxEtqEdit", {30, 78, 615, 291});
    linha("Label3", {7, 389, 0, 0}, "Cópias:");
    linha("eCopias", {8, 411, 57, 21});
    linha("Label12", {73, 389, 0, 0}, "Tipo de etiqueta:");
    linha("cbxEtq", {73, 411, 194, 21});
    linha("btnVisualizar", {268, 409, 62, 25}, "Visualizar");
    linha("lblCampos", {333, 389, 0, 0}, "Campos:");
    linha("cbxCampos", {333, 411, 259, 21});
    linha("Label8", {595, 388, 0, 0}, "Iniciar impressão:");
    linha("cbxIgnorar", {595, 411, 101, 21});
    linha("Button1", {7, 452, 688, 45}, "Imprimir");
    linha("edtCampo3", {0, 0, 427, 22});
    linha("lblCamp3", {0, 0, 0, 0}, "Campo 3:");
    linha("Label22", {0, 0, 0, 0}, "3ª Linha");
    linha("Label19", {0, 0, 0, 0},
          "Atenção: o número de caracteres por campo será limitado de acordo com o tipo de etiqueta escolhido.");
  }
  void controles() {
    QFETCH(QString, nome);
    QFETCH(QRect, lugar);
    QFETCH(QString, texto);
    auto* w = aba->findChild<QWidget*>(nome);
    QVERIFY(w);
    // The size the controls are placed for (a wide screen opens wider).
    janela->resize(735, 632);
    // Placed controls (non-zero position) sit where the window has always had them; sized ones
    // have their size; labels and buttons carry their caption.
    if (!lugar.topLeft().isNull()) QCOMPARE(w->pos(), lugar.topLeft());
    if (lugar.width() > 0) QCOMPARE(w->size(), lugar.size());
    if (auto* l = qobject_cast<QLabel*>(w)) QCOMPARE(l->text(), texto);
    // A button's caption carries its Alt key ("&Imprimir").
    if (auto* b = qobject_cast<QPushButton*>(w)) QCOMPARE(QString(b->text()).remove('&'), texto);
  }

  void ordemDeTabulacao() {
    // Top to bottom, left to right, as the controls sit on the screen.
    const QStringList esperada = {"cbxTela", "cbxFiltro", "edtfiltro", "btnAplicarFiltro",
                                  "ckQualquerParte", "GridProdClientesDBTableView1", "edtCampo1",
                                  "edtCampo5", "eCopias", "cbxEtq", "btnVisualizar", "cbxCampos",
                                  "cbxIgnorar", "Button1", "btnPreVisualizar",
                                  // last: the way from the search to the grid stays short
                                  "btnUltimas"};
    QStringList vista;
    QWidget* w = aba->cbxTela;
    for (int passos = 0; passos < 200 && vista.size() < esperada.size(); ++passos) {
      QWidget* dono = qobject_cast<QComboBox*>(w->parentWidget()) ? w->parentWidget() : w;
      if (esperada.contains(dono->objectName()) && (vista.isEmpty() || vista.last() != dono->objectName()))
        vista << dono->objectName();
      w = w->nextInFocusChain();
    }
    QCOMPARE(vista, esperada);
  }

  // The start-up state, then the state after each line of user actions: only the controls a
  // case names are checked.
  void regras_data() {
    QTest::addColumn<QString>("acoes");
    QTest::addColumn<QString>("esperado");
    const auto caso = [](const char* nome, const char* acoes, const char* esperado) {
      QTest::newRow(nome) << QString::fromUtf8(acoes) << QString::fromUtf8(esperado);
    };
    caso("inicio", "",
         "cbxTela:e[3]-1 Label10:d cbxFiltro:d[0]-1 edtfiltro:df'' btnAplicarFiltro:d edtdata:eh "
         "lblData:eh GridProdClientes:e1 GBoxEtqEdit:dh Label3:d eCopias:d'' lblCampos:d "
         "cbxCampos:d[5]-1 Label12:d cbxEtq:d[0]-1 btnVisualizar:d Label8:d cbxIgnorar:d[0]-1");
    caso("produtos", "T0",
         "Label10:e cbxFiltro:e[7]-1 edtfiltro:df'' btnAplicarFiltro:d GridProdClientes:e0 "
         "GBoxEtqEdit:dh eCopias:d'' cbxEtq:d[5]-1 cbxCampos:d[5]-1 cbxIgnorar:d[0]-1");
    caso("clientes", "T1", "cbxFiltro:e[5]-1 cbxEtq:d[2]-1 GridProdClientes:e2");
    caso("texto", "T2",
         "Label10:d cbxFiltro:d[0]-1 GBoxEtqEdit:e GridProdClientes:dh Label3:e eCopias:e'1' "
         "lblCampos:d cbxCampos:d Label12:e cbxEtq:e[4]-1 btnVisualizar:e Label8:e "
         "cbxIgnorar:d[0]-1 edtCampo1:d'' lblCamp1:d Label20:d edtCampo5:d''");
    caso("texto depois de produtos guarda os filtros", "T0 F2 T2", "cbxFiltro:d[7]-1 edtfiltro:df''");
    caso("produtos nota", "T0 F1",
         "GridProdClientes:e3 Label3:d eCopias:e'' edtfiltro:e'' btnAplicarFiltro:e lblCampos:d "
         "cbxCampos:d Label8:d cbxIgnorar:d cbxEtq:d btnVisualizar:d edtdata:eh");
    caso("produtos descricao", "T0 F2", "GridProdClientes:e1 eCopias:e'' edtfiltro:e'' btnAplicarFiltro:e");
    caso("produtos descricao aplicado", "T0 F2 A",
         "Label3:e eCopias:e'1' Label12:e cbxEtq:e[5]-1 btnVisualizar:e lblCampos:e cbxCampos:e "
         "Label8:e cbxIgnorar:e[0]-1");
    caso("produtos nota aplicada", "T0 F1 A",
         "Label3:d eCopias:d'' cbxEtq:e btnVisualizar:e lblCampos:e cbxCampos:e Label8:e cbxIgnorar:e");
    caso("produtos todos", "T0 F5",
         "GridProdClientes:e1 eCopias:e'1' Label3:e edtfiltro:df'' btnAplicarFiltro:d cbxEtq:e "
         "cbxCampos:e cbxIgnorar:e");
    caso("formato 2 colunas", "T0 F2 A E0", "cbxCampos:e cbxIgnorar:e[2]-1");
    caso("formato 3 colunas", "T0 F2 A E2", "cbxCampos:e cbxIgnorar:e[3]-1");
    caso("lista refeita sem selecao", "T0 F2 A E0 I1 E2", "cbxIgnorar:e[3]-1");
    caso("gondola", "T0 F2 A E0 E3", "cbxIgnorar:d[2]-1 cbxCampos:d lblCampos:e Label8:e");
    caso("gondola e novo filtro", "T0 F2 A E3 F0",
         "Label3:d eCopias:e'' lblCampos:d cbxCampos:d Label12:d cbxEtq:d[5]3 Label8:d cbxIgnorar:d");
    caso("gondola e filtro aplicado", "T0 F2 A E3 F0 A",
         "Label3:e eCopias:e'1' lblCampos:d cbxCampos:d cbxEtq:e[5]3 btnVisualizar:e Label8:d cbxIgnorar:d");
    caso("gondola e todos", "T0 F2 A E4 F5", "lblCampos:d cbxCampos:d Label8:d cbxIgnorar:d eCopias:e'1'");
    caso("nota e depois clientes", "T0 F1 A T1", "GridProdClientes:e2 cbxEtq:d[2]-1 eCopias:d''");
    caso("clientes codigo", "T1 F0", "edtdata:eh lblData:eh edtfiltro:e'' btnAplicarFiltro:e");
    caso("clientes data", "T1 F1",
         "edtdata:e'/' lblData:e edtfiltro:df'' btnAplicarFiltro:e GridProdClientes:e2");
    caso("clientes data aplicada", "T1 F1 A",
         "Label3:e eCopias:e'1' lblCampos:d cbxCampos:d Label12:e cbxEtq:e Label8:e cbxIgnorar:e");
    caso("clientes data e depois nome", "T1 F2 F3", "edtdata:eh lblData:eh edtfiltro:e''");
    caso("clientes todos", "T1 F4",
         "eCopias:e'1' edtfiltro:df'' btnAplicarFiltro:d edtdata:eh cbxEtq:e cbxIgnorar:e");
    caso("clientes etiqueta simples", "T1 F0 A E0", "cbxIgnorar:d[0]-1");
    caso("clientes 2 colunas", "T1 F0 A E1", "cbxIgnorar:e[2]-1");
    caso("texto simples", "T2 E0", "edtCampo1:e'' lblCamp3:e Label24:e cbxIgnorar:d[0]-1 Label8:e");
    caso("texto 3 colunas", "T2 E3", "edtCampo5:e'' cbxIgnorar:e[3]-1");
    caso("texto e de volta a produtos", "T2 E1 T0",
         "GBoxEtqEdit:dh GridProdClientes:e0 cbxFiltro:e[7]-1 Label10:e eCopias:d'' cbxEtq:d[5]-1");
  }
  void regras() {
    QFETCH(QString, acoes);
    QFETCH(QString, esperado);
    Acoes(acoes.toStdString());
    if (QTest::currentTestFailed()) return;
    const auto estado = Estado(*aba);
    std::istringstream in(esperado.toStdString());
    std::string item;
    QStringList diferencas;
    while (in >> item) {
      const auto dois = item.find(':');
      const std::string nome = item.substr(0, dois), valor = item.substr(dois + 1);
      const auto it = estado.find(nome);
      const std::string visto = it == estado.end() ? "(none)" : it->second;
      // "d" stands for "d[5]-1" or "d''": a case names only what it is about.
      const bool igual = visto == valor || (visto.starts_with(valor) && valor.size() < visto.size() &&
                                            std::string_view("['0123").find(visto[valor.size()]) != std::string_view::npos);
      if (!igual) diferencas << QString::fromStdString(nome + " is " + visto + ", expected " + valor);
    }
    QVERIFY2(diferencas.isEmpty(), qPrintable(diferencas.join("; ")));
    QVERIFY(avisos->erros.empty());
  }

  void indiceDoProgramaNaoExecutaAcao() {
    aba->cbxTela->setCurrentIndex(0);
    QCOMPARE(aba->cbxFiltro->count(), 0);
    QVERIFY(!aba->cbxFiltro->isEnabled());
  }

  void textoDigitadoDeixaSemSelecao() {
    Acoes("T0 F2 A E0");
    // Typing over a chosen format leaves no format chosen: nothing else changes.
    Digitar(aba->cbxEtq, "x");
    QCOMPARE(aba->cbxEtq->currentIndex(), -1);
    QCOMPARE(aba->cbxEtq->currentText(), QString(" Etiqueta 2 colunas 52 x 25x"));
    QCOMPARE(aba->cbxIgnorar->count(), 2);
    // Typing in the filter selector runs its change action with no filter: the product screen
    // readies the filter edit for typing.
    Digitar(aba->cbxFiltro, "abc");
    QCOMPARE(aba->cbxFiltro->currentIndex(), -1);
    QVERIFY(!aba->cbxEtq->isEnabled());
    QVERIFY(aba->edtfiltro->isEnabled());
    QCOMPARE(aba->GridProdClientes->VisaoMostrada(), 1);
    // Typing in the screen selector does nothing.
    Digitar(aba->cbxTela, "z");
    QCOMPARE(aba->cbxTela->currentIndex(), -1);
    QCOMPARE(aba->cbxFiltro->count(), 7);
  }

  void linhasDeTextoLivre() {
    Acoes("T2 E1");
    for (auto* e : aba->edtCampo) QCOMPARE(e->maxLength(), 42);
    Teclar(aba->edtCampo[0], "SÃO JOÃO");
    QTest::keyClicks(aba->edtCampo[4], "linha 5");
    Acoes("E3");  // another format empties the lines and limits them to 28 characters
    for (auto* e : aba->edtCampo) QCOMPARE(e->text(), QString());
    QTest::keyClicks(aba->edtCampo[2], QString(30, u'x'));
    QCOMPARE(aba->edtCampo[2]->text(), QString(28, u'x'));
    Acoes("E0");
    QCOMPARE(aba->edtCampo[2]->text(), QString());
    QCOMPARE(aba->edtCampo[2]->maxLength(), 64);
    // Typed text in the format selector names no format: the lines keep their text.
    QTest::keyClicks(aba->edtCampo[1], "guardado");
    Digitar(aba->cbxEtq, "?");
    QCOMPARE(aba->edtCampo[1]->text(), QString("guardado"));
  }

  // ---- keyboard ----

  void escFechaDeQualquerControle() {
    Acoes("T0 F2");
    QCOMPARE(QApplication::focusWidget(), aba->edtfiltro);
    QTest::keyClicks(aba->edtfiltro, "CAF");
    QTest::keyClick(aba->edtfiltro, Qt::Key_Escape);
    QVERIFY(!janela->isVisible());
  }

  // A closed list changes its choice with the arrows and keeps the focus, so the next item is
  // one more press away (the filter's change used to send it to the text box).
  void setasNaListaFechadaNaoMovemOFoco() {
    Acoes("T0");
    aba->cbxFiltro->setFocus();
    for (const int esperado : {0, 1, 2, 1, 2}) {
      QTest::keyClick(QApplication::focusWidget(), esperado >= aba->cbxFiltro->currentIndex() ? Qt::Key_Down : Qt::Key_Up);
      QCOMPARE(aba->cbxFiltro->currentIndex(), esperado);
      QCOMPARE(QApplication::focusWidget()->objectName(), QString("cbxFiltro"));
    }
    // The rules ran for the choice: " Descrição" waits for its text.
    QVERIFY(aba->edtfiltro->isEnabled() && aba->btnAplicarFiltro->isEnabled());
    // Chosen from the open list, the filter still hands the focus to its text box.
    Escolher(aba->cbxFiltro, 3);
    QCOMPARE(QApplication::focusWidget(), aba->edtfiltro);
  }

  // A bigger window gives the grid its room and moves what is under it; a smaller one scrolls
  // and keeps every control at its place inside.
  void janelaCresceEEncolhe_data() {
    QTest::addColumn<QSize>("tamanho");
    QTest::newRow("1920x1080") << QSize(1900, 1000);
    QTest::newRow("1366x768") << QSize(1346, 700);
    QTest::newRow("menor que a primeira") << QSize(600, 450);
  }
  void janelaCresceEEncolhe() {
    QFETCH(QSize, tamanho);
    janela->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    Redimensionar({735, 632});
    const auto antes = Lugares();
    Redimensionar(tamanho);
    const QSize conteudo = janela->Rolagem->widget()->size();
    QVERIFY(conteudo.width() >= 735 && conteudo.height() >= 632);
    const int dx = conteudo.width() - 735, dy = conteudo.height() - 632;
    auto depois = Lugares();
    QCOMPARE(depois.size(), antes.size());
    // The grid takes the room; what is under it follows its foot, what is beside it its side.
    QCOMPARE(depois["GridProdClientes"], antes.at("GridProdClientes").adjusted(0, 0, dx, dy));
    QCOMPARE(depois["Button1"], antes.at("Button1").adjusted(0, dy, dx, dy));
    QCOMPARE(depois["btnAplicarFiltro"], antes.at("btnAplicarFiltro").translated(dx, 0));
    QCOMPARE(depois["cbxIgnorar"], antes.at("cbxIgnorar").translated(dx, dy));
    QCOMPARE(depois["Label3"], antes.at("Label3").translated(0, dy));
    // Nothing is out of the tab, nor over another control: a scroll bar reaches what the window
    // cannot show.
    for (auto a = depois.begin(); a != depois.end(); ++a) {
      QVERIFY2(aba->rect().contains(a->second), qPrintable(a->first));
      for (auto b = std::next(a); b != depois.end(); ++b)
        QVERIFY2(!a->second.intersects(b->second), qPrintable(a->first + " / " + b->first));
    }
    const bool rola = tamanho.width() < 735 || tamanho.height() < 632;
    QCOMPARE(janela->Rolagem->verticalScrollBar()->maximum() > 0, rola);
    if (rola) {
      janela->Rolagem->ensureWidgetVisible(aba->btnPreVisualizar);
      const QRect visto(janela->Rolagem->widget()->mapFrom(janela->Rolagem->viewport(), QPoint()),
                        janela->Rolagem->viewport()->size());
      const QRect botao(aba->btnPreVisualizar->mapTo(janela->Rolagem->widget(), QPoint()),
                        aba->btnPreVisualizar->size());
      QVERIFY(visto.top() <= botao.top() && botao.bottom() <= visto.bottom() && visto.intersects(botao));
    }
    // Back to the first size, everything is where it was.
    Redimensionar({735, 632});
    QVERIFY(Lugares() == antes);
  }

  // Installed in a folder with accents, as a shop names one: the format's picture is found there
  // and shown, not a garbled name.
  void visualizarNumaPastaComAcentos() {
    const fs::path acentos = pasta->caminho / platform::CaminhoUtf8("Etiquetas S\xC3\xA3o Jo\xC3\xA3o");
    fs::create_directories(acentos / "Recursos");
    for (const auto& f : fs::directory_iterator(pasta->caminho / "Recursos"))
      fs::copy_file(f.path(), acentos / "Recursos" / f.path().filename());
    janela = std::make_unique<TF_MorvekEtiquetas>(
        *avisos, nullptr, Ambiente{acentos, settings::CaminhoConfiguracao(acentos / "morvek-etiquetas")});
    janela->FormCreate();
    janela->show();
    QVERIFY(QTest::qWaitForWindowExposed(janela.get()));
    aba = janela->TabImpressao;
    Escolher(aba->cbxTela, 2);
    Escolher(aba->cbxEtq, 0);
    QTest::mouseClick(aba->btnVisualizar, Qt::LeftButton);
    QVERIFY2(avisos->erros.empty(), avisos->erros.empty() ? "" : avisos->erros.front().c_str());
    const auto previas = janela->findChildren<TF_EtqVisualizacao*>();
    QCOMPARE(previas.size(), qsizetype(1));
    QVERIFY(!previas[0]->Image1->pixmap().isNull());
  }

  // The window opens where and as large as it was closed, but never past the screen's free area.
  void lugarLembrado_data() {
    QTest::addColumn<QRect>("fechada");
    QTest::addColumn<bool>("cabe");
    QTest::newRow("menor que a tela") << QRect(20, 30, 700, 500) << true;
    QTest::newRow("junto ao pé da tela") << QRect(40, 0, 500, 300) << true;
    QTest::newRow("maior que a tela") << QRect(0, 0, 5000, 4000) << false;
    QTest::newRow("fora da tela") << QRect(9000, 9000, 600, 400) << false;
  }
  void lugarLembrado() {
    QFETCH(QRect, fechada);
    QFETCH(bool, cabe);
    const auto ini = settings::CaminhoConfiguracao(pasta->caminho / "morvek-etiquetas");
    // Near the foot: the frame's foot on the free area's last line.
    if (QTest::currentDataTag() == QByteArray("junto ao pé da tela"))
      fechada.moveBottom(janela->screen()->availableGeometry().bottom() - MolduraEstimada().top() -
                         MolduraEstimada().bottom());
    // A row that fits is for a screen that can hold it: a large scale on a small screen cannot.
    if (cabe && !janela->screen()->availableGeometry().contains(fechada))
      QSKIP("the window of this row is larger than the free area of this screen at this scale");
    janela->setGeometry(fechada);
    janela->close();
    janela = std::make_unique<TF_MorvekEtiquetas>(*avisos, nullptr, Ambiente{pasta->caminho, ini});
    janela->FormCreate();
    janela->show();
    QVERIFY(QTest::qWaitForWindowExposed(janela.get()));
    const QRect livre = janela->screen()->availableGeometry();
    QVERIFY(livre.contains(janela->geometry()));
    // Where it was left, inside its frame: not moved down by a title bar at each start.
    if (cabe) QCOMPARE(janela->geometry(), fechada);
    else QVERIFY(janela->width() <= livre.width() && janela->height() <= livre.height());
    QVERIFY(avisos->perguntas.empty());
  }

  // A choice made by the arrows with the focus in the box shows the start of its text.
  void escolhaPelasSetasMostraOInicio() {
    Escolher(aba->cbxTela, 1);
    aba->cbxFiltro->setFocus();
    QTest::keyClick(aba->cbxFiltro, Qt::Key_Down);
    QTest::keyClick(aba->cbxFiltro, Qt::Key_Down);
    QTest::keyClick(aba->cbxFiltro, Qt::Key_Down);
    QCOMPARE(aba->cbxFiltro->currentText(), QString::fromUtf8(" Data de nascimento"));
    QCOMPARE(aba->cbxFiltro->lineEdit()->cursorPosition(), 0);
  }

  // Where the window goes, frame included, on a 1366x768 screen at 150 % (910x512 to Qt) and at
  // 100 %: a place that fits comes back exactly, one that does not moves and shrinks no more
  // than it must.
  void lugarQueCabe_data() {
    QTest::addColumn<QRect>("livre");
    QTest::addColumn<QRect>("salvo");
    QTest::addColumn<QRect>("esperado");
    const QRect escalada(0, 0, 910, 512), inteira(0, 0, 1366, 728);
    // A first start: as wide as asked, as tall as the screen leaves under the title bar.
    QTest::newRow("primeiro início a 150%") << escalada << QRect() << QRect(0, 0, 894, 472);
    QTest::newRow("primeiro início a 100%") << inteira << QRect() << QRect(85, 28, 1180, 632);
    QTest::newRow("cabe") << inteira << QRect(100, 50, 900, 600) << QRect(100, 50, 900, 600);
    QTest::newRow("rente ao pé") << inteira << QRect(10, 88, 900, 600) << QRect(10, 88, 900, 600);
    QTest::newRow("rente ao pé a 150%") << escalada << QRect(20, 40, 700, 432) << QRect(20, 40, 700, 432);
    QTest::newRow("passa do pé: sobe") << inteira << QRect(10, 200, 900, 600) << QRect(10, 88, 900, 600);
    QTest::newRow("acima da tela: desce") << inteira << QRect(10, -20, 900, 600) << QRect(10, 0, 900, 600);
    // Saved at 100 %, opened at 150 %: shrunk to the screen, scrolling inside.
    QTest::newRow("salvo sem escala") << escalada << QRect(85, 28, 1180, 632) << QRect(0, 0, 894, 472);
    QTest::newRow("outro monitor") << inteira << QRect(3000, 100, 800, 500) << QRect(275, 94, 800, 500);
  }
  void lugarQueCabe() {
    QFETCH(QRect, livre);
    QFETCH(QRect, salvo);
    QFETCH(QRect, esperado);
    PedidoLugar p;
    p.salvo = salvo;
    p.primeiro = QSize(1180, 632);
    p.projeto = QSize(735, 632);
    p.minimo = QSize(320, 240);
    p.barra = 16;
    const QMargins m(8, 32, 8, 8);
    const QRect r = LugarQueCabe(p, livre, m);
    QCOMPARE(r, esperado);
    QVERIFY(livre.contains(QRect(r.topLeft(), r.size().grownBy(m))));
  }

  // A question with a list taller than the screen: the list scrolls inside the box, and the box
  // with its buttons stays on the screen.
  void caixaLongaRola() {
    std::string lista;
    for (int i = 1; i <= 15; ++i)
      lista += "Produto " + std::to_string(i) + ": texto \"ACHOCOLATADO EM PO NESCAU 2.0 LATA 400 G\" invade a "
               "etiqueta vizinha em 9,8 mm\n";
    lista += "… e mais 1.785 avisos\n";
    bool visto = false;
    QTimer::singleShot(200, this, [&] {
      auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      QVERIFY(caixa != nullptr);
      auto nao = qScopeGuard([caixa] { QTest::keyClick(caixa, Qt::Key_Escape); });
      const QRect livre = caixa->screen()->availableGeometry();
      QVERIFY2(livre.contains(caixa->frameGeometry()),
               qPrintable(QString("%1,%2 %3x%4").arg(caixa->x()).arg(caixa->y()).arg(caixa->width()).arg(caixa->height())));
      QVERIFY(caixa->findChild<QScrollArea*>("RolagemTexto") != nullptr);
      for (QAbstractButton* b : caixa->buttons())
        QVERIFY(livre.contains(QRect(b->mapToGlobal(QPoint()), b->size())));
      visto = true;
    });
    CaixasNaTela();
    AvisosCaixa().Confirmar("A impressora vai recusar ou cortar o seguinte:\n\n" + lista + lista + lista +
                            "\nImprimir assim mesmo?");
    QVERIFY(visto);
  }

  // Each free-text line says how much of the format's limit it uses, as it is typed.
  void contadoresDasLinhas_data() {
    QTest::addColumn<int>("formato");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("contador");
    QTest::newRow("100x40") << 0 << "PROMOCAO" << "8/64";
    QTest::newRow("52x25") << 1 << "OFERTA DA SEMANA" << "16/42";
    QTest::newRow("33x22 cheio") << 3 << QString(30, 'A') << "28/28";
    QTest::newRow("acentos") << 3 << QString::fromUtf8("FEIJÃO") << "6/28";
  }
  void contadoresDasLinhas() {
    QFETCH(int, formato);
    QFETCH(QString, texto);
    QFETCH(QString, contador);
    Acoes("T2 E" + std::to_string(formato));
    QCOMPARE(aba->lblConta[1]->text(), QString("0/%1").arg(aba->edtCampo[1]->maxLength()));
    aba->edtCampo[1]->setFocus();
    Teclar(aba->edtCampo[1], texto);
    QCOMPARE(aba->lblConta[1]->text(), contador);
    QCOMPARE(aba->lblConta[0]->text(), QString("0/%1").arg(aba->edtCampo[0]->maxLength()));
    QVERIFY(aba->lblConta[1]->isVisible());
  }

  void soDigitos_data() {
    QTest::addColumn<QString>("campo");
    QTest::newRow("eCopias") << "eCopias";
    QTest::newRow("eAvanco") << "eAvanco";
    QTest::newRow("eTemperatura") << "eTemperatura";
  }
  void soDigitos() {
    QFETCH(QString, campo);
    Acoes("T2");
    auto* e = janela->findChild<QLineEdit*>(campo);
    QVERIFY(e);
    janela->PageControl1->setCurrentWidget(e->window() == janela.get() && aba->isAncestorOf(e)
                                               ? static_cast<QWidget*>(aba)
                                               : static_cast<QWidget*>(janela->TabConfig));
    e->clear();
    Teclar(e, "1a -2.b,3 Ç+");
    QCOMPARE(e->text(), QString("123"));
    QTest::keyClick(e, Qt::Key_Backspace);
    QCOMPARE(e->text(), QString("12"));
    QTest::keyClick(e, Qt::Key_Return);
    QTest::keyClick(e, Qt::Key_Left);
    QTest::keyClick(e, Qt::Key_Delete);
    QCOMPARE(e->text(), QString("1"));
  }

  void enterAplicaOFiltro() {
    Acoes("T0 F2");
    QTest::keyClick(aba->edtfiltro, Qt::Key_Return);
    QCOMPARE(aba->eCopias->text(), QString("1"));
    QVERIFY(aba->cbxEtq->isEnabled());

    Acoes("T1 F2");
    QCOMPARE(QApplication::focusWidget(), aba->edtdata);
    QTest::keyClicks(aba->edtdata, "1503");
    QCOMPARE(aba->TextoData(), std::string("15/03"));
    QTest::keyClick(aba->edtdata, Qt::Key_Enter);
    QCOMPARE(aba->eCopias->text(), QString("1"));
  }

  void filtroComoDigitadoELimitado() {
    Acoes("T0 F2");
    Teclar(aba->edtfiltro, "d'agua ção");
    QCOMPARE(aba->edtfiltro->text(), QString::fromUtf8("d'agua ção"));
    aba->edtfiltro->clear();
    QTest::keyClicks(aba->edtfiltro, QString(70, u'a'));
    QCOMPARE(aba->edtfiltro->text(), QString(66, u'a'));
  }

  void diaMesIncompleto() {
    Acoes("T1 F1");
    QCOMPARE(aba->TextoData(), std::string("  /  "));
    QTest::keyClicks(aba->edtdata, "7");
    QCOMPARE(aba->TextoData(), std::string("7 /  "));
  }

  // A real question box: Portuguese buttons, an answer only when a button is chosen. Sim/Não:
  // "Não" by default and on Esc. Sim/Não/Cancelar: "Cancelar" by default and on Esc.
  void perguntaEmPortugues_data() {
    QTest::addColumn<bool>("cancelar");
    QTest::addColumn<QString>("resposta");
    QTest::addColumn<QString>("esperada");
    const QString nao = QString::fromUtf8("Não");
    QTest::newRow("esc") << false << "esc" << nao;
    QTest::newRow("enter") << false << "enter" << nao;
    QTest::newRow("sim") << false << "Sim" << "Sim";
    QTest::newRow("nao") << false << nao << nao;
    QTest::newRow("com cancelar, esc") << true << "esc" << "Cancelar";
    QTest::newRow("com cancelar, enter") << true << "enter" << "Cancelar";
    QTest::newRow("com cancelar, sim") << true << "Sim" << "Sim";
    QTest::newRow("com cancelar, nao") << true << nao << nao;
    QTest::newRow("com cancelar, cancelar") << true << "Cancelar" << "Cancelar";
    // S, N and C answer as the buttons' underlined letters say.
    QTest::newRow("tecla s") << false << "tecla S" << "Sim";
    QTest::newRow("tecla n") << false << "tecla N" << nao;
    QTest::newRow("com cancelar, tecla s") << true << "tecla S" << "Sim";
    QTest::newRow("com cancelar, tecla n") << true << "tecla N" << nao;
    QTest::newRow("com cancelar, tecla c") << true << "tecla C" << "Cancelar";
  }
  void perguntaEmPortugues() {
    QFETCH(bool, cancelar);
    QFETCH(QString, resposta);
    QFETCH(QString, esperada);
    QStringList textos;
    QString padrao;
    QTimer respondedor;
    respondedor.setInterval(20);
    connect(&respondedor, &QTimer::timeout, this, [&] {
      auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!caixa || !caixa->isVisible()) return;
      respondedor.stop();
      for (QAbstractButton* b : caixa->buttons()) textos << b->text();
      if (caixa->defaultButton()) padrao = caixa->defaultButton()->text();
      if (resposta == "esc") QTest::keyClick(caixa, Qt::Key_Escape);
      else if (resposta == "enter") QTest::keyClick(caixa, Qt::Key_Return);
      else if (resposta.startsWith("tecla "))
        QTest::keyClick(caixa, Qt::Key(resposta.back().unicode()));
      else
        for (QAbstractButton* b : caixa->buttons())
          if (b->text().remove(u'&') == resposta) b->click();
    });
    respondedor.start();
    AvisosCaixa caixas;
    const QString nao = QString::fromUtf8("Não");
    QString dada;
    if (cancelar) {
      const Resposta r = caixas.SimNaoCancelar("Salvar as alterações?");
      dada = r == Resposta::Sim ? "Sim" : r == Resposta::Nao ? nao : "Cancelar";
    } else {
      dada = caixas.Confirmar("Cancelar a impressão?") ? "Sim" : nao;
    }
    QCOMPARE(dada, esperada);
    textos.sort();
    const QStringList botoes =
        cancelar ? QStringList{"&Cancelar", "&" + nao, "&Sim"} : QStringList{"&" + nao, "&Sim"};
    QCOMPARE(textos, botoes);
    QCOMPARE(padrao, cancelar ? QString("&Cancelar") : "&" + nao);
  }

  // A real error box: the first line is the message, the rest waits behind "Detalhes"; a
  // message of one line has no such button.
  void caixaDeErroComDetalhes() {
    QString texto, detalhes, botao, depois;
    bool visiveis = false;
    QTimer respondedor;
    respondedor.setInterval(20);
    connect(&respondedor, &QTimer::timeout, this, [&] {
      auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!caixa || !caixa->isVisible()) return;
      respondedor.stop();
      texto = caixa->text();
      detalhes = caixa->detailedText();
      for (QAbstractButton* b : caixa->buttons())
        if (caixa->buttonRole(b) == QMessageBox::ActionRole) {
          botao = b->text();
          b->click();
          QCoreApplication::processEvents();
          depois = b->text();
          visiveis = caixa->findChild<QTextEdit*>()->isVisible();
        }
      QTest::keyClick(caixa, Qt::Key_Return);
    });
    respondedor.start();
    AvisosCaixa().Erro("O banco de dados 'x.fdb' não existe: confira o caminho.\nI/O error during \"open\"\nNo such file");
    QCOMPARE(texto, QString::fromUtf8("O banco de dados 'x.fdb' não existe: confira o caminho."));
    QCOMPARE(detalhes, QString("I/O error during \"open\"\nNo such file"));
    QCOMPARE(botao, QString("&Detalhes"));
    QCOMPARE(depois, QString("Ocultar &detalhes"));
    QVERIFY(visiveis);

    const auto caixa = CaixaDeErro("Sem permissão para abrir a porta.", nullptr);
    QCOMPARE(caixa->detailedText(), QString());
    QCOMPARE(caixa->buttons().size(), 1);
  }
};

QTEST_MAIN(TesteJanela)
#include "janela-test.moc"
