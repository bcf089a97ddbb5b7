// The settings tab over its file, and the preview window: which picture each format shows, the
// windows it opens, and its errors.
#include <QApplication>
#include <QSpinBox>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QStandardItemModel>
#include <QTest>

#include <sys/stat.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "Janela.h"
#include "app/AbaConfiguracao.h"
#include "app/AbaImpressao.h"
#include "app/U_EtqVisualizacao.h"
#include "app/U_MorvekEtiquetas.h"
#include "etq/MvkDevice.h"
#include "platform/PortasDoComputador.h"
#include "settings/Configuracao.h"

using namespace app;
using namespace teste;

Q_DECLARE_METATYPE(app::Resposta)

class TesteConfiguracaoPrevia : public QObject {
  Q_OBJECT

  std::unique_ptr<Pasta> pasta;
  std::unique_ptr<AvisosGravados> avisos;
  std::unique_ptr<TF_MorvekEtiquetas> janela;
  fs::path ini;

  void Abrir(const fs::path& arquivo = {}) {
    janela = std::make_unique<TF_MorvekEtiquetas>(*avisos, nullptr,
                                                  Ambiente{pasta->caminho, arquivo.empty() ? ini : arquivo});
    janela->FormCreate();
    janela->show();
    QVERIFY(QTest::qWaitForWindowExposed(janela.get()));
  }

  std::vector<TF_EtqVisualizacao*> PreviasVisiveis() const {
    std::vector<TF_EtqVisualizacao*> v;
    for (auto* w : janela->findChildren<TF_EtqVisualizacao*>())
      if (w->isVisible()) v.push_back(w);
    return v;
  }

  void Escolher(QComboBox* c, int i) { teste::Escolher(c, i); }
  void Visualizar() { QTest::mouseClick(janela->TabImpressao->btnVisualizar, Qt::LeftButton); }

private slots:
  void init() {
    pasta = std::make_unique<Pasta>(QTest::currentTestFunction());
    avisos = std::make_unique<AvisosGravados>();
    ini = settings::CaminhoConfiguracao(pasta->caminho / "morvek-etiquetas");
  }
  void cleanup() {
    janela.reset();
    avisos.reset();
    pasta.reset();
  }

  // ---- settings ----

  // A first start: the printer profile's defaults filled in; the port and the model are the
  // clerk's to choose.
  void semArquivo() {
    Abrir();
    auto* c = janela->TabConfig;
    QCOMPARE(c->cbPorta->currentText(), QString());
    QCOMPARE(c->eTemperatura->text(), QString("10"));
    QCOMPARE(c->cbxImpressora->currentIndex(), -1);
    QCOMPARE(c->cbDPI->currentText(), QString("203 dpi"));  // kept as "dpi203" in the file
    QCOMPARE(c->eAvanco->text(), QString("600"));
    QVERIFY(c->ckMemoria->isChecked());
    QCOMPARE(c->ePausa->value(), 1000);
    QVERIFY(avisos->erros.empty());
  }

  void arquivoNaTela() {
    std::ofstream(ini) << "[configuracao]\nPORTA=RAW:etq-teste\nTemperatura=12\nModelo=Elgin L42\n"
                          "Dpi=dpi300\nAvanco=590\nLimparMemoria=marcado\n";
    Abrir();
    auto* c = janela->TabConfig;
    QCOMPARE(c->cbPorta->currentText(), QString("RAW:etq-teste"));
    QCOMPARE(c->eTemperatura->text(), QString("12"));
    QCOMPARE(c->cbxImpressora->currentText(), QString("Elgin L42"));
    QCOMPARE(c->cbDPI->currentIndex(), 1);
    QCOMPARE(c->eAvanco->text(), QString("590"));
    QVERIFY(c->ckMemoria->isChecked());
  }

