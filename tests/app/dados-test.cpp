// The whole program over the demo database: start-up with and without the database, the grid
// over the record sources, in-memory editing, errors of the apply action, and a print job into
// a file port compared with the stream worked out from the layout tables.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QAbstractScrollArea>
#include <QTableView>
#include <QTest>
#include <QWheelEvent>

#include <clocale>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include "Janela.h"
#include "app/AbaConfiguracao.h"
#include "app/AbaImpressao.h"
#include "app/Aplicacao.h"
#include "app/GradeRegistros.h"
#include "app/UltimoTrabalho.h"
#include "app/ModeloGrade.h"
#include "app/PreVisualizacaoImpressao.h"
#include "app/U_MorvekEtiquetas.h"
#include "settings/Configuracao.h"

using namespace app;
using namespace teste;

namespace {

// Every key the connection file may hold, the password and role included.
const std::string kExtras = "Password=plumfrost\r\nRole=RoleName\r\nIsolationLevel=ReadCommitted\r\nWaitOnLocks=True\r\n";

}  // namespace

class TesteDados : public QObject, ProgramaDeTeste {
  Q_OBJECT

  // "Imprimir", and the wait for the job's thread to finish.
  void Imprimir() {
    QTest::mouseClick(aba->Button1, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!programa->Janela().Ocupado(), 20000);
  }

  QTableView* Visao(int n) const { return aba->GridProdClientes->Visao(n); }

  // The row of the shown view whose column `coluna` reads `texto`, or -1.
  int Linha(int vista, int coluna, const QString& texto) const {
    auto* m = Visao(vista)->model();
    for (int r = 0; r < m->rowCount(); ++r)
      if (m->index(r, coluna).data().toString() == texto) return r;
    return -1;
  }

