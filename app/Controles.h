#pragma once
// Controls placed where the window has always had them: fixed positions and sizes in pixels.

#include <QLabel>
#include <QString>

namespace app {

inline QLabel* Rotulo(QWidget* pai, const char* nome, const char* texto, int x, int y) {
  auto* l = new QLabel(QString::fromUtf8(texto), pai);
  l->setObjectName(nome);
  l->move(x, y);
  l->adjustSize();
  return l;
}

template <class W>
W* Controle(QWidget* pai, const char* nome, int x, int y, int w, int h) {
  auto* c = new W(pai);
  c->setObjectName(nome);
  c->setGeometry(x, y, w, h);
  return c;
}

}  // namespace app
