#pragma once
// What the window tests share: a recorder in place of the modal boxes, a folder of their own
// beside which the window finds its files, and the user's ways of choosing in a drop-down.

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/Avisos.h"

namespace teste {

namespace fs = std::filesystem;

struct AvisosGravados final : app::Avisos {
  std::vector<std::string> erros, mensagens, perguntas;
  bool resposta = true;
  void Erro(const std::string& t) override { erros.push_back(t); }
  void Mensagem(const std::string& t) override { mensagens.push_back(t); }
  bool Confirmar(const std::string& t) override {
    perguntas.push_back(t);
    return resposta;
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

}  // namespace teste
