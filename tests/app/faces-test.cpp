// The window and the command line, given the same job, warn about the same things and end with
// the same line: both ask the core, so a change of words in one face alone fails here. Each case
// runs the window over its database and the command-line program over a copy of it (the
// embedded engine lets one process have a file at a time).
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <csignal>

#include "Janela.h"
#include "app/GradeRegistros.h"
#include "app/PainelTrabalho.h"
#include "labels/MensagensTrabalho.h"

using namespace app;
using namespace teste;

namespace {

// Rows that reached a file port: each opens with STX L.
int Formularios(const fs::path& arquivo) {
  const std::string fluxo = Ler(arquivo);
  int n = 0;
  for (std::size_t p = fluxo.find("\x02L\r"); p != std::string::npos; p = fluxo.find("\x02L\r", p + 1)) ++n;
  return n;
}

struct SaidaCli {
  std::string out;
  std::vector<std::string> avisos;  // the warnings of the check, in order
};

}  // namespace

class TesteFaces : public QObject, ProgramaDeTeste {
  Q_OBJECT

  fs::path pastaCli;

  // The window on a file port, Argox, with `pausa` ms after each row; the command line's folder
  // with its own copy of the database.
  fs::path Abrir(int pausa) {
    ProgramaDeTeste::Iniciar();
    const fs::path saida = ArgoxNumArquivo();
    janela->TabConfig->ePausa->setValue(pausa);
    pastaCli = pasta->caminho / "cli";
    fs::create_directories(pastaCli);
    fs::copy_file(ETQ_BANCO_DEMO, pastaCli / "MORVEK.FDB");
    Conexoes(pastaCli, pastaCli / "MORVEK.FDB");
    std::ofstream(pastaCli / "morvek-etiquetas.ini") << "[Configuracao]\nLimparMemoria=marcado\n";
    return saida;
  }

  QStringList Argumentos(const std::string& job, int pausa) const {
    QStringList a = QProcess::splitCommand(QString::fromStdString(job));
    a << "--pasta" << QString::fromStdString(pastaCli.string()) << "--avanco" << "600" << "--impressora" << "argox"
      << "--porta" << QString::fromStdString("FILE:" + (pastaCli / "cli.prn").string()) << "--pausa"
      << QString::number(pausa) << "--limite" << "0";
    a.prepend("imprimir");
    return a;
  }

  static SaidaCli Terminar(QProcess& p) {
    if (!p.waitForFinished(60000)) p.kill();
    SaidaCli s;
    s.out = p.readAllStandardOutput().toStdString();
    std::istringstream err(p.readAllStandardError().toStdString());
    for (std::string l; std::getline(err, l);)
      if (l.starts_with("aviso: ")) s.avisos.push_back(l.substr(7));
    return s;
  }

  SaidaCli Cli(const std::string& job) {
    QProcess p;
    p.start(ETQ_CLI, Argumentos(job, 0));
    return Terminar(p);
  }

  // The window's job with the choices made: what its check asked, and its line after.
  std::pair<std::vector<std::string>, std::string> Janela() {
    avisos->perguntas.clear();
    QTest::mouseClick(aba->Button1, Qt::LeftButton);
    [&] { QTRY_VERIFY_WITH_TIMEOUT(!janela->Ocupado(), 30000); }();
    return {avisos->perguntas, janela->Resumo()};
  }

  QTableView* Produtos() const { return aba->GridProdClientes->Visao(1); }
  void MarcarProduto(const QString& codigo) {
    QTableView* v = Produtos();
    for (int r = 0; r < v->model()->rowCount(); ++r)
      if (v->model()->index(r, 1).data().toString() == codigo) {
        v->scrollTo(v->model()->index(r, 0));
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(r, 0)).center());
        return;
      }
    QFAIL(qPrintable("no product " + codigo));
  }
  // Products, all of them, `codigos` ticked, in format `formato` (from 0) from its first label.
  void EscolherProdutos(const QStringList& codigos, int formato, const char* copias) {
    Escolher(aba->cbxTela, 0);
    Escolher(aba->cbxFiltro, 5);
    for (const auto& c : codigos) MarcarProduto(c);
    Escolher(aba->cbxEtq, formato);
    if (aba->cbxCampos->isEnabled()) Escolher(aba->cbxCampos, 0);
    if (aba->cbxIgnorar->isEnabled()) Escolher(aba->cbxIgnorar, 0);
    aba->eCopias->setText(copias);
  }

