// A clerk's day in the window over the demo database: the whole job by keyboard, Esc that does
// not throw ticks away, the virtual printer, the lines that say what would be printed, and the
// print preview as a place to move around in.
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>

#include <fstream>
#include <functional>
#include <memory>

#include "Janela.h"
#include "app/AbaConfiguracao.h"
#include "app/AbaImpressao.h"
#include "app/Aplicacao.h"
#include "app/GradeRegistros.h"
#include "app/PainelTrabalho.h"
#include "app/PreVisualizacaoImpressao.h"
#include "app/U_MorvekEtiquetas.h"

using namespace app;
using namespace teste;

namespace {

// A question left open until `enquanto` is false: what the clerk sees while reading it.
struct AvisosQueEsperam final : CaixasDeMensagem {
  AvisosGravados& gravados;
  std::function<bool()> enquanto;
  explicit AvisosQueEsperam(AvisosGravados& g) : gravados(g) {}
  void Erro(const std::string& t) override { gravados.Erro(t); }
  void Mensagem(const std::string& t) override { gravados.Mensagem(t); }
  bool Confirmar(const std::string& t) override {
    if (enquanto) (void)QTest::qWaitFor([this] { return !enquanto(); }, 20000);
    return gravados.Confirmar(t);
  }
  Resposta SimNaoCancelar(const std::string& t) override { return gravados.SimNaoCancelar(t); }
};

}  // namespace

class TesteUso : public QObject, ProgramaDeTeste {
  Q_OBJECT

  fs::path saida;

  void Iniciar(const std::string& porta = "", int pausa = 0) {
    saida = pasta->caminho / "saida.prn";
    std::ofstream(ArquivoConfiguracao(), std::ios::binary)
        << "[Configuracao]\nPorta=" << (porta.empty() ? "FILE:" + saida.string() : porta)
        << "\nModelo=Argox OS-214 Plus ppla\nDpi=dpi203\nAvanco=600\nLimparMemoria=marcado\nPausa=" << pausa
        << "\n";
    ProgramaDeTeste::Iniciar();
    QVERIFY(avisos->erros.empty());
    janela->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(janela));
  }

  // One key to the control that has the focus, as the keyboard gives it.
  static void Tecla(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QWidget* foco = QApplication::focusWidget();
    QVERIFY(foco);
    QTest::keyClick(foco, k, m);
  }
  static QString Foco() {
    QWidget* w = QApplication::focusWidget();
    if (w && qobject_cast<QComboBox*>(w->parentWidget())) w = w->parentWidget();
    return w ? w->objectName() : QString();
  }

  QTableView* Visao() const { return aba->GridProdClientes->Visao(1); }
  void Marcar(int linha) {
    QTableView* v = Visao();
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(linha, 0)).center());
  }
  int Marcados() const {
    int n = 0;
    for (int r = 0; r < Visao()->model()->rowCount(); ++r)
      n += Visao()->model()->index(r, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked;
    return n;
  }
  void Produtos(int marcados, const char* copias, int formato = 2) {
    Escolher(aba->cbxTela, 0);
    Escolher(aba->cbxFiltro, 5);
    for (int i = 0; i < marcados; ++i) Marcar(i);
    Escolher(aba->cbxEtq, formato);
    if (aba->cbxCampos->isEnabled()) Escolher(aba->cbxCampos, 0);
    if (aba->cbxIgnorar->isEnabled()) Escolher(aba->cbxIgnorar, 0);
    aba->eCopias->setText(copias);
  }
  // The preview by its key, Ctrl+Shift+P.
  TF_PreVisualizacaoImpressao* Previa() {
    aba->eCopias->setFocus();
    QTest::keyClick(aba->eCopias, Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    auto previas = janela->findChildren<TF_PreVisualizacaoImpressao*>();
    return previas.isEmpty() ? nullptr : previas.last();
  }
  void Esperar() { QTRY_VERIFY_WITH_TIMEOUT(!janela->Ocupado(), 20000); }

  // Products found by name (the filter applied), the first two ticked, the third's price typed
  // over, and the format, fields and start chosen: the work a reload would throw away.
  void TrabalhoNaGrade() {
    Escolher(aba->cbxTela, 0);
    Escolher(aba->cbxFiltro, 2);  // " Descrição"
    aba->ckQualquerParte->setChecked(true);
    QTest::keyClicks(aba->edtfiltro, "A");
    QTest::keyClick(aba->edtfiltro, Qt::Key_Return);
    QVERIFY(Visao()->model()->rowCount() >= 3);
    Marcar(0);
    Marcar(1);
    EditarPreco(2, "9,99");
    Escolher(aba->cbxEtq, 2);
    Escolher(aba->cbxCampos, 0);
    Escolher(aba->cbxIgnorar, 0);
    QVERIFY(avisos->perguntas.empty());
  }
  // F2 on the price of `linha`, the text typed over, Enter.
  void EditarPreco(int linha, const QString& texto) {
    // A list just chosen from may still hold the activation; the editor gives the focus back
    // to the grid only in the active window.
    janela->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(janela));
    QTableView* v = Visao();
    v->setFocus();
    v->setCurrentIndex(v->model()->index(linha, 4));
    QTest::keyClick(v, Qt::Key_F2);
    QWidget* editor = QApplication::focusWidget();
    QVERIFY(editor != v && v->isAncestorOf(editor));
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    if (!texto.isEmpty()) QTest::keyClicks(editor, texto);
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(v));
  }
  static void Roda(QWidget* w, int passos) {
    const QPointF centro = QRectF(w->rect()).center();
    QWheelEvent roda(centro, w->mapToGlobal(centro), QPoint(), QPoint(0, -120 * passos), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &roda);
  }