  // Saving refuses, naming the field, what would make every print fail; nothing is written.
  void salvarRecusaOQueImpedeImprimir_data() {
    QTest::addColumn<QString>("porta");
    QTest::addColumn<int>("modelo");
    QTest::addColumn<QString>("avanco");
    QTest::addColumn<QString>("campo");
    QTest::newRow("porta vazia") << "" << 0 << "600" << "Porta";
    QTest::newRow("porta em branco") << "   " << 0 << "600" << "Porta";
    QTest::newRow("convite como porta") << "Digite a porta" << 0 << "600" << "Porta";
    QTest::newRow("sem modelo") << "COM1" << -1 << "600" << "Modelo da impressora";
    QTest::newRow("sem avanço") << "COM1" << 1 << "" << "campo Avanço precisa";
    QTest::newRow("avanço grande") << "COM1" << 1 << "780" << "campo Avanço precisa";
    QTest::newRow("avanço muito grande") << "COM1" << 1 << "99999999999" << "campo Avanço precisa";
  }
  void salvarRecusaOQueImpedeImprimir() {
    QFETCH(QString, porta);
    QFETCH(int, modelo);
    QFETCH(QString, avanco);
    QFETCH(QString, campo);
    Abrir();
    auto* c = janela->TabConfig;
    c->cbPorta->setEditText(porta);
    c->cbxImpressora->setCurrentIndex(modelo);
    c->eAvanco->setText(avanco);
    QTest::mouseClick(c->btnSalvarConfig, Qt::LeftButton);
    QCOMPARE(avisos->erros.size(), std::size_t(1));
    QVERIFY2(QString::fromStdString(avisos->erros[0]).contains(campo), avisos->erros[0].c_str());
    QVERIFY(avisos->mensagens.empty());
    QVERIFY(!fs::exists(ini));
    // The fields stay as typed, to be put right.
    QCOMPARE(c->cbPorta->currentText(), porta);
  }

  void salvarSemTemperatura() {
    // The temperature is only kept: a blank one prints as well as any.
    Abrir();
    auto* c = janela->TabConfig;
    janela->PageControl1->setCurrentWidget(c);
    c->cbPorta->setFocus();
    QTest::keyClicks(c->cbPorta->lineEdit(), "/tmp/etq.prn");
    Escolher(c->cbxImpressora, 1);
    QTest::mouseClick(c->btnSalvarConfig, Qt::LeftButton);
    QCOMPARE(avisos->mensagens, std::vector<std::string>{"Configurações Salvas!"});
    QVERIFY(avisos->erros.empty());
    QCOMPARE(Ler(ini), std::string("[Configuracao]\nPorta=/tmp/etq.prn\nTemperatura=10\nModelo=Elgin L42\nDpi=dpi203\n"
                                   "Avanco=600\nNomeImagem=\nLimparMemoria=marcado\nPausa=1000\nLimiteConfirmacao=500\n"
                                   "ContinuarCarreira=\n"));
    QVERIFY(c->ckMemoria->isChecked());
  }

  // A settings file planted as a link to a private file of the clerk's: "Salvar configurações"
  // replaces the link with a private file of the tab's settings, and copies nothing of the other.
  void salvarSobreUmLinkPlantado() {
    const fs::path segredo = pasta->caminho / "id_ed25519";
    std::ofstream(segredo) << "-----BEGIN OPENSSH PRIVATE KEY-----\nb3BlbnNzaC1rZXktdjE=\n";
    fs::permissions(segredo, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace);
    fs::create_symlink(segredo, ini);
    Abrir();
    auto* c = janela->TabConfig;
    c->cbPorta->setEditText("COM1");
    Escolher(c->cbxImpressora, 1);
    QTest::mouseClick(c->btnSalvarConfig, Qt::LeftButton);
    QCOMPARE(avisos->mensagens, std::vector<std::string>{"Configurações Salvas!"});
    QVERIFY(avisos->erros.empty());
    QVERIFY(fs::is_regular_file(fs::symlink_status(ini)));
    const std::string salvo = Ler(ini);
    QVERIFY2(salvo.rfind("[Configuracao]\nPorta=COM1\n", 0) == 0, salvo.c_str());
    QVERIFY2(salvo.find("PRIVATE") == std::string::npos && salvo.find("b3Bl") == std::string::npos, salvo.c_str());
    QCOMPARE(fs::status(ini).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    QCOMPARE(Ler(segredo), std::string("-----BEGIN OPENSSH PRIVATE KEY-----\nb3BlbnNzaC1rZXktdjE=\n"));
  }

  // "Digite a porta" empties the field for the name to be typed.
  void digiteAPortaEsvaziaOCampo() {
    Abrir();
    auto* c = janela->TabConfig;
    janela->PageControl1->setCurrentWidget(c);
    c->cbPorta->setEditText("LPT1");
    c->cbPorta->showPopup();
    QAbstractItemView* lista = c->cbPorta->view();
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {},
                      lista->visualRect(lista->model()->index(c->cbPorta->findText("Digite a porta"), 0)).center());
    QCOMPARE(c->cbPorta->currentText(), QString());
    QVERIFY(c->cbPorta->hasFocus());
    QTest::keyClicks(c->cbPorta->lineEdit(), "TCP:10.0.0.5");
    QCOMPARE(c->cbPorta->currentText(), QString("TCP:10.0.0.5"));
  }

