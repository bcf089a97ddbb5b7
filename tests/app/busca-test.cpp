// The window as a clerk uses it over the demo database: searching as people type, the counts line
// against what the job then prints, ticking many rows at once, the choices that come back at the
// next start, and the keys and sizes that must not get in the way.
#include <QApplication>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <fstream>
#include <memory>
#include <regex>

#include "Janela.h"
#include "app/AbaConfiguracao.h"
#include "app/AbaImpressao.h"
#include "app/Contagem.h"
#include "app/Aplicacao.h"
#include "app/GradeRegistros.h"
#include "app/ModeloGrade.h"
#include "app/U_MorvekEtiquetas.h"
#include "settings/Configuracao.h"

using namespace app;
using namespace teste;

namespace {

// Rows sent in a stream ("E" closes each one) and how often a text was printed in it.
int Carreiras(const std::string& fluxo) {
  int n = 0;
  for (std::size_t p = 0; (p = fluxo.find("\rE\r", p)) != std::string::npos; ++p) ++n;
  return n;
}
int Vezes(const std::string& fluxo, const std::string& texto) {
  int n = 0;
  for (std::size_t p = 0; (p = fluxo.find(texto, p)) != std::string::npos; p += texto.size()) ++n;
  return n;
}

}  // namespace

class TesteBusca : public QObject, ProgramaDeTeste {
  Q_OBJECT

  QTableView* Visao(int n) const { return aba->GridProdClientes->Visao(n); }

  QStringList Coluna(int vista, int coluna) const {
    QStringList r;
    auto* m = Visao(vista)->model();
    for (int l = 0; l < m->rowCount(); ++l) r << m->index(l, coluna).data().toString();
    return r;
  }

  int Linha(int vista, int coluna, const QString& texto) const { return Coluna(vista, coluna).indexOf(texto); }

