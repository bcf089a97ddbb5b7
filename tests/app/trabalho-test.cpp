// The print job as the clerk runs it in the window, over the demo database: why nothing would be
// printed, the question before a big job, progress and "Cancelar" over a port that takes its
// time, Esc and the close box in the middle of a job, and the line that says what happened.
#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>

#include <signal.h>

#include <fstream>
#include <memory>
#include <regex>

#include "Janela.h"
#include "ImpressorasRebeldes.h"
#include "app/AbaConfiguracao.h"
#include "app/AbaImpressao.h"
#include "app/Aplicacao.h"
#include "app/EncerramentoPorSinal.h"
#include "app/GradeRegistros.h"
#include "app/PainelTrabalho.h"
#include "app/PreVisualizacaoImpressao.h"
#include "app/U_MorvekEtiquetas.h"
#include "settings/Configuracao.h"

using namespace app;
using namespace teste;

namespace {

// Rows in a stream: each opens with STX L; true when every one is whole (its end block and the
// memory clearing after it).
int CarreirasInteiras(const std::string& fluxo, bool* inteiras) {
  const std::string inicio = "\x02L\r", fim = "E\r\x02" "f820\r\x02Q\r";
  int n = 0;
  *inteiras = fluxo.empty() || fluxo.starts_with(inicio);
  for (std::size_t p = fluxo.find(inicio); p != std::string::npos; ++n) {
    const std::size_t proxima = fluxo.find(inicio, p + 1);
    const std::string linha = fluxo.substr(p, proxima == std::string::npos ? std::string::npos : proxima - p);
    if (!linha.ends_with(fim)) *inteiras = false;
    p = proxima;
  }
  return n;
}

}  // namespace

class TesteTrabalho : public QObject, ProgramaDeTeste {
  Q_OBJECT

  fs::path saida;

  // The program with its settings file: Argox on the file port "saida.prn", no pause, and `ini`.
  void Iniciar(const std::string& ini = "") {
    saida = pasta->caminho / "saida.prn";
    std::ofstream(ArquivoConfiguracao(), std::ios::binary)
        << "[Configuracao]\nPorta=FILE:" << saida.string()
        << "\nModelo=Argox OS-214 Plus ppla\nDpi=dpi203\nAvanco=600\nLimparMemoria=marcado\nPausa=0\n"
        << ini;
    ProgramaDeTeste::Iniciar();
    QVERIFY(avisos->erros.empty());
  }

  // Products, all of them, the first `marcados` ticked; 3 columns 33 x 22 from the 1st label.
  void Produtos(int marcados, const char* copias) {
    Escolher(aba->cbxTela, 0);
    Escolher(aba->cbxFiltro, 5);
    for (int i = 0; i < marcados; ++i) Marcar(i);
    Escolher(aba->cbxEtq, 2);
    Escolher(aba->cbxCampos, 0);
    Escolher(aba->cbxIgnorar, 0);
    aba->eCopias->setText(copias);
  }

