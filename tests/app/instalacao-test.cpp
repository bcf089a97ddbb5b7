// The window as the package installs it: no file beside the program, the pictures under the
// install's data folder, the connection and settings in the user's config folder.
// Set ETQ_PROGRAMA_INSTALADO to an installed window (/usr/bin/morvek-etiquetas) to run over the
// real install and the caller's own XDG folders, after `morvek-etiquetas-cli demo`.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <cstdlib>
#include <map>
#include <memory>

#include "Janela.h"
#include "app/AbaConfiguracao.h"
#include "app/AbaImpressao.h"
#include "app/Aplicacao.h"
#include "app/U_EtqVisualizacao.h"
#include "app/U_MorvekEtiquetas.h"
#include "settings/Locais.h"

using namespace teste;

class TesteInstalacao : public QObject {
  Q_OBJECT

  fs::path raiz;
  fs::path executavel;
  std::map<std::string, std::string> variaveis;
  settings::Locais locais;

private slots:
  void init() {
    if (const char* instalado = std::getenv("ETQ_PROGRAMA_INSTALADO")) {
      executavel = instalado;
      locais = settings::LocaisDoAmbiente(executavel.parent_path());
      settings::PrepararTravasFirebird(locais);  // as the program's start does
      return;
    }
    raiz = fs::temp_directory_path() / ("etq-app-instalado-" + std::to_string(::getpid()));
    fs::remove_all(raiz);
    executavel = raiz / "usr/bin/morvek-etiquetas";
    fs::create_directories(executavel.parent_path());
    fs::create_directories(raiz / "usr/share/morvek-etiquetas/Recursos");
    for (const auto& f : fs::directory_iterator(fs::path(ETQ_BIN_DIR) / "Recursos"))
      fs::copy_file(f.path(), raiz / "usr/share/morvek-etiquetas/Recursos" / f.path().filename());
    variaveis = {{"HOME", (raiz / "casa").string()}};
    locais = settings::LocaisDoAmbiente(executavel.parent_path(), [this](const char* n) -> const char* {
      const auto i = variaveis.find(n);
      return i == variaveis.end() ? nullptr : i->second.c_str();
    });
    // What `morvek-etiquetas-cli demo` leaves.
    fs::create_directories(locais.dados);
    fs::copy_file(ETQ_BANCO_DEMO, locais.dados / "MORVEK.FDB");
    fs::create_directories(locais.config);
    std::ofstream(locais.config / "dbxconnections.ini")
        << "[MORVEKEMPRESARIAL]\nDatabase=" << (locais.dados / "MORVEK.FDB").string()
        << "\nUser_Name=SYSDBA\n";
  }
  void cleanup() {
    if (!raiz.empty()) fs::remove_all(raiz);
  }

  void abreMostraAsFigurasESalvaNaPastaDoUsuario() {
    AvisosGravados avisos;
    auto programa = std::make_unique<app::Aplicacao>(avisos, locais);
    programa->Iniciar();
    auto& janela = programa->Janela();
    janela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&janela));
    // The connection came from the user's folder.
    QVERIFY2(avisos.erros.empty(), avisos.erros.empty() ? "" : avisos.erros.front().c_str());

    auto* aba = janela.TabImpressao;
    Escolher(aba->cbxTela, 2);
    Escolher(aba->cbxEtq, 0);
    QTest::mouseClick(aba->btnVisualizar, Qt::LeftButton);
    const auto previas = janela.findChildren<app::TF_EtqVisualizacao*>();
    QCOMPARE(previas.size(), qsizetype(1));
    const QImage esperada((locais.instalacao / "Recursos/Etiquetas 02.jpg").c_str());
    QVERIFY(!esperada.isNull());
    QCOMPARE(previas[0]->Image1->pixmap().toImage().convertToFormat(QImage::Format_RGB32),
             esperada.convertToFormat(QImage::Format_RGB32));

    auto* c = janela.TabConfig;
    c->cbPorta->setEditText("FILE:/tmp/etiquetas.prn");
    Escolher(c->cbxImpressora, 0);  // saving asks for what every print needs
    c->eAvanco->setText("600");
    QTest::mouseClick(c->btnSalvarConfig, Qt::LeftButton);
    QVERIFY2(avisos.erros.empty(), avisos.erros.empty() ? "" : avisos.erros.front().c_str());
    const fs::path salvo = locais.config / "morvek-etiquetas.ini";
    QVERIFY2(Ler(salvo).find("Porta=FILE:/tmp/etiquetas.prn\n") != std::string::npos, salvo.c_str());
    QVERIFY(!fs::exists(executavel.parent_path() / "morvek-etiquetas.ini"));

    // The next start reads it back from there.
    programa.reset();
    programa = std::make_unique<app::Aplicacao>(avisos, locais);
    programa->Iniciar();
    QCOMPARE(programa->Janela().TabConfig->cbPorta->currentText(), QString("FILE:/tmp/etiquetas.prn"));
  }
};

QTEST_MAIN(TesteInstalacao)
#include "instalacao-test.moc"