private slots:
  void init() { Preparar(); }
  void cleanup() { Limpar(); }

  // Find a product by name, tick it, print: keys only, from the first selector to the port.
  void produtoPeloNomeSoComTeclado() {
    Iniciar();
    QCOMPARE(Foco(), QString("cbxTela"));
    Tecla(Qt::Key_Down);  // " Produtos"
    QCOMPARE(aba->cbxTela->currentIndex(), 0);
    Tecla(Qt::Key_Tab);
    QCOMPARE(Foco(), QString("cbxFiltro"));
    for (int i = 0; i < 3; ++i) Tecla(Qt::Key_Down);  // Código, Nota, Descrição
    QCOMPARE(aba->cbxFiltro->currentIndex(), 2);
    QCOMPARE(Foco(), QString("cbxFiltro"));
    Tecla(Qt::Key_Tab);
    QCOMPARE(Foco(), QString("edtfiltro"));
    Teclar(QApplication::focusWidget(), QString::fromUtf8("feijão"));
    Tecla(Qt::Key_F5);
    QVERIFY(Visao()->model()->rowCount() >= 1);
    // Past the apply button and "Em qualquer parte", into the grid; Space ticks the row.
    for (int i = 0; i < 3; ++i) Tecla(Qt::Key_Tab);
    QCOMPARE(Foco(), Visao()->objectName());
    Tecla(Qt::Key_Space);
    QCOMPARE(Marcados(), 1);
    // A digit in the grid edits nothing; Tab leaves it.
    Tecla(Qt::Key_Right);
    Tecla(Qt::Key_7);
    QVERIFY(Visao()->model()->index(0, 1).data().toString() != "7");
    Tecla(Qt::Key_Tab);
    QCOMPARE(Foco(), QString("eCopias"));
    Tecla(Qt::Key_Backspace);
    Tecla(Qt::Key_2);
    Tecla(Qt::Key_Tab);
    QCOMPARE(Foco(), QString("cbxEtq"));
    Tecla(Qt::Key_Down);  // 2 columns 52 x 25
    Tecla(Qt::Key_Tab);
    QCOMPARE(Foco(), QString("btnVisualizar"));
    Tecla(Qt::Key_Tab);
    QCOMPARE(Foco(), QString("cbxCampos"));
    Tecla(Qt::Key_Down);
    Tecla(Qt::Key_Tab);
    QCOMPARE(Foco(), QString("cbxIgnorar"));
    Tecla(Qt::Key_Down);
    QCOMPARE(aba->cbxIgnorar->currentIndex(), 0);
    Tecla(Qt::Key_P, Qt::ControlModifier);
    Esperar();
    QVERIFY2(avisos->erros.empty(), avisos->erros.empty() ? "" : avisos->erros[0].c_str());
    const std::string fluxo = Ler(saida);
    QVERIFY(fluxo.find("FEIJAO CARIOCA") != std::string::npos);
    QVERIFY2(QString::fromStdString(janela->Resumo())
                 .startsWith(QString::fromUtf8("Impressão concluída: 1 carreira e 2 etiquetas impressas de 1 ")),
             janela->Resumo().c_str());
  }

  // Editing a cell starts only when asked, and Esc puts the old value back.
  void edicaoSoQuandoPedida_data() {
    QTest::addColumn<int>("tecla");
    QTest::addColumn<bool>("edita");
    QTest::newRow("F2") << int(Qt::Key_F2) << true;
    QTest::newRow("Enter") << int(Qt::Key_Return) << true;
    QTest::newRow("um dígito") << int(Qt::Key_5) << false;
    QTest::newRow("uma letra") << int(Qt::Key_A) << false;
  }
  void edicaoSoQuandoPedida() {
    QFETCH(int, tecla);
    QFETCH(bool, edita);
    Iniciar();
    Produtos(0, "1");
    QTableView* v = Visao();
    v->setFocus();
    v->setCurrentIndex(v->model()->index(0, 3));
    const QString antes = v->model()->index(0, 3).data().toString();
    QTest::keyClick(v, Qt::Key(tecla));
    QWidget* editor = QApplication::focusWidget();
    QCOMPARE(editor != v && v->isAncestorOf(editor), edita);
    if (!edita) return;
    QTest::keyClicks(editor, "XYZ");
    QTest::keyClick(editor, Qt::Key_Escape);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(v));
    QCOMPARE(v->model()->index(0, 3).data().toString(), antes);
    QVERIFY(janela->isVisible());
  }

  // Esc with records ticked asks first ("Não" keeps everything); with none it closes at once.
  void escComRegistrosMarcados_data() {
    QTest::addColumn<int>("marcados");
    QTest::addColumn<bool>("sim");
    QTest::addColumn<QString>("pergunta");
    QTest::newRow("nenhum") << 0 << true << "";
    QTest::newRow("um, não") << 1 << false << "Há 1 registro marcado na grade. Descartá-lo e sair do programa?";
    QTest::newRow("30, não") << 30 << false << "Há 18 registros marcados na grade. Descartá-los e sair do programa?";
    QTest::newRow("três, sim") << 3 << true << "Há 3 registros marcados na grade. Descartá-los e sair do programa?";
  }
  void escComRegistrosMarcados() {
    QFETCH(int, marcados);
    QFETCH(bool, sim);
    QFETCH(QString, pergunta);
    Iniciar();
    Produtos(0, "1");
    if (marcados > 1 && marcados >= Visao()->model()->rowCount()) QTest::mouseClick(
        Visao()->horizontalHeader()->viewport(), Qt::LeftButton, {},
        QPoint(Visao()->horizontalHeader()->sectionViewportPosition(0) + 5, 5));
    else
      for (int i = 0; i < marcados; ++i) Marcar(i);
    avisos->resposta = sim;
    QTest::keyClick(Visao(), Qt::Key_Escape);
    QCOMPARE(avisos->perguntas.empty(), pergunta.isEmpty());
    if (!pergunta.isEmpty()) QCOMPARE(QString::fromStdString(avisos->perguntas.back()), pergunta);
    QCOMPARE(janela->isVisible(), !sim);
    if (!sim) QVERIFY(Marcados() > 0);
  }

  // Whatever would read the grid again or close the window (a key or the wheel on a selector,
  // an apply, the close box, Esc) asks first when records are ticked or edited: "Não" keeps the
  // selector, the ticks, the edit and the choices below the grid; "Sim" goes on.
  void descartarPerguntaAntes_data() {
    QTest::addColumn<QString>("acao");
    QTest::addColumn<bool>("sim");
    QTest::addColumn<QString>("pergunta");
    const char* acoes[][2] = {{"seta em Modelo", "trocar o que imprimir"},
                              {"Ctrl+PgDn em Modelo", "trocar o que imprimir"},
                              {"roda em Modelo", "trocar o que imprimir"},
                              {"seta em Filtrar por", "trocar o filtro"},
                              {"F5", "aplicar o filtro"},
                              {"caixa de fechar", "sair do programa"},
                              {"Esc", "sair do programa"}};
    for (const auto& [acao, texto] : acoes)
      for (const bool sim : {false, true})
        QTest::addRow("%s, %s", acao, sim ? "sim" : "não")
            << QString(acao) << sim
            << QString::fromUtf8("Há 2 registros marcados e 1 registro alterado na grade. Descartá-los e ") +
                   texto + "?";
  }
  void descartarPerguntaAntes() {
    QFETCH(QString, acao);
    QFETCH(bool, sim);
    QFETCH(QString, pergunta);
    Iniciar();
    TrabalhoNaGrade();
    QCOMPARE(Visao()->model()->index(2, 4).data().toString(), QString("9,99"));
    avisos->resposta = sim;
    if (acao == "seta em Modelo") {
      aba->cbxTela->setFocus();
      QTest::keyClick(aba->cbxTela, Qt::Key_Down);
    } else if (acao == "Ctrl+PgDn em Modelo") {
      aba->cbxTela->setFocus();
      QTest::keyClick(aba->cbxTela, Qt::Key_PageDown, Qt::ControlModifier);
    } else if (acao == "roda em Modelo") {
      Roda(aba->cbxTela, 1);
    } else if (acao == "seta em Filtrar por") {
      aba->cbxFiltro->setFocus();
      QTest::keyClick(aba->cbxFiltro, Qt::Key_Up);
    } else if (acao == "F5") {
      aba->edtfiltro->setFocus();
      QTest::keyClick(aba->edtfiltro, Qt::Key_F5);
    } else if (acao == "caixa de fechar") {
      janela->windowHandle()->close();
    } else {
      QTest::keyClick(Visao(), Qt::Key_Escape);
    }
    QCOMPARE(avisos->perguntas.size(), std::size_t(1));
    QCOMPARE(QString::fromStdString(avisos->perguntas[0]), pergunta);
    if (sim) {
      auto* grade = aba->GridProdClientes;
      if (acao.endsWith("em Modelo")) {
        QCOMPARE(aba->cbxTela->currentIndex(), 1);  // " Clientes", in a view of its own
        QCOMPARE(grade->VisaoMostrada(), 2);
      } else if (acao == "seta em Filtrar por") {
        QCOMPARE(aba->cbxFiltro->currentIndex(), 1);  // " Nota", waiting for its number
        QCOMPARE(grade->VisaoMostrada(), 3);
      } else if (acao == "F5") {
        QCOMPARE(Marcados(), 0);
        QVERIFY(Visao()->model()->index(2, 4).data().toString() != "9,99");
      } else {
        QVERIFY(!janela->isVisible());
      }
      return;
    }
    QVERIFY(janela->isVisible());
    QCOMPARE(aba->cbxTela->currentIndex(), 0);
    QCOMPARE(aba->cbxTela->currentText(), QString(" Produtos"));
    QCOMPARE(aba->cbxFiltro->currentIndex(), 2);
    QCOMPARE(Marcados(), 2);
    QCOMPARE(Visao()->model()->index(2, 4).data().toString(), QString("9,99"));
    QCOMPARE(aba->cbxEtq->currentIndex(), 2);
    QCOMPARE(aba->cbxCampos->currentIndex(), 0);
    QCOMPARE(aba->cbxIgnorar->currentIndex(), 0);
  }

  // Nothing ticked and nothing changed (a price opened and closed as it was): no question.
  // Ticks stay when the clerk goes to the settings tab, and closing from there still asks.
  void semNadaAPerderNaoPergunta() {
    Iniciar();
    Produtos(0, "1");
    const QString preco = Visao()->model()->index(2, 4).data().toString();
    EditarPreco(2, preco);
    aba->cbxTela->setFocus();
    QTest::keyClick(aba->cbxTela, Qt::Key_Down);
    QCOMPARE(aba->cbxTela->currentIndex(), 1);
    QVERIFY(avisos->perguntas.empty());

    Produtos(1, "1");
    Visao()->setFocus();
    QTest::keyClick(Visao(), Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(janela->PageControl1->currentWidget(), static_cast<QWidget*>(janela->TabConfig));
    QVERIFY(avisos->perguntas.empty());
    avisos->resposta = false;
    janela->windowHandle()->close();
    QCOMPARE(avisos->perguntas.size(), std::size_t(1));
    QVERIFY(janela->isVisible());
    janela->PageControl1->setCurrentWidget(aba);
    QCOMPARE(Marcados(), 1);
  }

  // Esc in the middle of a job asks, and the job goes on while the question is open.
  void escNoTrabalhoNaoPrendeOTrabalho() {
    Limpar();
    Preparar();
    AvisosQueEsperam esperam(*avisos);
    saida = pasta->caminho / "saida.prn";
    std::ofstream(ArquivoConfiguracao(), std::ios::binary)
        << "[Configuracao]\nPorta=FILE:" << saida.string()
        << "\nModelo=Argox OS-214 Plus ppla\nDpi=dpi203\nAvanco=600\nLimparMemoria=marcado\nPausa=150\n";
    banco = pasta->caminho / "MORVEK.FDB";
    fs::copy_file(ETQ_BANCO_DEMO, banco);
    Conexoes(pasta->caminho, banco);
    programa = std::make_unique<Aplicacao>(esperam, pasta->caminho, ArquivoConfiguracao());
    programa->Iniciar();
    janela = &programa->Janela();
    janela->show();
    QVERIFY(QTest::qWaitForWindowExposed(janela));
    aba = janela->TabImpressao;
    Produtos(2, "6", 0);  // 6 rows of 2
    QTest::mouseClick(aba->Button1, Qt::LeftButton);
    QVERIFY(janela->Ocupado());
    avisos->perguntas.clear();
    avisos->resposta = false;
    esperam.enquanto = [this] { return janela->Ocupado(); };
    QTest::keyClick(aba->Button1->isVisible() ? static_cast<QWidget*>(aba->Button1) : janela, Qt::Key_Escape);
    QCOMPARE(avisos->perguntas, std::vector<std::string>{"Cancelar a impressão?"});
    QVERIFY(!janela->Ocupado());
    QVERIFY(QString::fromStdString(janela->Resumo()).startsWith(QString::fromUtf8("Impressão concluída: 6 carreiras")));
    QVERIFY(janela->isVisible());
    programa.reset();
  }

  // "VER:pasta" in the window: each row drawn into the folder, as on the command line.
  void impressoraVirtual() {
    const fs::path figuras = fs::temp_directory_path() / ("etq-uso-ver-" + std::to_string(::getpid()));
    fs::remove_all(figuras);
    Iniciar("VER:" + figuras.string());
    Produtos(2, "1", 0);
    QTest::mouseClick(aba->Button1, Qt::LeftButton);
    Esperar();
    QVERIFY2(avisos->erros.empty(), avisos->erros.empty() ? "" : avisos->erros[0].c_str());
    QVERIFY(fs::exists(figuras / "etiqueta-0001.png"));
    QVERIFY(QImage(QString::fromStdString((figuras / "etiqueta-0001.png").string())).width() > 100);
    QVERIFY(fs::exists(figuras / "etiqueta-0002.png"));  // a row per record
    QVERIFY(!fs::exists(figuras / "etiqueta-0003.png"));
    fs::remove_all(figuras);
  }

  // The line that says why nothing would be printed goes as soon as the cause is put right.
  void motivoSomeQuandoCorrigido_data() {
    QTest::addColumn<QString>("caso");
    for (const char* c : {"sem modelo", "sem porta", "copias 0", "nada marcado", "sem inicio"})
      QTest::newRow(c) << QString(c);
  }
  void motivoSomeQuandoCorrigido() {
    QFETCH(QString, caso);
    Iniciar();
    auto* cfg = janela->TabConfig;
    Produtos(caso == "nada marcado" ? 0 : 2, "1");
    if (caso == "sem modelo") cfg->cbxImpressora->setCurrentIndex(-1);
    if (caso == "sem porta") cfg->cbPorta->setEditText("");
    if (caso == "copias 0") aba->eCopias->setText("0");
    if (caso == "sem inicio") Digitar(aba->cbxIgnorar, "x");
    QTest::mouseClick(aba->Button1, Qt::LeftButton);
    QVERIFY(janela->Resumo().starts_with("Nada a imprimir"));
    if (caso == "copias 0") QTRY_VERIFY(aba->lblContagem->text().contains("0 etiquetas em 0 carreiras"));
    if (caso == "sem modelo") cfg->cbxImpressora->setCurrentIndex(0);
    if (caso == "sem porta") cfg->cbPorta->setEditText(QString::fromStdString("FILE:" + saida.string()));
    if (caso == "copias 0") aba->eCopias->setText("1");
    if (caso == "nada marcado") Marcar(0);
    if (caso == "sem inicio") Escolher(aba->cbxIgnorar, 1);
    QTRY_COMPARE(QString::fromStdString(janela->Resumo()), QString());
    QVERIFY(!aba->lblContagem->text().contains("0 etiquetas"));
  }

  // Five blank free-text lines ask before printing; a line with text does not.
  void textoLivreEmBranco_data() {
    QTest::addColumn<QString>("linha");
    QTest::addColumn<bool>("sim");
    QTest::addColumn<bool>("pergunta");
    QTest::newRow("em branco, não") << "" << false << true;
    QTest::newRow("só espaços, sim") << "   " << true << true;
    QTest::newRow("com texto") << "OFERTA" << false << false;
  }
  void textoLivreEmBranco() {
    QFETCH(QString, linha);
    QFETCH(bool, sim);
    QFETCH(bool, pergunta);
    Iniciar();
    Escolher(aba->cbxTela, 2);
    Escolher(aba->cbxEtq, 0);
    QTest::keyClicks(aba->edtCampo[2], linha);
    avisos->resposta = sim;
    QTest::keyClick(aba->eCopias, Qt::Key_P, Qt::ControlModifier);
    Esperar();
    QCOMPARE(avisos->perguntas.size(), std::size_t(pergunta ? 1 : 0));
    if (pergunta) QVERIFY(QString::fromStdString(avisos->perguntas[0]).contains("em branco"));
    QCOMPARE(fs::exists(saida), sim || !pergunta);
  }

  // A free-text line that leaves its label in a row's last column does so whatever the copies:
  // the preview and "Imprimir" say the same with one copy as with two.
  void textoLivrePreviaEImprimirConcordam_data() {
    QTest::addColumn<QString>("copias");
    QTest::newRow("1 cópia") << "1";
    QTest::newRow("2 cópias") << "2";
  }
  void textoLivrePreviaEImprimirConcordam() {
    QFETCH(QString, copias);
    Iniciar();
    Escolher(aba->cbxTela, 2);
    Escolher(aba->cbxEtq, 1);  // 2 columns 52 x 25, 42 characters
    Escolher(aba->cbxIgnorar, 0);
    QTest::keyClicks(aba->edtCampo[0], QString(42, 'W'));
    aba->eCopias->setText(copias);
    TF_PreVisualizacaoImpressao* p = Previa();
    QVERIFY(p);
    QVERIFY(QTest::qWaitFor([p] { return p->AvisosProntos(); }, 10000));
    QCOMPARE(p->Avisos().size(), std::size_t(1));
    QVERIFY(QString::fromStdString(p->Avisos()[0]).contains("sai da etiqueta"));
    avisos->resposta = false;
    QTest::mouseClick(aba->Button1, Qt::LeftButton);
    QCOMPARE(avisos->perguntas.size(), std::size_t(1));
    QVERIFY(QString::fromStdString(avisos->perguntas[0]).contains(QString::fromStdString(p->Avisos()[0])));
    QVERIFY(!fs::exists(saida));
  }

  // The progress bar writes its numbers as the line under it does.
  void barraDeProgressoComMilhares_data() {
    QTest::addColumn<int>("feitas");
    QTest::addColumn<int>("total");
    QTest::addColumn<QString>("texto");
    QTest::newRow("começo") << 0 << 12 << "0 de 12 carreiras";
    QTest::newRow("milhares") << 1800 << 3334 << "1.800 de 3.334 carreiras";
    QTest::newRow("milhão") << 999999 << 1000000 << "999.999 de 1.000.000 carreiras";
  }
  void barraDeProgressoComMilhares() {
    QFETCH(int, feitas);
    QFETCH(int, total);
    QFETCH(QString, texto);
    PainelTrabalho painel(nullptr);
    labels::ResumoTrabalho previsto;
    previsto.carreiras = total;
    previsto.etiquetas = 3 * total;
    painel.Comecar(previsto, 1000);
    labels::ResumoTrabalho feito;
    feito.carreiras = feitas;
    feito.etiquetas = 3 * feitas;
    painel.Avancar(feito);
    QCOMPARE(painel.pbCarreiras->text(), texto);
  }

  // Equal rows (a record's copies) are drawn once with their count; the keys and the wheel move
  // by row and by screen; the records list goes to each record; "Imprimir" prints what is shown.
  void previaParaTrabalhar() {
    Iniciar();
    Produtos(2, "250");  // 3 columns: 83 full rows and one of 1 label for each product
    TF_PreVisualizacaoImpressao* p = Previa();
    QVERIFY(p);
    QCOMPARE(p->Linhas().size(), std::size_t(168));
    QCOMPARE(p->Grupos(), std::size_t(4));
    QCOMPARE(p->Grupo(0).vezes, std::size_t(83));
    QCOMPARE(p->Grupo(1).vezes, std::size_t(1));
    QCOMPARE(p->Grupo(2).primeira, std::size_t(84));
    QCOMPARE(p->cbxRegistros->count(), 2);
    // Centred over the main window.
    QVERIFY((p->frameGeometry().center() - janela->frameGeometry().center()).manhattanLength() < 40);
    p->close();

    // Every product once: 18 different rows, a screen showing a few.
    Escolher(aba->cbxFiltro, 5);
    QTest::mouseClick(Visao()->horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(Visao()->horizontalHeader()->sectionViewportPosition(0) + 5, 5));
    Escolher(aba->cbxEtq, 2);
    Escolher(aba->cbxCampos, 0);
    Escolher(aba->cbxIgnorar, 0);
    aba->eCopias->setText("1");
    p = Previa();
    QCOMPARE(p->Grupos(), std::size_t(18));
    p->resize(760, 420);
    QVERIFY(QTest::qWaitForWindowExposed(p));
    // The sheets' view has its height once the window system has given the window its size.
    QTRY_COMPARE(p->size(), QSize(760, 420));
    QWidget* folhas = p->Rolagem;
    const int porTela = std::max(1, p->Rolagem->viewport()->height() /
                                        (p->Rolagem->verticalScrollBar()->singleStep()));
    QVERIFY(porTela >= 1 && porTela < 10);
    const auto tecla = [&](Qt::Key k, Qt::KeyboardModifiers m = {}) { QTest::keyClick(folhas, k, m); };
    tecla(Qt::Key_Down);
    QCOMPARE(p->GrupoNoTopo(), std::size_t(1));
    tecla(Qt::Key_PageDown);
    QCOMPARE(p->GrupoNoTopo(), std::size_t(1 + porTela));
    tecla(Qt::Key_PageUp);
    QCOMPARE(p->GrupoNoTopo(), std::size_t(1));
    tecla(Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(p->Rolagem->verticalScrollBar()->value(), p->Rolagem->verticalScrollBar()->maximum());
    tecla(Qt::Key_Home);
    QCOMPARE(p->GrupoNoTopo(), std::size_t(0));
    // A notch of the wheel is one row, down and back up.
    for (const auto& [delta, esperado] : {std::pair{-120, 1}, std::pair{-120, 2}, std::pair{120, 1}}) {
      QWheelEvent roda(QPointF(10, 10), folhas->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, delta),
                       Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
      QApplication::sendEvent(p->Rolagem->viewport(), &roda);
      QCOMPARE(p->GrupoNoTopo(), std::size_t(esperado));
    }
    // The records list: product 7's row at the top.
    const int i = p->cbxRegistros->findText("Produto 7");
    QVERIFY(i >= 0);
    QVERIFY(p->IrParaRegistro("Produto 7"));
    QCOMPARE(p->Linhas()[p->Grupo(p->GrupoNoTopo()).primeira].registros[0], std::string("Produto 7"));
    QVERIFY(!p->IrParaRegistro("Produto 999"));

    // The warnings fold to one line; its link opens the list, and a warning goes to its row.
    QVERIFY(QTest::qWaitFor([p] { return p->AvisosProntos(); }, 10000));
    QVERIFY(!p->Avisos().empty());
    QVERIFY(!p->lblAvisos->text().contains('\n'));
    QVERIFY(!p->lstAvisos->isVisible());
    emit p->lblAvisos->linkActivated("lista");
    QVERIFY(p->lstAvisos->isVisible());
    QCOMPARE(p->lstAvisos->count(), static_cast<int>(p->Avisos().size()));
    const QString aviso = p->lstAvisos->item(0)->text();
    emit p->lstAvisos->itemActivated(p->lstAvisos->item(0));
    QVERIFY(aviso.startsWith(QString::fromStdString(
        p->Linhas()[p->Grupo(p->GrupoNoTopo()).primeira].registros[0] + ":")));

    // "Imprimir" in the preview runs the same job: the port gets the rows shown.
    std::string previstos;
    for (const auto& l : p->Linhas()) previstos += l.fluxo;
    QVERIFY(p->btnImprimir->isEnabled());
    QTest::mouseClick(p->btnImprimir, Qt::LeftButton);
    Esperar();
    QCOMPARE(Ler(saida), previstos);
  }

  // The preview by keyboard: Alt+I and Alt+P name one control each; the arrows in the records list
  // walk the records with the rows following while the focus stays; Enter takes it to the rows.
  // The summary counts the labels.
  void previaPeloTeclado() {
    Iniciar();
    Escolher(aba->cbxTela, 0);
    Escolher(aba->cbxFiltro, 5);
    for (int i = 0; i < 4; ++i) Marcar(i);
    Escolher(aba->cbxEtq, 0);  // one label a row
    Escolher(aba->cbxCampos, 0);
    Escolher(aba->cbxIgnorar, 0);
    aba->eCopias->setText("3");
    TF_PreVisualizacaoImpressao* p = Previa();
    QVERIFY(p);
    p->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(p));
    QVERIFY(p->lblResumo->text().contains(QString::fromUtf8(", 12 etiquetas.")));
    QVERIFY(!p->lblResumo->text().contains(QString::fromUtf8("com as cópias")));  // one copy a row
    QCOMPARE(p->btnImprimir->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
    QCOMPARE(p->focusWidget(), static_cast<QWidget*>(p->Rolagem));
    // Each Alt key of the window names one control.
    QStringList teclas;
    for (auto* b : p->findChildren<QAbstractButton*>()) teclas << QKeySequence::mnemonic(b->text()).toString();
    for (auto* l : p->findChildren<QLabel*>())
      if (l->buddy()) teclas << QKeySequence::mnemonic(l->text()).toString();
    teclas.removeAll(QString());
    QCOMPARE(teclas.size(), QSet<QString>(teclas.begin(), teclas.end()).size());
    QVERIFY(teclas.contains("Alt+I") && teclas.contains("Alt+P"));
    p->cbxRegistros->setFocus(Qt::ShortcutFocusReason);  // as its Alt key does
    const std::size_t antes = p->GrupoNoTopo();
    QTest::keyClick(p->cbxRegistros, Qt::Key_Down);
    QTest::keyClick(p->cbxRegistros, Qt::Key_Down);
    QCOMPARE(p->focusWidget(), static_cast<QWidget*>(p->cbxRegistros));
    QCOMPARE(p->cbxRegistros->currentIndex(), 2);
    QVERIFY(p->GrupoNoTopo() != antes);
    QTest::keyClick(p->cbxRegistros, Qt::Key_Return);
    QCOMPARE(p->focusWidget(), static_cast<QWidget*>(p->Rolagem));
  }

  // The focus after a job, and the keys from anywhere: Ctrl+Tab goes round the two tabs only,
  // Ctrl+P prints from the tab bar, the focus is on a visible control when the job ends, and the
  // grid entered by Tab shows the row Space ticks.
  void focoETeclasDeQualquerLugar() {
    Iniciar();
    janela->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(janela));
    QTabWidget* abas = janela->PageControl1;
    for (int i = 0; i < 4; ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
      QVERIFY(abas->currentIndex() == (i % 2 == 0 ? 1 : 0));
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
      QCOMPARE(abas->currentIndex(), i % 2 == 0 ? 0 : 1);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    }
    QCOMPARE(abas->currentIndex(), 0);

    // Into the grid by Tab: its first row is current and selected; Space ticks that one.
    Escolher(aba->cbxTela, 0);
    Escolher(aba->cbxFiltro, 5);
    aba->ckQualquerParte->setFocus(Qt::TabFocusReason);
    QTest::keyClick(aba->ckQualquerParte, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Visao()));
    QCOMPARE(Visao()->currentIndex().row(), 0);
    QVERIFY(Visao()->selectionModel()->isRowSelected(0, {}));
    QTest::keyClick(Visao(), Qt::Key_Space);
    QCOMPARE(Marcados(), 1);
    QCOMPARE(Visao()->model()->index(0, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));

    // Ctrl+P with the focus on the tab bar prints; when the job ends the focus is back on a
    // visible control.
    Escolher(aba->cbxEtq, 2);
    Escolher(aba->cbxCampos, 0);
    Escolher(aba->cbxIgnorar, 0);
    janela->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(janela));
    abas->tabBar()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(abas->tabBar(), Qt::Key_P, Qt::ControlModifier);
    QVERIFY(janela->Ocupado() || !janela->Resumo().empty());
    Esperar();
    QWidget* foco = janela->focusWidget();
    QVERIFY(foco != nullptr);
    QVERIFY2(foco->isVisible() && foco->isEnabled(), qPrintable(foco->objectName()));
    QVERIFY(janela->Resumo().find("impressa") != std::string::npos);
    // From "Imprimir" itself, which the job hides.
    Marcar(0);
    janela->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(janela));
    aba->Button1->setFocus(Qt::TabFocusReason);
    QTest::keyClick(aba->Button1, Qt::Key_P, Qt::ControlModifier);
    Esperar();
    foco = janela->focusWidget();
    QVERIFY(foco != nullptr);
    QVERIFY2(foco->isVisible() && foco->isEnabled(), qPrintable(foco->objectName()));
    QVERIFY(janela->Resumo().find("impressa") != std::string::npos);
    QCOMPARE(foco, static_cast<QWidget*>(aba->Button1));
  }
};

QTEST_MAIN(TesteUso)
#include "uso-test.moc"