  void Marcar(int vista, int linha) {
    QTableView* v = Visao(vista);
    v->scrollTo(v->model()->index(linha, 0));
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(linha, 0)).center());
  }

  bool Marcado(int vista, int linha) const {
    return Visao(vista)->model()->index(linha, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked;
  }

private slots:
  void init() {
    Preparar();
    extrasConexao = kExtras;
  }
  void cleanup() { Limpar(); }

  void bancoForaDoArNaPartida() {
    // The last job read every product: the start tries the database once all the same.
    app::UltimoTrabalho ultimo;
    ultimo.tela = 0;
    ultimo.filtro = 5;
    ultimo.formato = 1;
    app::GravarUltimoTrabalho(ArquivoConfiguracao(), ultimo);
    Iniciar(false);
    QCOMPARE(avisos->erros.size(), std::size_t(1));
    // One line in Portuguese says what to do; the client's own words follow it for "Detalhes".
    const std::string erro = avisos->erros[0];
    const std::string primeira = erro.substr(0, erro.find('\n'));
    QCOMPARE(primeira, "O banco de dados '" + banco.string() + "' não existe: confira o caminho na linha Database de " +
                           (pasta->caminho / "dbxconnections.ini").string() + ".");
    QVERIFY(erro.size() > primeira.size());
    QVERIFY(programa->Janela().isVisible());
    QCOMPARE(aba->cbxTela->currentIndex(), 0);
    QCOMPARE(aba->cbxEtq->currentIndex(), 1);
    QCOMPARE(aba->cbxFiltro->currentIndex(), -1);  // left for the clerk: choosing it reads again
    QCOMPARE(Visao(1)->model()->rowCount(), 0);
    // The product view's titles (the last two shown in "Preço alterado" only).
    QCOMPARE(Visao(1)->model()->columnCount(), 9);
    // Under the empty grid, why it is empty.
    QCOMPARE(programa->Janela().Resumo(), "Nenhum registro lido: " + primeira);

    // The database is back: the next filter connects, and the line goes.
    fs::copy_file(ETQ_BANCO_DEMO, banco);
    Escolher(aba->cbxFiltro, 5);
    QCOMPARE(avisos->erros.size(), std::size_t(1));
    QCOMPARE(programa->Janela().Resumo(), std::string());
    QVERIFY(Visao(1)->model()->rowCount() > 0);
    QCOMPARE(aba->eCopias->text(), QString("1"));
  }

  void todosMostraTudoSemAplicar() {
    Iniciar();
    Escolher(aba->cbxTela, 1);
    Escolher(aba->cbxFiltro, 4);
    QCOMPARE(aba->GridProdClientes->VisaoMostrada(), 2);
    QVERIFY(Linha(2, 2, "MARIA APARECIDA DA SILVA") >= 0);
    QCOMPARE(Linha(2, 2, "CLÍNICA VETERINÁRIA SÃO FRANCISCO"), -1);  // not a customer
    QVERIFY(avisos->erros.empty());

    Escolher(aba->cbxTela, 0);
    QCOMPARE(aba->GridProdClientes->VisaoMostrada(), 0);
    Escolher(aba->cbxFiltro, 5);
    QVERIFY(Linha(1, 3, "ARROZ TIPO 1 CAMIL 5KG") >= 0);
  }

  // Product 3 costs 12.3450: the grid writes it as its label does, whichever filter loaded it.
  void precoComoNaEtiqueta() {
    Iniciar();
    Escolher(aba->cbxTela, 0);
    Escolher(aba->cbxFiltro, 5);
    const int cafe = Linha(1, 1, "3");
    QVERIFY(cafe >= 0);
    QCOMPARE(Visao(1)->model()->index(cafe, 4).data().toString(), QString("12,35"));
    QCOMPARE(Visao(1)->model()->index(Linha(1, 1, "7"), 4).data().toString(), QString("1.234,50"));
    Escolher(aba->cbxFiltro, 0);
    QTest::keyClicks(aba->edtfiltro, "3");
    QTest::keyClick(aba->edtfiltro, Qt::Key_Return);
    QCOMPARE(Visao(1)->model()->rowCount(), 1);
    QCOMPARE(Visao(1)->model()->index(0, 4).data().toString(), QString("12,35"));
    // Edited as typed, read back with either decimal mark or the thousands dots of a label.
    QCOMPARE(Visao(1)->model()->index(0, 4).data(Qt::EditRole).toString(), QString("12,345"));
    for (const char* digitado : {"1.234,5", "1234.5", "1234,50"}) {
      QVERIFY(Visao(1)->model()->setData(Visao(1)->model()->index(0, 4), digitado, Qt::EditRole));
      QCOMPARE(Visao(1)->model()->index(0, 4).data().toString(), QString("1.234,50"));
    }
  }

  void marcaEEdicaoSoNaMemoria() {
    Iniciar();
    Escolher(aba->cbxTela, 0);
    Escolher(aba->cbxFiltro, 5);
    auto* m = Visao(1)->model();
    const int n = m->rowCount();
    Marcar(1, 0);
    QVERIFY(Marcado(1, 0));
    Marcar(1, 0);
    QVERIFY(!Marcado(1, 0));

    // A code that is no number is refused with the usual message; the cell keeps its value.
    const QString antes = m->index(0, 1).data().toString();
    QVERIFY(!m->setData(m->index(0, 1), "1x", Qt::EditRole));
    QCOMPARE(avisos->erros, std::vector<std::string>{"Código: '1x' não é um número inteiro\n"
                                                     "'1x' is not a valid integer value"});
    // A price says how to write one, in the column's name.
    QVERIFY(!m->setData(m->index(0, 4), "abc", Qt::EditRole));
    QCOMPARE(avisos->erros.back(), std::string("Preço: 'abc' não é um preço; digite-o como 1.234,50 ou 12,90\n"
                                               "'abc' is not a valid floating point value"));
    QVERIFY(m->setData(m->index(0, 4), "1.234,5", Qt::EditRole));
    QCOMPARE(m->index(0, 4).data().toString(), QString("1.234,50"));
    avisos->erros.clear();
    QCOMPARE(m->index(0, 1).data().toString(), antes);
    QVERIFY(m->setData(m->index(0, 3), "NOME NOVO", Qt::EditRole));
    QCOMPARE(m->index(0, 3).data().toString(), QString("NOME NOVO"));

    // Insert adds a row; deleting asks first.
    Visao(1)->setFocus();
    Visao(1)->setCurrentIndex(m->index(1, 1));
    QTest::keyClick(Visao(1), Qt::Key_Insert);
    QCOMPARE(m->rowCount(), n + 1);
    avisos->resposta = false;
    QTest::keyClick(Visao(1), Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(avisos->perguntas, std::vector<std::string>{"Excluir registro?"});
    QCOMPARE(m->rowCount(), n + 1);
    avisos->resposta = true;
    QTest::keyClick(Visao(1), Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(m->rowCount(), n);

    // Reading the source again forgets every change.
    Escolher(aba->cbxFiltro, 5);
    QCOMPARE(m->index(0, 3).data().toString(), QString("ARROZ TIPO 1 CAMIL 5KG"));
  }

  void codigoQueNaoENumero() {
    Iniciar();
    Escolher(aba->cbxTela, 1);
    Escolher(aba->cbxFiltro, 0);
    QTest::keyClicks(aba->edtfiltro, "abc");
    QTest::mouseClick(aba->btnAplicarFiltro, Qt::LeftButton);
    QCOMPARE(avisos->erros, std::vector<std::string>{"Código: 'abc' não é um número inteiro\n"
                                                     "'abc' is not a valid integer value"});
    // The selector part had run: copies and format are on, the grid shows nothing.
    QCOMPARE(aba->eCopias->text(), QString("1"));
    QVERIFY(aba->cbxEtq->isEnabled());
    QCOMPARE(Visao(2)->model()->rowCount(), 0);
    // Fixed, it works.
    aba->edtfiltro->clear();
    QTest::keyClicks(aba->edtfiltro, "101");
    QTest::keyClick(aba->edtfiltro, Qt::Key_Return);
    QCOMPARE(Visao(2)->model()->rowCount(), 1);
  }

  void imprimirSemTelaNaoImprimeNada() {
    Iniciar();
    const auto saida = pasta->caminho / "saida.prn";
    programa->Janela().TabConfig->cbPorta->setEditText(QString::fromStdString(saida.string()));
    Imprimir();
    QVERIFY(avisos->erros.empty());
    QCOMPARE(avisos->mensagens,
             std::vector<std::string>{"Nada a imprimir: escolha o modelo da impressora na aba Configurações."});
    QCOMPARE(Ler(saida), std::string());
    QVERIFY(!programa->Janela().MvkETQ.Ativo());
  }

  // Products, all of them; two ticked; 2 columns 52 x 25, "Código | Preço | Produto | Cód.
  // Barras", first label, one copy, Argox: two rows, each with its one label in column 1.
  void imprimirDoisProdutosNumArquivo() {
    Iniciar();
    auto& janela = programa->Janela();
    const auto saida = ArgoxNumArquivo();

    Escolher(aba->cbxTela, 0);
    Escolher(aba->cbxFiltro, 5);
    const int arroz = Linha(1, 1, "1"), cafe = Linha(1, 1, "3");
    QVERIFY(arroz >= 0 && cafe >= 0);
    Marcar(1, arroz);
    Marcar(1, cafe);
    Escolher(aba->cbxEtq, 0);
    Escolher(aba->cbxCampos, 0);
    Escolher(aba->cbxIgnorar, 0);
    QCOMPARE(aba->eCopias->text(), QString("1"));

    Imprimir();
    QVERIFY2(avisos->erros.empty(), avisos->erros.empty() ? "" : avisos->erros[0].c_str());
    QCOMPARE(janela.Resumo(), std::string("Impressão concluída: 2 carreiras e 2 etiquetas impressas de 2 "
                                          "registros marcados."));

    // From the layout: Cod.+COD font 2 at 180/50, "R$ "+PRECO font 2 at 180/250, the name
    // without accents font 1 at 130/50, the bar code F 3 3 height 70 at 20/70 (G for an EAN-8
    // code, as product 3 has); the PPLA driver feeds 220 more than the advance of 600, and the
    // memory is cleared after each row.
    const std::string stx = "\x02";
    const auto linha = [&](const std::string& cod, const std::string& preco, const std::string& nome,
                           const std::string& tipo, const std::string& barras) {
      return stx + "L\r" + stx + "V0\r" + stx + "m\r" + stx + "Q\rH10\rD11\r" +
             "121200001800050Cod." + cod + "\r" +
             "121200001800250R$ " + preco + "\r" +
             "111200001300050" + nome + "\r" +
             "1" + tipo + "3307000200070" + barras + "\r" +
             "Q0001\rE\r" + stx + "f820\r" + stx + "Q\r";
    };
    const std::string esperado =
        linha("1", "27,90", "ARROZ TIPO 1 CAMIL 5KG", "F", "7896006716112") +
        linha("3", "12,35", "CAFE TORRADO E MOIDO CONCEICAO 500G", "G", "78912342");
    QCOMPARE(QString::fromLatin1(Ler(saida)).replace('\r', "\\r\n"),
             QString::fromLatin1(esperado).replace('\r', "\\r\n"));

    // Afterwards: the source was read again (ticks back to "F"), the component is off and the
    // window takes input again.
    QVERIFY(!Marcado(1, Linha(1, 1, "1")));
    QVERIFY(!janela.MvkETQ.Ativo());
    QVERIFY(janela.PageControl1->isEnabled());
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(fs::exists(pasta->caminho / "etq.txt"));

    // The command line, given the same choices, sends the same bytes. It reads its own copy of
    // the database: the embedded engine lets one process have a file at a time.
    const fs::path outra = pasta->caminho / "cli";
    fs::create_directories(outra);
    fs::copy_file(ETQ_BANCO_DEMO, outra / "MORVEK.FDB");
    Conexoes(outra, outra / "MORVEK.FDB", kExtras);
    std::ofstream(outra / "morvek-etiquetas.ini") << "[Configuracao]\nLimparMemoria=marcado\n";
    const std::string comando = std::string("'") + ETQ_CLI + "' imprimir --pasta '" + outra.string() +
                                "' --tela produtos --filtro todos --marcar 1,3 --formato 1 "
                                "--campos 1 --inicio 1 --copias 1 --avanco 600 --impressora argox "
                                "--porta 'FILE:" + (outra / "cli.prn").string() + "' --pausa 0 >/dev/null";
    QCOMPARE(std::system(comando.c_str()), 0);
    QCOMPARE(Ler(outra / "cli.prn"), Ler(saida));
  }

  // The same choices as a real print, run dry: one picture per row, nothing at the port, the
  // ticks and the window's component as they were, and "Imprimir" afterwards still prints.
  void previaDaImpressaoNaoImprime() {
    Iniciar();
    auto& janela = programa->Janela();
    const auto saida = ArgoxNumArquivo();
    Escolher(aba->cbxTela, 0);
    Escolher(aba->cbxFiltro, 5);
    Marcar(1, Linha(1, 1, "1"));
    Marcar(1, Linha(1, 1, "3"));
    Escolher(aba->cbxEtq, 2);
    Escolher(aba->cbxCampos, 0);
    Escolher(aba->cbxIgnorar, 1);
    aba->eCopias->setText("4");  // per record: a row of 2 from the 2nd column, then a row of 2

    QTest::mouseClick(aba->btnPreVisualizar, Qt::LeftButton);
    QVERIFY2(avisos->erros.empty(), avisos->erros.empty() ? "" : avisos->erros[0].c_str());
    auto previas = janela.findChildren<TF_PreVisualizacaoImpressao*>();
    QCOMPARE(previas.size(), qsizetype(1));
    auto* previa = previas[0];
    QVERIFY(previa->isVisible());
    QCOMPARE(previa->Linhas().size(), std::size_t(4));
    // A row of three 33 x 22 labels at 203 dpi: 103 mm by 22 mm.
    QCOMPARE(previa->Imagem(0).width(), 823);
    QCOMPARE(previa->Imagem(0).height(), 176);
    QCOMPARE(previa->Linhas()[0].registros, (std::vector<std::string>{"", "Produto 1", "Produto 1"}));
    QVERIFY(previa->Linhas()[0].fluxo.find("Cod.1\r") != std::string::npos);
    QVERIFY(!fs::exists(saida));
    QVERIFY(Marcado(1, Linha(1, 1, "1")) && Marcado(1, Linha(1, 1, "3")));
    QVERIFY(!janela.MvkETQ.Ativo());
    QCOMPARE(janela.MvkETQ.ListaCmd().Count(), 0);
    QVERIFY(!fs::exists(pasta->caminho / "etq.txt"));

    // Zoom scales the shown picture, not the rows.
    const int largura = previa->TamanhoFigura().width();
    previa->DefinirZoom(200);
    QCOMPARE(previa->TamanhoFigura().width(), largura * 2);
    // Ctrl+wheel over the rows zooms instead of scrolling.
    QWidget* vista = previa->Rolagem->viewport();
    QWheelEvent roda(QPointF(10, 10), vista->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, 120),
                     Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(vista, &roda);
    QCOMPARE(previa->Zoom(), 225);

    // Printing for real gives the rows the preview showed.
    Imprimir();
    QVERIFY(avisos->erros.empty());
    std::string previstos;
    for (const auto& l : previa->Linhas()) previstos += l.fluxo;
    QCOMPARE(Ler(saida), previstos);
  }

  // A long job's preview holds the streams and draws only what is on screen: paging through
  // keeps a handful of pictures, and a refused bar code is outlined and listed at the top.
  void previaGrandeDesenhaSoOQueSeVe() {
    Iniciar();
    auto& janela = programa->Janela();
    ArgoxNumArquivo();
    Escolher(aba->cbxTela, 2);
    Escolher(aba->cbxEtq, 3);  // 3 columns 33 x 22
    Escolher(aba->cbxIgnorar, 0);
    QTest::keyClicks(aba->edtCampo[0], "OFERTA");
    aba->eCopias->setText("3000");
    QTest::mouseClick(aba->btnPreVisualizar, Qt::LeftButton);
    QVERIFY(avisos->erros.empty());
    auto* previa = janela.findChildren<TF_PreVisualizacaoImpressao*>().at(0);
    QCOMPARE(previa->Linhas().size(), std::size_t(1000));
    QVERIFY(QTest::qWaitForWindowExposed(previa));
    auto* barra = previa->Rolagem->verticalScrollBar();
    std::size_t guardadas = 0;
    for (int v : {0, barra->maximum() / 3, barra->maximum() / 2, barra->maximum()}) {
      barra->setValue(v);
      previa->Rolagem->viewport()->grab();
      guardadas = std::max(guardadas, previa->FigurasGuardadas());
    }
    QVERIFY(guardadas > 0);
    QVERIFY2(guardadas < 20, std::to_string(guardadas).c_str());
    QVERIFY(QTest::qWaitFor([previa] { return previa->AvisosProntos(); }, 10000));
    QVERIFY(previa->Avisos().empty());
    previa->close();

    // Product 14 has no bar code on a layout that prints one: listed by record and outlined in
    // orange.
    Escolher(aba->cbxTela, 0);
    Escolher(aba->cbxFiltro, 5);
    Escolher(aba->cbxEtq, 0);
    Escolher(aba->cbxCampos, 0);
    Escolher(aba->cbxIgnorar, 0);
    aba->eCopias->setText("1");
    Marcar(1, Linha(1, 1, "14"));
    QTest::mouseClick(aba->btnPreVisualizar, Qt::LeftButton);
    QVERIFY(avisos->erros.empty());
    auto previas = janela.findChildren<TF_PreVisualizacaoImpressao*>();
    previa = previas.last();
    QCOMPARE(previa->Linhas().size(), std::size_t(1));
    QVERIFY(QTest::qWaitFor([previa] { return previa->AvisosProntos(); }, 10000));
    QCOMPARE(previa->Avisos(), std::vector<std::string>{
        "Produto 14: sem código de barras (EAN-13 precisa de 12 ou 13 dígitos)"});
    QVERIFY(previa->lblAvisos->text().contains("Produto 14"));
    const QImage img = previa->Imagem(0);
    int laranja = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) {
        const QRgb p = img.pixel(x, y);
        if (qRed(p) > 200 && qGreen(p) > 90 && qGreen(p) < 150 && qBlue(p) < 40) ++laranja;
      }
    QVERIFY2(laranja > 100, std::to_string(laranja).c_str());
  }

  // Before anything is sent, the job is checked: a bar code the printer refuses and a name
  // running into the next label are listed by record, and "Imprimir assim mesmo?" decides.
  void avisosAntesDeImprimir() {
    Iniciar();
    const auto saida = ArgoxNumArquivo();
    Escolher(aba->cbxTela, 0);
    Escolher(aba->cbxFiltro, 5);
    Escolher(aba->cbxEtq, 0);  // 2 columns 52 x 25
    Escolher(aba->cbxIgnorar, 0);
    aba->eCopias->setText("1");
    struct Caso {
      const char* produto;
      int campos;
      const char* aviso;  // "" for no question
      bool resposta;
    };
    const Caso casos[] = {
        {"1", 0, "", true},
        {"3", 0, "", true},  // an EAN-8 code goes out as EAN-8: nothing to ask
        {"14", 0, "Produto 14: sem código de barras (EAN-13 precisa de 12 ou 13 dígitos)\n", false},
        {"6", 1, "Produto 6: texto \"ACHOCOLATADO EM PO NESCAU 2.0 LATA 400 G\" invade a etiqueta vizinha", false},
        {"6", 1, "Produto 6: texto \"ACHOCOLATADO EM PO NESCAU 2.0 LATA 400 G\" invade a etiqueta vizinha", true},
    };
    for (const auto& c : casos) {
      const QByteArray nome = QByteArray("produto ") + c.produto;
      avisos->perguntas.clear();
      avisos->resposta = c.resposta;
      fs::remove(saida);
      Escolher(aba->cbxCampos, c.campos);
      Marcar(1, Linha(1, 1, c.produto));
      QTest::mouseClick(aba->Button1, Qt::LeftButton);
      QTRY_VERIFY_WITH_TIMEOUT(!programa->Janela().Ocupado(), 20000);
      QVERIFY2(avisos->erros.empty(), nome.constData());
      if (*c.aviso == '\0') {
        QVERIFY2(avisos->perguntas.empty(), nome.constData());
      } else {
        QCOMPARE(avisos->perguntas.size(), std::size_t(1));
        const std::string& pergunta = avisos->perguntas[0];
        QVERIFY2(pergunta.find(c.aviso) != std::string::npos, pergunta.c_str());
        QVERIFY2(pergunta.ends_with("Imprimir assim mesmo?"), pergunta.c_str());
      }
      // "No" sends nothing and keeps the tick for another try; otherwise the job ran.
      QCOMPARE(fs::exists(saida) && !Ler(saida).empty(), c.resposta);
      QCOMPARE(Marcado(1, Linha(1, 1, c.produto)), !c.resposta);
      if (Marcado(1, Linha(1, 1, c.produto))) Marcar(1, Linha(1, 1, c.produto));
    }
  }

  void erroDoTrabalhoNaoPrendeAJanela() {
    Iniciar();
    auto& janela = programa->Janela();
    janela.TabConfig->cbPorta->setEditText(QString::fromStdString("FILE:" + (pasta->caminho / "s.prn").string()));
    Escolher(janela.TabConfig->cbxImpressora, 0);
    janela.TabConfig->eAvanco->clear();  // no advance: the first print stops the job
    Escolher(aba->cbxTela, 2);
    Escolher(aba->cbxEtq, 0);
    QTest::keyClicks(aba->edtCampo[0], "OFERTA");
    Imprimir();
    QCOMPARE(avisos->erros, std::vector<std::string>{"Avanço: o campo está vazio; digite um número "
                                                     "inteiro\n'' is not a valid integer value"});
    QCOMPARE(janela.Resumo(), std::string("Nada impresso: Avanço: o campo está vazio; digite um número inteiro."));
    QVERIFY(janela.PageControl1->isEnabled());
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(aba->edtCampo[0]->text(), QString("OFERTA"));
  }
};

int main(int argc, char** argv) {
  // A fresh Debian has no Brazilian locale: prices are written the shop's way all the same.
  setenv("LC_ALL", "C.UTF-8", 1);
  QApplication aplicacao(argc, argv);
  TesteDados t;
  return QTest::qExec(&t, argc, argv);
}
#include "dados-test.moc"
