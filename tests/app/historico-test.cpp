// The print history in the window over the demo database: labels printed, prices changed in the
// ERP, the list of shelf labels gone stale, and a job printed again from "Últimas impressões".
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <fstream>
#include <set>

#include "Janela.h"
#include "app/AbaImpressao.h"
#include "app/GradeRegistros.h"
#include "app/ModeloGrade.h"
#include "app/U_MorvekEtiquetas.h"
#include "app/UltimasImpressoes.h"
#include "labels/Formatos.h"

using namespace app;
using namespace teste;

class TesteHistorico : public QObject, ProgramaDeTeste {
  Q_OBJECT

  QTableView* Visao() const { return aba->GridProdClientes->Visao(1); }

  // The column of view 1 titled `titulo`, -1 when it is not shown.
  int Coluna(const QString& titulo) const {
    auto* m = Visao()->model();
    for (int c = 0; c < m->columnCount(); ++c)
      if (m->headerData(c, Qt::Horizontal).toString() == titulo && !Visao()->isColumnHidden(c)) return c;
    return -1;
  }

  QStringList Valores(const QString& titulo) const {
    QStringList r;
    const int c = Coluna(titulo);
    auto* m = Visao()->model();
    for (int l = 0; c >= 0 && l < m->rowCount(); ++l) r << m->index(l, c).data().toString();
    return r;
  }