  // The USB printers present, by their device files in the folder: lp0 is USB1.
  void portasUsb() {
    const fs::path dev = pasta->caminho / "usb";
    fs::create_directories(dev);
    for (const char* n : {"lp3", "lp0", "lp12", "lpx", "lp", "hiddev0"})
      QCOMPARE(::mkfifo((dev / n).c_str(), 0600), 0);
    QCOMPARE(PortasUsb(dev), (std::vector<std::string>{"USB1", "USB4", "USB13"}));
    QVERIFY(PortasUsb(pasta->caminho / "nao-existe").empty());
    Abrir();
    auto* c = janela->TabConfig;
    const auto itens = [c] {
      QStringList r;
      for (int i = 0; i < c->cbPorta->count(); ++i) r << c->cbPorta->itemText(i);
      return r;
    };
    // A machine of its own: the serial ports that have a UART and a device file, the USB serial
    // adapters plugged in, the parallel ports the printer driver found.
    const fs::path raiz = pasta->caminho / "raiz";
    const auto criar = [&](const fs::path& p, const char* conteudo = nullptr) {
      fs::create_directories(conteudo ? p.parent_path() : p);
      if (conteudo) std::ofstream(p) << conteudo;
    };
    criar(raiz / "sys/class/tty/ttyS0/type", "4\n");
    criar(raiz / "sys/class/tty/ttyS1/type", "0\n");   // no port behind it
    criar(raiz / "sys/class/tty/ttyS2/type", "4\n");   // no device file
    criar(raiz / "sys/class/tty/ttyS10/type", "4\n");
    criar(raiz / "sys/class/tty/ttyUSB0");
    criar(raiz / "sys/class/tty/tty1");
    criar(raiz / "sys/class/printer/lp0");
    for (const char* n : {"ttyS0", "ttyS1", "ttyS10", "ttyUSB0", "tty1", "lp0", "lp1"}) criar(raiz / "dev" / n, "");
    c->cbPorta->setEditText("COM2");
    c->ListarPortas(dev, raiz);
    QCOMPARE(itens().mid(0, 7), (QStringList{"LPT1", "COM1", "COM11", "/dev/ttyUSB0", "USB1", "USB4", "USB13"}));
    QCOMPARE(c->cbPorta->currentText(), QString("COM2"));
    Escolher(c->cbPorta, 5);
    QCOMPARE(c->DaTela().porta, std::string("USB4"));

    // None at all: the list says so in a line that cannot be chosen.
    c->ListarPortas(pasta->caminho / "nao-existe", pasta->caminho / "nao-existe");
    QCOMPARE(itens().first(), QString::fromUtf8(kSemPortasLocais));
    auto* m = qobject_cast<QStandardItemModel*>(c->cbPorta->model());
    QVERIFY(!m->item(0)->isEnabled());
    QCOMPARE(c->cbPorta->currentText(), QString("USB4"));
  }

  // Tab runs down the left column, then down the right one; the two numbers show their unit and
  // range beside them.
  void tabulacaoPorColuna() {
    Abrir();
    auto* c = janela->TabConfig;
    janela->PageControl1->setCurrentWidget(c);
    c->cbPorta->setFocus();
    QStringList vistos;
    for (int i = 0; i < 9; ++i) {
      QWidget* f = QApplication::focusWidget();
      QWidget* dono = qobject_cast<QComboBox*>(f->parentWidget()) ? f->parentWidget() : f;
      if (qobject_cast<QSpinBox*>(f->parentWidget())) dono = f->parentWidget();
      vistos << dono->objectName();
      QTest::keyClick(f, Qt::Key_Tab);
    }
    QCOMPARE(vistos, (QStringList{"cbPorta", "cbxImpressora", "eAvanco", "eTemperatura", "ePausa", "cbDPI",
                                  "ckMemoria", "ckContinuar", "btnSalvarConfig"}));
    QCOMPARE(c->lblAvancoFaixa->text(), QString("0 a 779, em 0,1 mm"));
    QCOMPARE(c->lblTemperaturaFaixa->text(), QString::fromUtf8("0 a 20 (nível)"));
    for (QLabel* l : {c->lblAvancoFaixa, c->lblTemperaturaFaixa})
      QVERIFY(l->isVisible() && l->geometry().bottom() < c->lblPausa->geometry().top());
  }

