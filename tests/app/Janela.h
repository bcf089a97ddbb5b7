#pragma once
// What the window tests share: a recorder in place of the modal boxes, a folder of their own
// beside which the window finds its files, and the user's ways of choosing in a drop-down.

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/AbaConfiguracao.h"
#include "app/AbaImpressao.h"
#include "app/Aplicacao.h"
#include "app/CaixasDeMensagem.h"
#include "app/U_MorvekEtiquetas.h"
#include "settings/Configuracao.h"

namespace teste {

namespace fs = std::filesystem;

struct AvisosGravados final : app::CaixasDeMensagem {
  std::vector<std::string> erros, mensagens, perguntas;
  bool resposta = true;
  // The answer to a Sim/Não/Cancelar question; unset: Sim or Não as `resposta` says.
  std::optional<app::Resposta> escolha;
  void Erro(const std::string& t) override { erros.push_back(t); }
  void Mensagem(const std::string& t) override { mensagens.push_back(t); }
  bool Confirmar(const std::string& t) override {
    perguntas.push_back(t);
    return resposta;
  }
  app::Resposta SimNaoCancelar(const std::string& t) override {
    perguntas.push_back(t);
    return escolha.value_or(resposta ? app::Resposta::Sim : app::Resposta::Nao);
  }
};

inline std::string Ler(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// A fresh folder with the preview pictures, and the program's log written inside it.
struct Pasta {
  fs::path caminho;
  fs::path anterior = fs::current_path();
  explicit Pasta(const std::string& nome) {
    caminho = fs::temp_directory_path() / ("etq-app-" + std::to_string(::getpid()) + "-" + nome);
    fs::remove_all(caminho);
    fs::create_directories(caminho / "Recursos");
    for (const auto& f : fs::directory_iterator(fs::path(ETQ_BIN_DIR) / "Recursos"))
      fs::copy_file(f.path(), caminho / "Recursos" / f.path().filename());
    fs::current_path(caminho);
  }
  ~Pasta() {
    fs::current_path(anterior);
    fs::remove_all(caminho);
  }
  Pasta(const Pasta&) = delete;
  Pasta& operator=(const Pasta&) = delete;
};

// The user picks item `i` from the open list, as with the mouse.
inline void Escolher(QComboBox* cbx, int i) {
  QVERIFY2(cbx->isEnabled(), qPrintable(cbx->objectName() + " is disabled"));
  QVERIFY2(i >= 0 && i < cbx->count(), qPrintable(cbx->objectName() + " has no such item"));
  cbx->showPopup();
  QAbstractItemView* lista = cbx->view();
  const QRect r = lista->visualRect(lista->model()->index(i, cbx->modelColumn()));
  QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, r.center());
  QCOMPARE(cbx->currentIndex(), i);
}

// Typed characters, accented ones included, one key press each.
inline void Teclar(QWidget* w, const QString& texto) {
  for (const QChar c : texto) {
    const auto tecla = c.isLetterOrNumber() && c.unicode() < 128 ? Qt::Key(c.toUpper().unicode()) : Qt::Key_unknown;
    QTest::sendKeyEvent(QTest::Click, w, tecla, QString(c), Qt::NoModifier);
  }
}

// The user types into an editable drop-down.
inline void Digitar(QComboBox* cbx, const QString& texto) {
  cbx->setFocus();
  QTest::keyClicks(cbx->lineEdit(), texto);
}

// A connection file naming `banco`, with `extras` (more "Chave=valor\r\n" lines).
inline void Conexoes(const fs::path& pasta, const fs::path& banco, const std::string& extras = "") {
  std::ofstream(pasta / "dbxconnections.ini", std::ios::binary)
      << "[MORVEKEMPRESARIAL]\r\nDriverName=Firebird\r\nDatabase=" << banco.string()
      << "\r\nUser_Name=sysdba\r\n" << extras << "SQLDialect=3\r\n";
}

#ifdef ETQ_BANCO_DEMO
// What every window test over the demo database holds: a folder of its own, the boxes recorded,
// and the whole program started there over a copy of the database. init() calls Preparar and
// cleanup() Limpar.
struct ProgramaDeTeste {
  std::unique_ptr<Pasta> pasta;
  std::unique_ptr<AvisosGravados> avisos;
  std::unique_ptr<app::Aplicacao> programa;
  app::TF_MorvekEtiquetas* janela = nullptr;
  app::AbaImpressao* aba = nullptr;
  fs::path banco;
  // More lines for the connection file.
  std::string extrasConexao;

  void Preparar() {
    pasta = std::make_unique<Pasta>(QTest::currentTestFunction());
    avisos = std::make_unique<AvisosGravados>();
  }
  void Limpar() {
    programa.reset();
    avisos.reset();
    pasta.reset();
  }
  fs::path ArquivoConfiguracao() const { return settings::CaminhoConfiguracao(pasta->caminho / "morvek-etiquetas"); }

  // Starts the program and shows its window; without `comBanco` the database file is missing
  // (unless an earlier start left it).
  void Iniciar(bool comBanco = true) {
    banco = pasta->caminho / "MORVEK.FDB";
    if (comBanco && !fs::exists(banco)) fs::copy_file(ETQ_BANCO_DEMO, banco);
    Conexoes(pasta->caminho, banco, extrasConexao);
    programa = std::make_unique<app::Aplicacao>(*avisos, pasta->caminho, ArquivoConfiguracao());
    programa->Iniciar();
    janela = &programa->Janela();
    janela->show();
    QVERIFY(QTest::qWaitForWindowExposed(janela));
    aba = janela->TabImpressao;
  }

  // The settings tab pointed at the file port "saida.prn" in the folder, Argox profile, advance
  // 600, memory clearing on, no pause between rows; returns the port's file.
  fs::path ArgoxNumArquivo() {
    const fs::path saida = pasta->caminho / "saida.prn";
    auto* cfg = janela->TabConfig;
    cfg->cbPorta->setEditText(QString::fromStdString("FILE:" + saida.string()));
    Escolher(cfg->cbxImpressora, 0);
    cfg->eAvanco->setText("600");
    cfg->ckMemoria->setChecked(true);
    cfg->ePausa->setValue(0);
    return saida;
  }
};
#endif

}  // namespace teste