  void Marcar(int vista, int linha) {
    QTableView* v = Visao(vista);
    v->scrollTo(v->model()->index(linha, 0));
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(linha, 0)).center());
  }

  int Marcados(int vista) const {
    int n = 0;
    auto* m = Visao(vista)->model();
    for (int l = 0; l < m->rowCount(); ++l) n += m->index(l, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked;
    return n;
  }

  // The line as it stands once the recount the last change asked for has run (it runs when the
  // event loop is next idle).
  QString Contagem() {
    const auto* recontagem = aba->lblContagem->findChild<LinhaContagem*>()->findChild<QTimer*>();
    [&] { QTRY_VERIFY(!recontagem->isActive()); }();
    return aba->lblContagem->text();
  }

  // Prints with the choices as they stand and returns the stream sent.
  std::string Imprimir(const fs::path& saida) {
    fs::remove(saida);
    QTest::mouseClick(aba->Button1, Qt::LeftButton);
    [&] { QTRY_VERIFY_WITH_TIMEOUT(!programa->Janela().Ocupado(), 20000); }();
    [&] { QVERIFY2(avisos->erros.empty(), avisos->erros.empty() ? "" : avisos->erros[0].c_str()); }();
    return Ler(saida);
  }

  void Filtrar(int filtro, const QString& texto, bool qualquerParte) {
    Escolher(aba->cbxFiltro, filtro);
    aba->ckQualquerParte->setChecked(qualquerParte);
    Teclar(aba->edtfiltro, texto);
    QTest::keyClick(aba->edtfiltro, Qt::Key_Return);
  }

private slots:
  void init() { Preparar(); }
  void cleanup() { Limpar(); }

  void buscaSemCaixaNemAcento() {
    Iniciar();
    Escolher(aba->cbxTela, 0);
    // The text stays as typed; case and accents do not count; the start of the name by default.
    Filtrar(2, "feijao", false);
    QCOMPARE(aba->edtfiltro->text(), QString("feijao"));
    QCOMPARE(Coluna(1, 3), QStringList({QString::fromUtf8("FEIJÃO CARIOCA CAMIL 1KG"),
                                        QString::fromUtf8("FEIJÃO CARIOCA CAMIL 1KG")}));
    Filtrar(2, "SABAO EM", false);
    QCOMPARE(Coluna(1, 3), QStringList({QString::fromUtf8("Sabão em pó Ypê 1kg")}));
    Filtrar(2, "YPE", false);
    QCOMPARE(Coluna(1, 3), QStringList());
    // Anywhere in the name.
    Filtrar(2, "YPE", true);
    QCOMPARE(Coluna(1, 1), QStringList({"10", "12", "12", "12"}));
    Filtrar(4, QString::fromUtf8("DISTRIBUIDORA PAO"), false);  // "Distribuidora Pão de Açúcar"
    QCOMPARE(Coluna(1, 1), QStringList({"9", "9"}));

    Escolher(aba->cbxTela, 1);
    Filtrar(3, "luiza", false);
    QCOMPARE(Coluna(2, 1), QStringList({"108"}));
    Filtrar(3, "assuncao", true);
    QCOMPARE(Coluna(2, 1), QStringList({"112"}));
    QVERIFY(avisos->erros.empty());
  }

  // The line under the grid against the stream the job then sends, per kind of source.
  void contagemComoOTrabalho() {
    Iniciar();
    const auto saida = ArgoxNumArquivo();

    // Products: 3 columns from the 2nd, 4 copies each of two records.
    Escolher(aba->cbxTela, 0);
    Escolher(aba->cbxFiltro, 5);
    QCOMPARE(Contagem(), QString::fromUtf8("18 registros · 0 marcados"));
    Marcar(1, Linha(1, 1, "1"));
    Marcar(1, Linha(1, 1, "3"));
    Escolher(aba->cbxEtq, 2);
    Escolher(aba->cbxCampos, 0);
    Escolher(aba->cbxIgnorar, 1);
    aba->eCopias->setText("4");
    QCOMPARE(Contagem(), QString::fromUtf8("18 registros · 2 marcados · 8 etiquetas em 4 carreiras"));
    std::string fluxo = Imprimir(saida);
    QCOMPARE(Carreiras(fluxo), 4);
    QCOMPARE(Vezes(fluxo, "ARROZ TIPO 1") + Vezes(fluxo, "CAFE TORRADO"), 8);
    QCOMPARE(Contagem(), QString::fromUtf8("18 registros · 0 marcados · 0 etiquetas em 0 carreiras"));

    // Customers, two columns, one of them ticked, 3 copies.
    Escolher(aba->cbxTela, 1);
    Escolher(aba->cbxFiltro, 4);
    Marcar(2, Linha(2, 1, "101"));
    Escolher(aba->cbxEtq, 1);
    Escolher(aba->cbxIgnorar, 0);
    aba->eCopias->setText("3");
    QCOMPARE(Contagem(), QString::fromUtf8("10 registros · 1 marcado · 3 etiquetas em 2 carreiras"));
    fluxo = Imprimir(saida);
    QCOMPARE(Carreiras(fluxo), 2);
    QCOMPARE(Vezes(fluxo, "MARIA APARECIDA"), 3);

    // Free text: no grid, only the job.
    Escolher(aba->cbxTela, 2);
    Escolher(aba->cbxEtq, 3);
    Escolher(aba->cbxIgnorar, 2);
    QTest::keyClicks(aba->edtCampo[0], "OFERTA");
    aba->eCopias->setText("5");
    QCOMPARE(Contagem(), QString::fromUtf8("5 etiquetas em 3 carreiras"));
    fluxo = Imprimir(saida);
    QCOMPARE(Carreiras(fluxo), 3);
    QCOMPARE(Vezes(fluxo, "OFERTA"), 5);

    // An invoice: each line's quantity is its copies (0 and none give no label).
    Escolher(aba->cbxTela, 0);
    Escolher(aba->cbxFiltro, 1);
    QTest::keyClicks(aba->edtfiltro, "000123");
    QTest::keyClick(aba->edtfiltro, Qt::Key_Return);
    Escolher(aba->cbxEtq, 0);
    Escolher(aba->cbxCampos, 1);
    Escolher(aba->cbxIgnorar, 0);
    const QString c = Contagem();  // an invoice comes ticked
    QVERIFY2(c.startsWith(QString::fromUtf8("5 registros · 5 marcados · ")), qPrintable(c));
    fluxo = Imprimir(saida);
    const std::regex numeros(R"(· (\d+) etiquetas em (\d+) carreiras)");
    std::smatch m;
    const std::string texto = c.toStdString();
    QVERIFY(std::regex_search(texto, m, numeros));
    QCOMPARE(Carreiras(fluxo), std::stoi(m[2]));
    QCOMPARE(Vezes(fluxo, "\r1F"), std::stoi(m[1]));  // one bar code per label in this arrangement
  }

  void marcarTodosEEspaco() {
    Iniciar();
    Escolher(aba->cbxTela, 0);
    Escolher(aba->cbxFiltro, 5);
    QHeaderView* titulo = Visao(1)->horizontalHeader();
    const QPoint add(titulo->sectionViewportPosition(0) + 5, 5);
    QTest::mouseClick(titulo->viewport(), Qt::LeftButton, {}, add);
    QCOMPARE(Marcados(1), 18);
    QTest::mouseClick(titulo->viewport(), Qt::LeftButton, {}, add);  // all ticked: none
    QCOMPARE(Marcados(1), 0);
    Marcar(1, 4);
    QTest::mouseClick(titulo->viewport(), Qt::LeftButton, {}, add);  // some ticked: all
    QCOMPARE(Marcados(1), 18);
    QTest::mouseClick(titulo->viewport(), Qt::LeftButton, {}, add);

    // Space over a selection of rows, from a text cell too.
    QTableView* v = Visao(1);
    v->setFocus();
    v->setCurrentIndex(v->model()->index(2, 3));
    v->selectionModel()->select(QItemSelection(v->model()->index(2, 0), v->model()->index(5, 6)),
                                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QTest::keyClick(v, Qt::Key_Space);
    QCOMPARE(Marcados(1), 4);
    QCOMPARE(QApplication::focusWidget(), v);  // no editor opened on the name
    QTest::keyClick(v, Qt::Key_Space);
    QCOMPARE(Marcados(1), 0);
    // A filtered view ticks only what it shows, and the job sees those ticks.
    Escolher(aba->cbxFiltro, 2);
    QTest::keyClicks(aba->edtfiltro, "a");
    QTest::keyClick(aba->edtfiltro, Qt::Key_Return);
    const int mostrados = Visao(1)->model()->rowCount();
    QVERIFY(mostrados > 0 && mostrados < 18);
    titulo = Visao(1)->horizontalHeader();
    QTest::mouseClick(titulo->viewport(), Qt::LeftButton, {}, add);
    QCOMPARE(Marcados(1), mostrados);
    QVERIFY(Contagem().startsWith(QString::fromUtf8("%1 registros · %1 marcados").arg(mostrados)));
  }

  void escolhasVoltamNaPartida() {
    Iniciar();
    const auto saida = ArgoxNumArquivo();
    programa->Janela().TabConfig->GravarConfiguracao();
    Escolher(aba->cbxTela, 0);
    aba->ckQualquerParte->setChecked(true);
    Escolher(aba->cbxFiltro, 5);
    Marcar(1, Linha(1, 1, "1"));
    Escolher(aba->cbxEtq, 1);
    Escolher(aba->cbxCampos, 3);
    Escolher(aba->cbxIgnorar, 1);
    aba->eCopias->setText("7");
    QVERIFY(!Imprimir(saida).empty());
    // A job refused for blank copies remembers nothing.
    Escolher(aba->cbxCampos, 2);
    aba->eCopias->setText("");
    Marcar(1, Linha(1, 1, "1"));
    QTest::mouseClick(aba->Button1, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!programa->Janela().Ocupado(), 20000);
    avisos->erros.clear();

    programa.reset();
    Iniciar();
    QVERIFY(avisos->erros.empty());
    QCOMPARE(aba->cbxTela->currentIndex(), 0);
    QCOMPARE(aba->cbxFiltro->currentIndex(), 5);
    QVERIFY(aba->ckQualquerParte->isChecked());
    QCOMPARE(aba->cbxEtq->currentIndex(), 1);
    QCOMPARE(aba->cbxCampos->currentIndex(), 3);
    QCOMPARE(aba->cbxIgnorar->currentIndex(), 1);
    // The copies start at 1 on every start: a big job's copies would multiply the next one.
    QCOMPARE(aba->eCopias->text(), QString("1"));
    QCOMPARE(Visao(1)->model()->rowCount(), 18);  // " Todos" applied, as the clerk left it
    QVERIFY(aba->cbxCampos->isEnabled() && aba->cbxIgnorar->isEnabled() && aba->cbxEtq->isEnabled());

    // A filter with a text waits for it; its apply sets the copies to 1.
    Escolher(aba->cbxTela, 1);
    Escolher(aba->cbxFiltro, 3);
    QTest::keyClicks(aba->edtfiltro, "MARIA");
    QTest::keyClick(aba->edtfiltro, Qt::Key_Return);
    Escolher(aba->cbxEtq, 0);
    Marcar(2, 0);
    aba->eCopias->setText("2");
    QVERIFY(!Imprimir(saida).empty());
    programa.reset();
    Iniciar();
    QCOMPARE(aba->cbxTela->currentIndex(), 1);
    QCOMPARE(aba->cbxFiltro->currentIndex(), 3);
    QCOMPARE(aba->cbxEtq->currentIndex(), 0);
    QVERIFY(aba->edtfiltro->isEnabled());
    QTest::keyClicks(aba->edtfiltro, "JO");
    QTest::keyClick(aba->edtfiltro, Qt::Key_Return);
    QCOMPARE(aba->eCopias->text(), QString("1"));
    QVERIFY(Visao(2)->model()->rowCount() > 0);

    // The settings keep their own section, untouched by the remembered choices.
    settings::Configuracao lida;
    settings::LerConfiguracao(pasta->caminho / "morvek-etiquetas.ini", lida);
    QCOMPARE(lida.porta, "FILE:" + saida.string());
    QCOMPARE(lida.modelo, 0);
  }

  void escFechaOQueEstaAbertoPrimeiro() {
    Iniciar();
    auto& janela = programa->Janela();
    Escolher(aba->cbxTela, 0);
    Escolher(aba->cbxFiltro, 5);
    Marcar(1, 0);
    QTableView* v = Visao(1);

    // A cell editor.
    v->setFocus();
    v->setCurrentIndex(v->model()->index(1, 3));
    QTest::keyClick(v, Qt::Key_F2);
    QWidget* editor = QApplication::focusWidget();
    QVERIFY(editor != v && v->isAncestorOf(editor));
    QTest::keyClick(editor, Qt::Key_Escape);
    QTRY_COMPARE(QApplication::focusWidget(), v);
    QVERIFY(janela.isVisible());

    // A row just inserted, nothing typed: Esc gives it up.
    const int n = v->model()->rowCount();
    QTest::keyClick(v, Qt::Key_Insert);
    QCOMPARE(v->model()->rowCount(), n + 1);
    QTest::keyClick(v, Qt::Key_Escape);
    QCOMPARE(v->model()->rowCount(), n);
    QVERIFY(janela.isVisible());

    // An open list.
    aba->cbxEtq->setFocus();
    aba->cbxEtq->showPopup();
    QTRY_VERIFY(aba->cbxEtq->view()->isVisible());
    QTest::keyClick(aba->cbxEtq->view(), Qt::Key_Escape);
    QTRY_VERIFY(!aba->cbxEtq->view()->isVisible());
    QVERIFY(janela.isVisible());

    // Nothing open: the program closes.
    QCOMPARE(Marcados(1), 1);
    QTest::keyClick(v, Qt::Key_Escape);
    QVERIFY(!janela.isVisible());
  }

  void camposDeDigitosComAtalhos() {
    Iniciar();
    Escolher(aba->cbxTela, 2);
    QLineEdit* e = aba->eCopias;
    QCOMPARE(e->text(), QString("1"));
    e->setFocus();
    QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(e, "4");
    QCOMPARE(e->text(), QString("4"));
    QTest::keyClicks(e, "2x-");
    QCOMPARE(e->text(), QString("42"));
    QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(e, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QString("42"));
    QTest::keyClick(e, Qt::Key_End);
    QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(e->text(), QString("4242"));
    QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(e, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(e->text(), QString());
    QApplication::clipboard()->setText("1a2 3");  // a paste keeps its digits
    QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(e->text(), QString("123"));
    QTest::keyClick(e, Qt::Key_Home);
    QTest::keyClick(e, Qt::Key_Delete);
    QTest::keyClick(e, Qt::Key_End);
    QTest::keyClick(e, Qt::Key_Backspace);
    QCOMPARE(e->text(), QString("2"));
    // The settings tab's number fields follow the same rule.
    QLineEdit* avanco = programa->Janela().TabConfig->eAvanco;
    avanco->setFocus();
    QTest::keyClick(avanco, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(avanco, "7a0");
    QCOMPARE(avanco->text(), QString("70"));
  }

  void aplicarQueFalhaNaoDeixaLinhas() {
    Iniciar();
    Escolher(aba->cbxTela, 1);
    Escolher(aba->cbxFiltro, 4);
    QVERIFY(Visao(2)->model()->rowCount() > 0);
    Escolher(aba->cbxFiltro, 1);
    QTest::keyClicks(aba->edtdata, "3");
    QTest::keyClick(aba->edtdata, Qt::Key_Return);
    QCOMPARE(avisos->erros.size(), std::size_t(1));
    QCOMPARE(Visao(2)->model()->rowCount(), 0);
    QCOMPARE(aba->eCopias->text(), QString("1"));  // the selector part had run

    // A code that is no number after a good one: the old rows go too.
    Escolher(aba->cbxTela, 0);
    Escolher(aba->cbxFiltro, 0);
    QTest::keyClicks(aba->edtfiltro, "3");
    QTest::keyClick(aba->edtfiltro, Qt::Key_Return);
    QCOMPARE(Visao(1)->model()->rowCount(), 1);
    aba->edtfiltro->setText("3x");
    QTest::keyClick(aba->edtfiltro, Qt::Key_Return);
    QCOMPARE(avisos->erros.size(), std::size_t(2));
    QCOMPARE(Visao(1)->model()->rowCount(), 0);
    // Why the grid is empty stays under it, in the clerk's words, until the next reading.
    QCOMPARE(janela->Resumo(), std::string("Nenhum registro lido: Código: '3x' não é um número inteiro."));
  }

  // What a search found, or why it found nothing, by the keys a clerk (or a scanner) types.
  void buscaDizOQueAchou() {
    Iniciar();
    const auto saida = ArgoxNumArquivo();
    Escolher(aba->cbxTela, 1);
    // A day and month no calendar has is refused, named, and nothing is searched.
    Escolher(aba->cbxFiltro, 2);
    QTest::keyClicks(aba->edtdata, "3102");
    QTest::keyClick(aba->edtdata, Qt::Key_Return);
    QCOMPARE(avisos->erros, std::vector<std::string>{"Dia/mês: 31/02 não é uma data; fevereiro tem dias de 01 a 29"});
    QCOMPARE(Visao(2)->model()->rowCount(), 0);
    aba->edtdata->clear();
    QTest::keyClicks(aba->edtdata, "2902");
    QTest::keyClick(aba->edtdata, Qt::Key_Return);
    QCOMPARE(avisos->erros.size(), std::size_t(1));
    QCOMPARE(Visao(2)->model()->rowCount(), 2);
    QCOMPARE(janela->Resumo(), std::string());

    // From the start of the field, nothing: the line says how to look in the middle.
    Escolher(aba->cbxTela, 0);
    Filtrar(2, "YPE", false);
    QCOMPARE(Coluna(1, 1), QStringList());
    QVERIFY2(janela->Resumo().find("marque \"Em qualquer parte\"") != std::string::npos, janela->Resumo().c_str());
    Filtrar(2, "YPE", true);
    QCOMPARE(janela->Resumo(), std::string());

    // "Nada impresso" belongs to its attempt: another screen clears it.
    Escolher(aba->cbxFiltro, 5);
    Marcar(1, 0);
    Escolher(aba->cbxEtq, 0);
    Escolher(aba->cbxCampos, 0);
    Escolher(aba->cbxIgnorar, 0);
    janela->TabConfig->eAvanco->clear();
    QTest::keyClick(aba->eCopias, Qt::Key_P, Qt::ControlModifier);
    QVERIFY2(janela->Resumo().rfind("Nada impresso: Avanço:", 0) == 0, janela->Resumo().c_str());
    janela->TabConfig->eAvanco->setText("600");
    avisos->erros.clear();
    Escolher(aba->cbxTela, 1);
    QCOMPARE(janela->Resumo(), std::string());

    // A scanner types the code and Enter into the search: its product is ticked, the focus
    // stays for the next code, and Ctrl+P prints it with the choices as they stand.
    Escolher(aba->cbxTela, 0);
    Escolher(aba->cbxFiltro, 5);
    Escolher(aba->cbxEtq, 0);
    Escolher(aba->cbxCampos, 0);
    Escolher(aba->cbxIgnorar, 0);
    Escolher(aba->cbxFiltro, 3);
    Teclar(aba->edtfiltro, "7893331000084");
    QTest::keyClick(aba->edtfiltro, Qt::Key_Return);
    QCOMPARE(Coluna(1, 5), QStringList({"7893331000084"}));
    QCOMPARE(Marcados(1), 1);
    QCOMPARE(QApplication::focusWidget(), aba->edtfiltro);
    QCOMPARE(Visao(1)->currentIndex().row(), 0);
    fs::remove(saida);
    QTest::keyClick(aba->edtfiltro, Qt::Key_P, Qt::ControlModifier);
    QTRY_VERIFY_WITH_TIMEOUT(!janela->Ocupado(), 20000);
    QVERIFY2(avisos->erros.empty(), avisos->erros.empty() ? "" : avisos->erros[0].c_str());
    const std::string fluxo = Ler(saida);
    QCOMPARE(Carreiras(fluxo), 1);
    QCOMPARE(Vezes(fluxo, "789333100008"), 1);
    // A start of a code typed by hand searches as before and ticks nothing.
    Escolher(aba->cbxFiltro, 3);
    Teclar(aba->edtfiltro, "7893331");
    QTest::keyClick(aba->edtfiltro, Qt::Key_Return);
    QCOMPARE(Coluna(1, 5).size(), 2);
    QCOMPARE(Marcados(1), 0);
  }

  // Every list opens as wide as its longest item; the invoice view's columns fit the grid.
  void textosCabem() {
    Iniciar();
    const auto cabe = [](QComboBox* c) {
      c->showPopup();
      const QFontMetrics fm(c->view()->font());
      for (int i = 0; i < c->count(); ++i)
        QVERIFY2(c->view()->visualRect(c->model()->index(i, 0)).width() >= fm.horizontalAdvance(c->itemText(i)) + 8,
                 qPrintable(c->objectName() + ": " + c->itemText(i)));
      c->hidePopup();
    };
    for (int tela = 0; tela < 3; ++tela) {
      Escolher(aba->cbxTela, tela);
      if (tela < 2) cabe(aba->cbxFiltro);
      cabe(aba->cbxEtq);
    }
    cabe(aba->cbxTela);
    cabe(aba->cbxCampos);
    programa->Janela().PageControl1->setCurrentIndex(1);
    cabe(programa->Janela().TabConfig->cbxImpressora);
    cabe(programa->Janela().TabConfig->cbPorta);
    programa->Janela().PageControl1->setCurrentIndex(0);

    // A closed selector shows the start of its text.
    Escolher(aba->cbxTela, 0);
    Escolher(aba->cbxFiltro, 5);
    Escolher(aba->cbxEtq, 4);
    QCOMPARE(aba->cbxEtq->lineEdit()->cursorPosition(), 0);

    Escolher(aba->cbxFiltro, 1);
    QTest::keyClicks(aba->edtfiltro, "000123");
    QTest::keyClick(aba->edtfiltro, Qt::Key_Return);
    QTableView* v = Visao(3);
    const int ultima = v->model()->columnCount() - 1;
    QVERIFY(v->columnViewportPosition(ultima) + v->columnWidth(ultima) <= v->viewport()->width());
    const QFontMetrics fm(v->horizontalHeader()->font());
    for (int c = 0; c <= ultima; ++c)
      QVERIFY(v->columnWidth(c) >= fm.horizontalAdvance(v->model()->headerData(c, Qt::Horizontal).toString()));
  }
};

int main(int argc, char** argv) {
  QApplication aplicacao(argc, argv);
  TesteBusca t;
  return QTest::qExec(&t, argc, argv);
}
#include "busca-test.moc"