  // Closing (the close box or Esc) or leaving the tab with changes not saved asks "Salvar as
  // alterações?": Sim saves, Não gives them up (the fields show what is saved, which the next
  // job uses), Cancelar (Enter and Esc on the box) stays on the tab with the change, as often
  // as it is asked.
  void alteracoesNaoSalvas_data() {
    QTest::addColumn<QString>("como");
    QTest::addColumn<Resposta>("resposta");
    for (const char* como : {"trocar de aba", "fechar", "Esc"})
      for (const auto& [nome, r] : {std::pair{"sim", Resposta::Sim}, std::pair{"não", Resposta::Nao},
                                    std::pair{"cancelar", Resposta::Cancelar}})
        QTest::addRow("%s, %s", como, nome) << QString(como) << r;
  }
  void alteracoesNaoSalvas() {
    QFETCH(QString, como);
    QFETCH(Resposta, resposta);
    std::ofstream(ini) << "[Configuracao]\nPorta=COM1\nModelo=Elgin L42\nAvanco=600\n";
    Abrir();
    auto* c = janela->TabConfig;
    janela->PageControl1->setCurrentWidget(c);
    // Nothing changed: no question.
    janela->PageControl1->setCurrentIndex(0);
    QVERIFY(avisos->perguntas.empty());
    janela->PageControl1->setCurrentWidget(c);
    c->cbPorta->setFocus();
    QTest::keyClick(c->cbPorta->lineEdit(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(c->cbPorta->lineEdit(), "COM3");
    avisos->escolha = resposta;
    const auto sair = [&] {
      if (como == "fechar") janela->close();
      else if (como == "Esc") QTest::keyClick(c->cbPorta->lineEdit(), Qt::Key_Escape);
      else janela->PageControl1->setCurrentIndex(0);
    };
    sair();
    QCOMPARE(avisos->perguntas.size(), std::size_t(1));
    QVERIFY(QString::fromStdString(avisos->perguntas[0]).contains(QString::fromUtf8("Salvar as alterações?")));
    settings::Configuracao lida;
    settings::LerConfiguracao(ini, lida);
    QCOMPARE(lida.porta, std::string(resposta == Resposta::Sim ? "COM3" : "COM1"));
    if (resposta == Resposta::Cancelar) {
      // Asked again, answered the same: still there, still unsaved.
      sair();
      QCOMPARE(avisos->perguntas.size(), std::size_t(2));
      QVERIFY(janela->isVisible());
      QCOMPARE(janela->PageControl1->currentWidget(), static_cast<QWidget*>(c));
      QCOMPARE(c->cbPorta->currentText(), QString("COM3"));
      QVERIFY(c->Alterada());
      return;
    }
    QCOMPARE(janela->isVisible(), como == "trocar de aba");
    if (como == "trocar de aba") {
      QCOMPARE(c->cbPorta->currentText(), QString(resposta == Resposta::Sim ? "COM3" : "COM1"));
      QVERIFY(!c->Alterada());
    }
  }

  // On a first start nothing is saved: after Não the tab shows nothing chosen again (no model
  // left on screen as if it were saved), and the file holds none.
  void primeiroInicioNaoVoltaAoQueEstaSalvo() {
    Abrir();
    auto* c = janela->TabConfig;
    janela->PageControl1->setCurrentWidget(c);
    Escolher(c->cbxImpressora, 0);
    c->cbPorta->setFocus();
    QTest::keyClicks(c->cbPorta->lineEdit(), "COM1");
    avisos->escolha = Resposta::Nao;
    janela->PageControl1->setCurrentIndex(0);
    QCOMPARE(avisos->perguntas.size(), std::size_t(1));
    QCOMPARE(c->cbxImpressora->currentIndex(), -1);
    QCOMPARE(c->cbPorta->currentText(), QString());
    QVERIFY(!c->Alterada());
    QVERIFY(!fs::exists(ini) || Ler(ini).find("Modelo=") == std::string::npos);
  }

  // The printer's heat goes from 0 to 20: another number, or none, is refused like the advance.
  void temperaturaDe0a20_data() {
    QTest::addColumn<QString>("temperatura");
    QTest::addColumn<bool>("salva");
    QTest::newRow("21") << "21" << false;
    QTest::newRow("em branco") << "" << false;
    QTest::newRow("20") << "20" << true;
    QTest::newRow("0") << "0" << true;
  }
  void temperaturaDe0a20() {
    QFETCH(QString, temperatura);
    QFETCH(bool, salva);
    std::ofstream(ini) << "[Configuracao]\nPorta=COM1\nModelo=Elgin L42\nAvanco=600\nTemperatura=12\n";
    Abrir();
    auto* c = janela->TabConfig;
    janela->PageControl1->setCurrentWidget(c);
    c->eTemperatura->setFocus();
    QTest::keyClick(c->eTemperatura, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(c->eTemperatura, Qt::Key_Delete);
    QTest::keyClicks(c->eTemperatura, temperatura);
    QTest::mouseClick(c->btnSalvarConfig, Qt::LeftButton);
    settings::Configuracao lida;
    settings::LerConfiguracao(ini, lida);
    QCOMPARE(QString::fromStdString(lida.temperatura), salva ? temperatura : QString("12"));
    QCOMPARE(avisos->erros.size(), std::size_t(salva ? 0 : 1));
    if (!salva)
      QVERIFY(QString::fromStdString(avisos->erros[0]).startsWith(
          QString::fromUtf8("Não foi salvo: o campo Temperatura precisa de um número de 0 a 20")));
  }

  // A request to end from outside (a signal) asks nothing, unsaved settings or not.
  void encerrarSemPerguntarNaoPerguntaPelasAlteracoes() {
    std::ofstream(ini) << "[Configuracao]\nPorta=COM1\nModelo=Elgin L42\nAvanco=600\n";
    Abrir();
    janela->TabConfig->cbPorta->setEditText("COM3");
    janela->EncerrarSemPerguntar();
    QVERIFY(!janela->isVisible());
    QVERIFY(avisos->perguntas.empty());
  }

  // A yes whose save is refused keeps the window open, on the settings tab.
  void alteracaoRecusadaNaoFecha() {
    std::ofstream(ini) << "[Configuracao]\nPorta=COM1\nModelo=Elgin L42\nAvanco=600\n";
    Abrir();
    auto* c = janela->TabConfig;
    c->eAvanco->clear();
    janela->close();
    QVERIFY(janela->isVisible());
    QCOMPARE(janela->PageControl1->currentWidget(), static_cast<QWidget*>(c));
    QCOMPARE(avisos->erros.size(), std::size_t(1));
    janela->PageControl1->setCurrentIndex(0);
    QCOMPARE(janela->PageControl1->currentWidget(), static_cast<QWidget*>(c));
  }

  void salvarLeDeVolta() {
    // What the file holds after the save is what the tab shows: a port with blanks around it
    // comes back without them.
    Abrir();
    auto* c = janela->TabConfig;
    c->cbPorta->setEditText("  COM2  ");
    Escolher(c->cbxImpressora, 0);
    c->eAvanco->setText("600");
    c->ckMemoria->setChecked(true);
    QTest::mouseClick(c->btnSalvarConfig, Qt::LeftButton);
    QCOMPARE(c->cbPorta->currentText(), QString("COM2"));
    QVERIFY(Ler(ini).find("Modelo=Argox OS-214 Plus ppla\n") != std::string::npos);
    QVERIFY(Ler(ini).find("LimparMemoria=marcado\n") != std::string::npos);
  }

  void salvarSemPoderEscrever() {
    const auto inacessivel = pasta->caminho / "sem-pasta" / "morvek-etiquetas.ini";
    Abrir(inacessivel);
    janela->TabConfig->cbPorta->setEditText("COM1");
    janela->TabConfig->cbxImpressora->setCurrentIndex(0);
    janela->TabConfig->eAvanco->setText("600");
    QTest::mouseClick(janela->TabConfig->btnSalvarConfig, Qt::LeftButton);
    QCOMPARE(avisos->erros, std::vector<std::string>{"Unable to write to " + inacessivel.string()});
    QVERIFY(avisos->mensagens.empty());
    QVERIFY(janela->isVisible());
  }

  void portasIncluemAsFilas() {
    Abrir();
    QStringList itens;
    for (int i = 0; i < janela->TabConfig->cbPorta->count(); ++i) itens << janela->TabConfig->cbPorta->itemText(i);
    // The ports this machine has (or the line that says there are none), then the rest.
    QStringList esperados;
    const auto locais = platform::PortasSeriaisEParalelas();
    for (const auto& p : locais.paralelas) esperados << QString::fromStdString(p);
    for (const auto& p : locais.seriais) esperados << QString::fromStdString(p);
    if (esperados.isEmpty()) esperados << QString::fromUtf8(kSemPortasLocais);
    for (const auto& u : PortasUsb(kPastaUsb)) esperados << QString::fromStdString(u);
    for (const auto& f : etq::FilasDeImpressao()) esperados << QString::fromStdString(f);
    esperados << "Digite a porta";
    QCOMPARE(itens, esperados);
  }

  void ativacaoUsaATelaComoEsta() {
    Abrir();
    const auto saida = pasta->caminho / "saida.prn";
    auto* c = janela->TabConfig;
    c->cbPorta->setEditText(QString::fromStdString("FILE:" + saida.string()));
    c->cbDPI->setCurrentIndex(2);
    c->cbxImpressora->setCurrentIndex(1);
    c->ckMemoria->setChecked(false);
    c->eTemperatura->setText("15");
    janela->AtivarImpressora();
    QVERIFY(janela->MvkETQ.Ativo());
    QCOMPARE(janela->MvkETQ.DPI(), etq::TMvkETQDPI::dpi600);
    QCOMPARE(janela->MvkETQ.Modelo(), etq::TMvkETQModelo::etqPpla);
    QVERIFY(!janela->MvkETQ.LimparMemoria());
    QCOMPARE(janela->MvkETQ.Temperatura(), 15);
    janela->MvkETQ.Desativar();
  }

  // ---- preview ----

  void figuraDeCadaFormato_data() {
    QTest::addColumn<QString>("formato");
    QTest::addColumn<QString>("arquivo");
    const auto caso = [](const char* f, const char* a) {
      QTest::newRow(f) << QString::fromUtf8(f) << QString::fromUtf8(a);
    };
    caso(" Etiqueta 3 colunas 33 x 22", "/Recursos/Etiquetas 01.jpg");
    caso(" Etiqueta Simples 100 x 40", "/Recursos/Etiquetas 02.jpg");
    caso(" Etiqueta 2 colunas 52 x 25", "/Recursos/Etiquetas 03.jpg");
    caso(" Etiqueta 2 colunas 50 x 30", "/Recursos/Etiquetas 04.jpg");
    caso(" Gôndola com Código do Produto", "/Recursos/Etiquetas 05.jpg");
    caso(" Gôndola com Referência do Produto", "/Recursos/Etiquetas 05.jpg");
    caso("Etiqueta Simples 100 x 40", "");
    caso(" etiqueta simples 100 x 40", "");
    caso(" Gondola com Codigo do Produto", "");
    caso("", "");
  }
  void figuraDeCadaFormato() {
    QFETCH(QString, formato);
    QFETCH(QString, arquivo);
    const auto r = ArquivoDoFormato(formato.toStdString());
    QCOMPARE(QString::fromStdString(r.value_or("")), arquivo);
  }

  void semFormatoNadaAparece() {
    Abrir();
    Escolher(janela->TabImpressao->cbxTela, 2);
    Visualizar();
    QVERIFY(PreviasVisiveis().empty());
    QVERIFY(avisos->erros.empty());
    QVERIFY(!janela->F_EtqVisualizacao);
  }

  void mesmaFiguraEmTelasDiferentes() {
    Abrir();
    auto* aba = janela->TabImpressao;
    const QImage esperada((pasta->caminho / "Recursos" / "Etiquetas 02.jpg").c_str());
    Escolher(aba->cbxTela, 2);
    Escolher(aba->cbxEtq, 0);
    Visualizar();
    Escolher(aba->cbxTela, 1);
    Escolher(aba->cbxFiltro, 0);
    QTest::mouseClick(aba->btnAplicarFiltro, Qt::LeftButton);
    Escolher(aba->cbxEtq, 0);
    Visualizar();
    const auto previas = PreviasVisiveis();
    QCOMPARE(previas.size(), std::size_t(2));  // one new window per press
    for (auto* p : previas) {
      QCOMPARE(p->Image1->pixmap().toImage().convertToFormat(QImage::Format_RGB32),
               esperada.convertToFormat(QImage::Format_RGB32));
      QCOMPARE(p->windowTitle(), QString("Visualização - Tipo de Etiqueta"));
      QCOMPARE(p->size(), QSize(491, 491));
      QVERIFY(p->windowFlags() & Qt::WindowStaysOnTopHint);
      QVERIFY(!p->isModal());
    }
    QVERIFY(!janela->F_EtqVisualizacao);
  }

  // With a printer chosen, "Visualizar" shows the chosen format of the screen on screen as that
  // printer prints it.
  void figuraDaImpressoraEscolhida_data() {
    QTest::addColumn<int>("impressora");
    QTest::addColumn<int>("tela");
    QTest::addColumn<int>("formato");
    QTest::addColumn<QString>("arquivo");
    QTest::newRow("argox produtos 52x25") << 0 << 0 << 0 << "produtos-1-argox.jpg";
    QTest::newRow("elgin produtos gondola") << 1 << 0 << 4 << "produtos-5-elgin.jpg";
    QTest::newRow("elgin clientes 100x40") << 1 << 1 << 0 << "clientes-1-elgin.jpg";
    QTest::newRow("argox texto 33x22") << 0 << 2 << 3 << "texto-4-argox.jpg";
  }
  void figuraDaImpressoraEscolhida() {
    QFETCH(int, impressora);
    QFETCH(int, tela);
    QFETCH(int, formato);
    QFETCH(QString, arquivo);
    Abrir();
    auto* aba = janela->TabImpressao;
    janela->TabConfig->cbxImpressora->setCurrentIndex(impressora);
    Escolher(aba->cbxTela, tela);
    if (tela != 2) {
      Escolher(aba->cbxFiltro, 0);
      QTest::mouseClick(aba->btnAplicarFiltro, Qt::LeftButton);
    }
    Escolher(aba->cbxEtq, formato);
    Visualizar();
    QVERIFY2(avisos->erros.empty(), avisos->erros.empty() ? "" : avisos->erros[0].c_str());
    const auto previas = PreviasVisiveis();
    QCOMPARE(previas.size(), std::size_t(1));
    const QImage esperada(QString::fromStdString((pasta->caminho / "Recursos").string()) + "/" + arquivo);
    QVERIFY(!esperada.isNull());
    QCOMPARE(previas[0]->Image1->pixmap().toImage().convertToFormat(QImage::Format_RGB32),
             esperada.convertToFormat(QImage::Format_RGB32));
  }

  void escFechaSoAPrevia() {
    Abrir();
    auto* aba = janela->TabImpressao;
    Escolher(aba->cbxTela, 2);
    Escolher(aba->cbxEtq, 3);
    Visualizar();
    auto previas = PreviasVisiveis();
    QCOMPARE(previas.size(), std::size_t(1));
    QTest::keyClick(previas[0], Qt::Key_Escape);
    QVERIFY(PreviasVisiveis().empty());
    QVERIFY(janela->isVisible());
  }

  void figuraQueFalta() {
    Abrir();
    auto* aba = janela->TabImpressao;
    const auto arquivo = pasta->caminho.string() + "/Recursos/Etiquetas 04.jpg";
    fs::remove(arquivo);
    Escolher(aba->cbxTela, 2);
    Escolher(aba->cbxEtq, 2);
    Visualizar();
    QCOMPARE(avisos->erros,
             std::vector<std::string>{"Cannot open file \"" + arquivo + "\". No such file or directory"});
    QVERIFY(PreviasVisiveis().empty());
  }

  void figuraQueNaoEJpeg() {
    Abrir();
    auto* aba = janela->TabImpressao;
    std::ofstream(pasta->caminho / "Recursos" / "Etiquetas 01.jpg", std::ios::trunc) << "não é uma figura";
    Escolher(aba->cbxTela, 2);
    Escolher(aba->cbxEtq, 3);
    Visualizar();
    QCOMPARE(avisos->erros.size(), std::size_t(1));
    QVERIFY(!avisos->erros[0].empty());
    QVERIFY(PreviasVisiveis().empty());
    // The window stays usable: the next preview works.
    Escolher(aba->cbxEtq, 1);
    Visualizar();
    QCOMPARE(PreviasVisiveis().size(), std::size_t(1));
  }
};

QTEST_MAIN(TesteConfiguracaoPrevia)
#include "configuracao-previa-test.moc"