  QTableView* Visao() const { return aba->GridProdClientes->Visao(1); }
  void Marcar(int linha) {
    QTableView* v = Visao();
    v->scrollTo(v->model()->index(linha, 0));
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(linha, 0)).center());
  }
  bool Marcado(int linha) const {
    return Visao()->model()->index(linha, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked;
  }
  QString Marcas(int linhas) const {
    QString s;
    for (int i = 0; i < linhas; ++i) s += Marcado(i) ? "x" : ".";
    return s;
  }
  // The questions of this flow, without the print check's (a demo product has a bar code the
  // printer refuses).
  std::vector<std::string> Perguntas() const {
    std::vector<std::string> r;
    for (const auto& p : avisos->perguntas)
      if (!p.ends_with("Imprimir assim mesmo?")) r.push_back(p);
    return r;
  }
  int Impressas() const { return janela->PainelImpressao->pbCarreiras->value(); }
  // "Imprimir" to a FIFO drained slowly, "Cancelar" once `carreiras` rows went out; the rows
  // that reached it, each whole.
  void CancelarEm(const fs::path& fifo, int carreiras, int* enviadas) {
    PortaLenta porta(fifo);
    janela->TabConfig->cbPorta->setEditText(QString::fromStdString("FILE:" + fifo.string()));
    QTest::mouseClick(aba->Button1, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(Impressas() >= carreiras, 20000);
    QTest::mouseClick(janela->PainelImpressao->btnCancelar, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!janela->Ocupado(), 20000);
    bool inteiras = false;
    *enviadas = CarreirasInteiras(porta.Tudo(), &inteiras);
    QVERIFY(inteiras);
  }
  void Esperar() { QTRY_VERIFY_WITH_TIMEOUT(!janela->Ocupado(), 20000); }

private slots:
  void init() { Preparar(); }
  void cleanup() { Limpar(); }

  // Each reason, from a job that would print (two products ticked, copies 1): nothing reaches
  // the port, the clerk reads why in a box and on the summary line, and the preview says it too.
  void nadaSeImprime_data() {
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("motivo");
    const auto caso = [](const char* c, const char* m) { QTest::newRow(c) << QString(c) << QString::fromUtf8(m); };
    caso("sem modelo", "Nada a imprimir: escolha o modelo da impressora na aba Configurações.");
    caso("sem porta", "Nada a imprimir: informe a porta da impressora na aba Configurações.");
    caso("sem inicio", "Nada a imprimir: escolha em \"Iniciar impressão\" a etiqueta por onde a primeira carreira começa.");
    caso("copias 0", "Nada a imprimir: o número de cópias é 0.");
    caso("copias vazias", "Nada a imprimir: informe o número de cópias.");
    caso("nada marcado", "Nada a imprimir: nenhum registro marcado na grade.");
    caso("sem tela", "Nada a imprimir: escolha em \"Modelo\" o que imprimir (produtos, clientes ou texto livre).");
  }
  void nadaSeImprime() {
    QFETCH(QString, caso);
    QFETCH(QString, motivo);
    Iniciar();
    auto* cfg = janela->TabConfig;
    if (caso != "sem tela") Produtos(caso == "nada marcado" ? 0 : 2, "1");
    if (caso == "sem modelo") cfg->cbxImpressora->setCurrentIndex(-1);
    if (caso == "sem porta") cfg->cbPorta->setEditText("  ");
    if (caso == "sem inicio") Digitar(aba->cbxIgnorar, "x");
    if (caso == "copias 0") aba->eCopias->setText("0");
    if (caso == "copias vazias") aba->eCopias->clear();
    QTest::mouseClick(aba->Button1, Qt::LeftButton);
    QVERIFY(!janela->Ocupado());
    QCOMPARE(avisos->mensagens, std::vector<std::string>{motivo.toStdString()});
    QCOMPARE(QString::fromStdString(janela->Resumo()), motivo);
    QVERIFY(avisos->erros.empty());
    QVERIFY(!fs::exists(saida));
    QVERIFY(!janela->MvkETQ.Ativo());
    if (caso != "sem tela" && caso != "nada marcado") QCOMPARE(Marcas(2), QString("xx"));

    // The preview of the same choices opens empty and gives the same reason.
    QTest::mouseClick(aba->btnPreVisualizar, Qt::LeftButton);
    QVERIFY(avisos->erros.empty());
    const auto previas = janela->findChildren<TF_PreVisualizacaoImpressao*>();
    QCOMPARE(previas.size(), qsizetype(1));
    QVERIFY(previas[0]->Linhas().empty());
    QCOMPARE(previas[0]->lblResumo->text(), motivo);
  }

  // Above the threshold of the settings file the job asks first; "no" sends nothing and keeps
  // the ticks, "yes" prints.
  void trabalhoGrandeRespondidoDosDoisJeitos() {
    Iniciar("LimiteConfirmacao=5\n");
    janela->TabConfig->ePausa->setValue(250);
    Produtos(2, "3");  // one row of three labels per record: 6 labels
    avisos->resposta = false;
    QTest::mouseClick(aba->Button1, Qt::LeftButton);
    QCOMPARE(Perguntas(), std::vector<std::string>{"Imprimir 6 etiquetas em 2 carreiras (cerca de 1 s)?"});
    QVERIFY(!janela->Ocupado());
    QVERIFY(!fs::exists(saida));
    QCOMPARE(janela->Resumo(), std::string("Impressão não iniciada."));
    QCOMPARE(Marcas(3), QString("xx."));

    avisos->resposta = true;
    QTest::mouseClick(aba->Button1, Qt::LeftButton);
    Esperar();
    QCOMPARE(Perguntas().size(), std::size_t(2));
    bool inteiras = false;
    QCOMPARE(CarreirasInteiras(Ler(saida), &inteiras), 2);
    QVERIFY(inteiras);
    QCOMPARE(janela->Resumo(), std::string("Impressão concluída: 2 carreiras e 6 etiquetas impressas de 2 registros marcados."));
    // At the threshold itself nothing is asked: five records of one label.
    janela->TabConfig->ePausa->setValue(0);
    Produtos(5, "1");
    QTest::mouseClick(aba->Button1, Qt::LeftButton);
    Esperar();
    QCOMPARE(Perguntas().size(), std::size_t(2));
    QVERIFY(janela->Resumo().starts_with("Impressão concluída: 5 carreiras e 5 etiquetas"));
  }

  // Ten rows a record (30 copies on three columns), six records, no pause: the port sets the
  // pace. Cancel once 30 rows went out: the job stops at a row boundary, every row that reached
  // the FIFO is whole, the records all of whose rows went out are unticked, the rest stay ticked.
  void cancelarNumaPortaLenta() {
    Iniciar();
    PortaLenta porta(pasta->caminho / "impressora.fifo");
    janela->TabConfig->cbPorta->setEditText(QString::fromStdString("FILE:" + (pasta->caminho / "impressora.fifo").string()));
    Produtos(6, "30");
    QTest::mouseClick(aba->Button1, Qt::LeftButton);
    QVERIFY(janela->Ocupado());
    QVERIFY(janela->PainelImpressao->isVisible());
    QVERIFY(!aba->Button1->isVisible());
    QVERIFY(!aba->GridProdClientes->isEnabled());
    QVERIFY(!aba->cbxTela->isEnabled());
    QVERIFY(janela->PainelImpressao->btnCancelar->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(Impressas() >= 30, 20000);
    // The counts as the clerk reads them while the job runs.
    const int vistas = Impressas();
    const QString progresso = janela->PainelImpressao->lblProgresso->text();
    QCOMPARE(progresso, QString::fromUtf8("Carreira %1 de 60 · etiquetas %2 de 180").arg(vistas).arg(vistas * 3));
    QTest::mouseClick(janela->PainelImpressao->btnCancelar, Qt::LeftButton);
    QVERIFY(!janela->PainelImpressao->btnCancelar->isEnabled());
    Esperar();

    bool inteiras = false;
    const int enviadas = CarreirasInteiras(porta.Tudo(), &inteiras);
    QVERIFY(inteiras);
    QVERIFY2(enviadas >= 30 && enviadas < 60, qPrintable(QString::number(enviadas)));
    const int concluidos = enviadas / 10;
    QCOMPARE(Marcas(7), QString(concluidos, '.') + QString(6 - concluidos, 'x') + ".");
    // A stop inside a record names it: how many of its 30 labels went out, and what is left.
    const int dele = (enviadas % 10) * 3;
    const std::string cortado =
        dele == 0 ? "" : "; Produto " + Visao()->model()->index(concluidos, 1).data().toString().toStdString() +
                             ": " + std::to_string(dele) + " de 30 etiquetas impressas, \"Imprimir\" continua com as " +
                             std::to_string(30 - dele) + " restantes";
    QCOMPARE(QString::fromStdString(janela->Resumo()),
             QString::fromStdString("Impressão cancelada na carreira " + std::to_string(enviadas + 1) + " de 60: " +
                 std::to_string(enviadas) + " carreiras e " + std::to_string(enviadas * 3) +
                 " etiquetas impressas" + cortado + "; " +
                 (concluidos > 0 ? std::to_string(concluidos) + " registros concluídos desmarcados, " : "") +
                 std::to_string(6 - concluidos) + " continuam marcados."));
    // Longer than the line is wide: shown whole over two, between the grid and the counts line.
    QLabel* linha = janela->lblResumo;
    QCOMPARE(linha->text(), QString::fromStdString(janela->Resumo()));
    QVERIFY(linha->fontMetrics().boundingRect(QRect(0, 0, linha->width(), 1000), Qt::TextWordWrap,
                                              linha->text()).height() <= linha->height());
    QVERIFY(aba->GridProdClientes->geometry().bottom() < linha->y());
    QVERIFY(linha->geometry().bottom() < aba->lblContagem->y());
    QVERIFY(avisos->erros.empty());
    QVERIFY(!janela->MvkETQ.Ativo());
    QVERIFY(janela->MvkETQ.ListaCmd().Count() == 0);
    QVERIFY(aba->Button1->isVisible());
    QVERIFY(aba->GridProdClientes->isEnabled());
    QVERIFY(!QApplication::overrideCursor());
  }

  // One record of 60 copies on three columns, cancelled midway: the line names the record and
  // how many of its labels went out, the record stays ticked, the counts line shows only the
  // rest, and "Imprimir" prints only the rest. A change of copies (even back to the same value)
  // makes it another job: the whole record again.
  void cancelarNoMeioDoRegistroImprimeSoORestante() {
    Iniciar();
    Produtos(1, "60");
    const std::string produto = "Produto " + Visao()->model()->index(0, 1).data().toString().toStdString();
    int enviadas = 0;
    CancelarEm(pasta->caminho / "lenta.fifo", 5, &enviadas);
    if (QTest::currentTestFailed()) return;
    QVERIFY2(enviadas >= 5 && enviadas < 20, qPrintable(QString::number(enviadas)));
    const int resto = 60 - 3 * enviadas;
    const std::string linha = janela->Resumo();
    QVERIFY2(linha.find("; " + produto + ": " + std::to_string(3 * enviadas) +
                        " de 60 etiquetas impressas, \"Imprimir\" continua com as " +
                        std::to_string(resto) + " restantes; 1 continua marcado.") !=
                 std::string::npos,
             linha.c_str());
    QCOMPARE(Marcas(2), QString("x."));
    const QString contagemDoResto =
        QString::fromUtf8("18 registros · 1 marcado · %1 etiquetas em %2 carreiras").arg(resto).arg(resto / 3);
    QTRY_COMPARE(aba->lblContagem->text(), contagemDoResto);

    // The rest only, from the chosen start column, then the job is over.
    janela->TabConfig->cbPorta->setEditText(QString::fromStdString("FILE:" + saida.string()));
    QTest::mouseClick(aba->Button1, Qt::LeftButton);
    Esperar();
    bool inteiras = false;
    QCOMPARE(CarreirasInteiras(Ler(saida), &inteiras), resto / 3);
    QVERIFY(inteiras);
    QCOMPARE(janela->Resumo(), "Impressão concluída: " + std::to_string(resto / 3) + " carreiras e " +
                                   std::to_string(resto) + " etiquetas impressas de 1 registro marcado.");
    QVERIFY(avisos->erros.empty());

    // Cancelled again; copies typed over (back to 60): the whole record counts and prints again.
    Marcar(0);
    CancelarEm(pasta->caminho / "lenta2.fifo", 2, &enviadas);
    if (QTest::currentTestFailed()) return;
    QVERIFY(enviadas < 20);
    QTRY_VERIFY(!aba->lblContagem->text().endsWith(QString::fromUtf8("60 etiquetas em 20 carreiras")));
    aba->eCopias->setText("6");
    aba->eCopias->setText("60");
    QTRY_COMPARE(aba->lblContagem->text(), QString::fromUtf8("18 registros · 1 marcado · 60 etiquetas em 20 carreiras"));
  }

  // "Continuar na mesma carreira" on the settings tab: three records of one copy share one row
  // of three; the counts line says so before, the port gets it, and the setting is saved.
  void continuarNaMesmaCarreira() {
    Iniciar();
    Produtos(3, "1");
    QTRY_COMPARE(aba->lblContagem->text(), QString::fromUtf8("18 registros · 3 marcados · 3 etiquetas em 3 carreiras"));
    QVERIFY(!janela->TabConfig->ckContinuar->isChecked());
    janela->TabConfig->ckContinuar->setChecked(true);
    QTRY_COMPARE(aba->lblContagem->text(), QString::fromUtf8("18 registros · 3 marcados · 3 etiquetas em 1 carreira"));
    QTest::mouseClick(aba->Button1, Qt::LeftButton);
    Esperar();
    bool inteiras = false;
    QCOMPARE(CarreirasInteiras(Ler(saida), &inteiras), 1);
    QVERIFY(inteiras);
    QCOMPARE(janela->Resumo(), std::string("Impressão concluída: 1 carreira e 3 etiquetas impressas de 3 registros marcados."));
    QTest::mouseClick(janela->TabConfig->btnSalvarConfig, Qt::LeftButton);
    QVERIFY(Ler(ArquivoConfiguracao()).find("\nContinuarCarreira=marcado\n") != std::string::npos);
  }

  // Esc and the close box ask; "no" lets the job go on. Esc's "yes" stops the job and keeps the
  // window; the close box's "yes" stops it and closes the window once it stopped.
  void escEFecharPerguntamAntes() {
    Iniciar();
    janela->TabConfig->ePausa->setValue(400);
    Produtos(6, "3");
    QTest::mouseClick(aba->Button1, Qt::LeftButton);
    QCOMPARE(janela->PainelImpressao->lblProgresso->text(),
             QString::fromUtf8("Carreira 0 de 6 · etiquetas 0 de 18 · cerca de 2 s restantes"));
    QTRY_VERIFY(Impressas() >= 1);
    avisos->resposta = false;
    QTest::keyClick(janela, Qt::Key_Escape);
    janela->close();
    QCOMPARE(Perguntas(), (std::vector<std::string>{
                                    "Cancelar a impressão?",
                                    "Há uma impressão em andamento. Cancelar a impressão e fechar o programa?"}));
    QVERIFY(janela->isVisible());
    QVERIFY(janela->Ocupado());

    avisos->resposta = true;
    QTest::keyClick(janela, Qt::Key_Escape);
    Esperar();
    QVERIFY(janela->isVisible());
    QVERIFY2(janela->Resumo().starts_with("Impressão cancelada na carreira "), janela->Resumo().c_str());
    const QString restantes = Marcas(6);
    QVERIFY(restantes.startsWith('.') && restantes.endsWith('x'));

    // Again, over what is left; the close box this time.
    QTest::mouseClick(aba->Button1, Qt::LeftButton);
    QVERIFY(janela->Ocupado());
    janela->close();
    QCOMPARE(Perguntas().size(), std::size_t(4));
    QVERIFY(janela->isVisible());  // until the job stopped
    Esperar();
    QVERIFY(!janela->isVisible());
    QVERIFY(janela->Resumo().starts_with("Impressão cancelada"));
    QVERIFY(!janela->MvkETQ.Ativo());
  }

  // A stop from outside: no question; the window closes once the job stopped, or at once.
  void encerrarSemPerguntar() {
    Iniciar();
    janela->TabConfig->ePausa->setValue(400);
    Produtos(3, "3");
    QTest::mouseClick(aba->Button1, Qt::LeftButton);
    QVERIFY(janela->Ocupado());
    janela->EncerrarSemPerguntar();
    Esperar();
    QVERIFY(!janela->isVisible());
    QVERIFY(Perguntas().empty());
    QVERIFY(janela->Resumo().starts_with("Impressão cancelada na carreira "));

    janela->show();
    QVERIFY(QTest::qWaitForWindowExposed(janela));
    janela->EncerrarSemPerguntar();
    QVERIFY(!janela->isVisible());
  }

  // The printer goes away after two rows: the job stops there with the port's error, says what
  // had been printed, and unticks what went out.
  void erroNoMeioDoTrabalho() {
    Iniciar();
    ImpressoraQueSome impressora(3);  // the activation's connection, then two rows
    janela->TabConfig->cbPorta->setEditText(QString::fromStdString(impressora.Porta()));
    Produtos(6, "3");
    QTest::mouseClick(aba->Button1, Qt::LeftButton);
    Esperar();
    QCOMPARE(avisos->erros.size(), std::size_t(1));
    const std::string& erro = avisos->erros[0];
    QVERIFY2(erro.find("Cannot connect to 127.0.0.1") != std::string::npos, erro.c_str());
    QCOMPARE(QString::fromStdString(janela->Resumo()),
             QString::fromStdString("Erro na carreira 3 de 6: " + erro.substr(0, erro.find('\n')) +
                                    " — antes dele: 2 carreiras e 6 etiquetas impressas; 2 registros "
                                    "concluídos desmarcados, 4 continuam marcados."));
    // Too long for two lines: the error's text gives way, where it stopped and what is left stay.
    QVERIFY(janela->lblResumo->text().startsWith("Erro na carreira 3 de 6: "));
    QVERIFY(janela->lblResumo->text().endsWith("4 continuam marcados."));
    QCOMPARE(Marcas(6), QString("..xxxx"));
    bool inteiras = false;
    QCOMPARE(CarreirasInteiras(impressora.Recebido(), &inteiras), 2);
    QVERIFY(inteiras);
    QVERIFY(!janela->MvkETQ.Ativo());
  }

  // SIGTERM in the middle of a job: no question, the job stops at a row boundary, the window
  // closes and the program is told to end. SIGINT on an idle window closes it at once, and the
  // database connection is left working (the client library's own handlers never ran).
  void sinaisFecham() {
    Iniciar();
    int saidas = 0;
    auto encerramento = std::make_unique<EncerramentoPorSinal>(*janela, [&] { ++saidas; });
    PortaLenta porta(pasta->caminho / "impressora.fifo");
    janela->TabConfig->cbPorta->setEditText(QString::fromStdString("FILE:" + (pasta->caminho / "impressora.fifo").string()));
    Produtos(6, "30");
    QTest::mouseClick(aba->Button1, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(Impressas() >= 5, 20000);
    ::kill(::getpid(), SIGTERM);
    QTRY_COMPARE_WITH_TIMEOUT(saidas, 1, 20000);
    QVERIFY(!janela->Ocupado());
    QVERIFY(!janela->isVisible());
    QVERIFY(Perguntas().empty());
    QVERIFY2(janela->Resumo().starts_with("Impressão cancelada na carreira "), janela->Resumo().c_str());
    bool inteiras = false;
    const int enviadas = CarreirasInteiras(porta.Tudo(), &inteiras);
    QVERIFY(inteiras);
    QVERIFY2(enviadas >= 5 && enviadas < 60, qPrintable(QString::number(enviadas)));

    janela->show();
    QVERIFY(QTest::qWaitForWindowExposed(janela));
    // A new program in the same process, as if started again.
    encerramento = std::make_unique<EncerramentoPorSinal>(*janela, [&] { ++saidas; });
    ::kill(::getpid(), SIGINT);
    QTRY_COMPARE_WITH_TIMEOUT(saidas, 2, 5000);
    QVERIFY(!janela->isVisible());

    janela->show();
    Escolher(aba->cbxTela, 1);
    QVERIFY(Visao()->model()->rowCount() > 0);
    QVERIFY2(avisos->erros.empty(), avisos->erros.empty() ? "" : avisos->erros[0].c_str());
  }
};

int main(int argc, char** argv) {
  EncerramentoPorSinal::Preparar();
  QApplication aplicacao(argc, argv);
  TesteTrabalho t;
  return QTest::qExec(&t, argc, argv);
}
#include "trabalho-test.moc"