private slots:
  void init() { ProgramaDeTeste::Preparar(); }
  void cleanup() { Limpar(); }

  // Finished jobs: products with warnings of the data and of the printer, and free text whose
  // line leaves its label (warned by the full row, though one copy fills one column only).
  void mesmosAvisosEMesmoResumo_data() {
    QTest::addColumn<bool>("textoLivre");
    QTest::addColumn<QStringList>("codigos");
    QTest::addColumn<int>("formato");
    QTest::addColumn<QString>("copias");
    QTest::addColumn<QString>("linha");
    QTest::addColumn<QString>("cli");
    QTest::newRow("produtos") << false << QStringList{"1", "6", "7", "14"} << 0 << "2" << ""
                              << "--tela produtos --filtro todos --marcar 1,6,7,14 --formato 1 --campos 1 "
                                 "--inicio 1 --copias 2";
    QTest::newRow("texto livre") << true << QStringList{} << 3 << "1" << "WWWWWWWWWWWWWWWWWWWWWWWWWWWW"
                                 << "--tela texto --formato 4 --inicio 1 --copias 1 "
                                    "--linha WWWWWWWWWWWWWWWWWWWWWWWWWWWW";
  }
  void mesmosAvisosEMesmoResumo() {
    QFETCH(bool, textoLivre);
    QFETCH(QStringList, codigos);
    QFETCH(int, formato);
    QFETCH(QString, copias);
    QFETCH(QString, linha);
    QFETCH(QString, cli);
    Abrir(0);
    if (textoLivre) {
      Escolher(aba->cbxTela, 2);
      Escolher(aba->cbxEtq, formato);
      Escolher(aba->cbxIgnorar, 0);
      aba->eCopias->setText(copias);
      aba->edtCampo[0]->setText(linha);
    } else {
      EscolherProdutos(codigos, formato, copias.toUtf8().constData());
    }
    const auto [perguntas, resumo] = Janela();
    const SaidaCli s = Cli(cli.toStdString());

    QVERIFY2(s.avisos.size() >= 2, "the case must have warnings to compare");
    QCOMPARE(perguntas, std::vector<std::string>{labels::PerguntaDosAvisos(s.avisos)});
    QVERIFY2(resumo.starts_with("Impressão concluída: "), resumo.c_str());
    QCOMPARE(s.out, resumo + "\n");
  }

  // A job stopped in the pause after its first row: the same row named, the same record cut.
  void mesmoResumoDeUmTrabalhoCancelado() {
    Abrir(5000);
    EscolherProdutos({"1", "3"}, 2, "30");  // 3 columns: 10 rows per product
    avisos->perguntas.clear();
    QTest::mouseClick(aba->Button1, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(janela->PainelImpressao->pbCarreiras->value() >= 1, 30000);
    QTest::mouseClick(janela->PainelImpressao->btnCancelar, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!janela->Ocupado(), 30000);
    const std::string resumo = janela->Resumo();

    QProcess p;
    p.start(ETQ_CLI, Argumentos("--tela produtos --filtro todos --marcar 1,3 --formato 3 --campos 1 "
                                "--inicio 1 --copias 30",
                                5000));
    QVERIFY(p.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(Formularios(pastaCli / "cli.prn") >= 1, 30000);
    ::kill(static_cast<pid_t>(p.processId()), SIGINT);
    const SaidaCli s = Terminar(p);

    QVERIFY2(resumo.starts_with("Impressão cancelada na carreira 2 de 20: 1 carreira e 3 etiquetas impressas"),
             resumo.c_str());
    QCOMPARE(s.out, resumo + "\n");
  }
};

QTEST_MAIN(TesteFaces)
#include "faces-test.moc"