  int Marcados() const {
    int n = 0;
    auto* m = Visao()->model();
    for (int l = 0; l < m->rowCount(); ++l) n += m->index(l, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked;
    return n;
  }

  void MarcarCodigos(const std::set<QString>& codigos) {
    auto* m = Visao()->model();
    const int c = Coluna(QString::fromUtf8("Código"));
    for (int l = 0; l < m->rowCount(); ++l)
      if (codigos.count(m->index(l, c).data().toString())) {
        Visao()->scrollTo(m->index(l, 0));
        QTest::mouseClick(Visao()->viewport(), Qt::LeftButton, {}, Visao()->visualRect(m->index(l, 0)).center());
      }
  }

  void Imprimir() {
    QTest::mouseClick(aba->Button1, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!programa->Janela().Ocupado(), 20000);
  }

  // The ERP changes its own tables (the program keeps the database open meanwhile).
  void MudarNoErp(const std::string& sql) {
    const fs::path script = pasta->caminho / "mudanca.sql";
    std::ofstream(script) << "SET NAMES UTF8;\nCONNECT '" << banco.string() << "' USER 'SYSDBA';\n"
                          << sql << "\nCOMMIT;\n";
    const std::string cmd = "isql-fb -q -b -i '" + script.string() + "' >/dev/null";
    QCOMPARE(std::system(cmd.c_str()), 0);
  }

private slots:
  void init() { Preparar(); }
  void cleanup() { Limpar(); }

  void precoAlteradoEImprimirDeNovo() {
    Iniciar();
    ArgoxNumArquivo();
    Escolher(aba->cbxTela, labels::telaProdutos);
    Escolher(aba->cbxFiltro, labels::kFiltroProdTodos);
    Escolher(aba->cbxEtq, 0);
    Escolher(aba->cbxCampos, 0);
    Escolher(aba->cbxIgnorar, 0);
    // The two columns belong to the changed-price list only.
    QCOMPARE(Coluna("Etiqueta impressa"), -1);
    MarcarCodigos({"1", "2", "3", "4", "5"});
    QCOMPARE(Marcados(), 6);
    Imprimir();
    QVERIFY2(avisos->erros.empty(), avisos->erros.empty() ? "" : avisos->erros[0].c_str());
    QVERIFY2(avisos->mensagens.empty(), avisos->mensagens.empty() ? "" : avisos->mensagens[0].c_str());

    MudarNoErp("UPDATE emp_produto SET prd_pcovenda_emb1 = 5.5 WHERE prd_id IN (2, 4);\n"
               "UPDATE emp_produto_fornecedor SET fpd_codbarra = '7891234567888' WHERE fpd_fkprd_id = 5;");
    Escolher(aba->cbxFiltro, labels::kFiltroProdAlterados);
    QVERIFY(aba->ckNuncaImpressos->isVisible());
    QVERIFY(!aba->ckQualquerParte->isVisible());
    QCOMPARE(Valores(QString::fromUtf8("Código")), QStringList({"2", "2", "4", "5"}));
    QCOMPARE(Marcados(), 4);
    QVERIFY(Coluna("Impressa em") >= 0);
    QCOMPARE(Valores("Etiqueta impressa").at(2), QString::fromUtf8("R$ 2,99 · ÁGUA MINERAL SEM GÁS 1,5L"));
    // The never printed join when asked.
    aba->ckNuncaImpressos->setChecked(true);
    QCOMPARE(Valores(QString::fromUtf8("Código")).size(), 4 + 12);  // 18 rows, 6 printed
    aba->ckNuncaImpressos->setChecked(false);
    QCOMPARE(Valores(QString::fromUtf8("Código")).size(), 4);

    // Printed, they leave the list.
    QCOMPARE(aba->cbxEtq->currentIndex(), 0);
    Escolher(aba->cbxIgnorar, 0);
    Imprimir();
    QVERIFY2(avisos->mensagens.empty(), avisos->mensagens.empty() ? "" : avisos->mensagens[0].c_str());
    QVERIFY2(avisos->erros.empty(), avisos->erros.empty() ? "" : avisos->erros[0].c_str());
    QCOMPARE(Valores(QString::fromUtf8("Código")), QStringList());

    // The first job again, from the list of the last ones: its products ticked on " Todos".
    bool visto = false;
    QTimer::singleShot(200, [&] {
      auto* d = qobject_cast<UltimasImpressoes*>(QApplication::activeModalWidget());
      if (d == nullptr) return;
      visto = d->Tabela()->rowCount() == 2 &&
              d->Tabela()->item(0, 4)->text() == QString::fromUtf8("Preço alterado") &&
              d->Tabela()->item(1, 7)->text() == "6";
      d->Tabela()->selectRow(1);
      QTest::mouseClick(d->BotaoImprimir(), Qt::LeftButton);
    });
    QTest::mouseClick(aba->btnUltimas, Qt::LeftButton);
    QVERIFY(visto);
    QCOMPARE(aba->cbxFiltro->currentIndex(), labels::kFiltroProdTodos);
    QCOMPARE(aba->cbxEtq->currentIndex(), 0);
    QCOMPARE(Marcados(), 6);
    QTRY_COMPARE(janela->focusWidget(), aba->Button1);  // ready for Ctrl+P
  }

  // A history that cannot be reached: the job prints, the clerk is told once.
  void historicoForaDoAr() {
    extrasConexao = "";
    Iniciar();
    // A server that refuses at once, in the connection file the history reads.
    std::ofstream(pasta->caminho / "dbxconnections.ini", std::ios::app | std::ios::binary)
        << "[HISTORICO]\r\nDatabase=127.0.0.1/1:/var/lib/etiquetas/HISTORICO.FDB\r\nUser_Name=SYSDBA\r\n";
    const fs::path saida = ArgoxNumArquivo();
    Escolher(aba->cbxTela, labels::telaProdutos);
    Escolher(aba->cbxFiltro, labels::kFiltroProdTodos);
    Escolher(aba->cbxEtq, 0);
    Escolher(aba->cbxCampos, 0);
    Escolher(aba->cbxIgnorar, 0);
    MarcarCodigos({"3"});
    Imprimir();
    QVERIFY(fs::file_size(saida) > 0);
    QCOMPARE(avisos->mensagens.size(), std::size_t{1});
    QVERIFY(avisos->mensagens[0].rfind("Esta impressão não foi registrada no histórico", 0) == 0);
  }
};

QTEST_MAIN(TesteHistorico)
#include "historico-test.moc"
