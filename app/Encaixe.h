#pragma once
// Windows and boxes kept within the screen's free area, their frame (title bar, close button)
// included, whatever the scale.

#include <QMargins>
#include <QRect>
#include <QSize>

namespace app {

// The frame a window system adds round a window, before the first show tells the real one:
// a title bar and borders as they are at a large scale, so that room is never short.
QMargins MolduraEstimada();

struct PedidoLugar {
  QRect salvo;          // the frame's top-left and the window's inner size last time; empty: none
  QSize primeiro;       // the size of a first start
  QSize projeto;        // the size the controls are placed for: smaller, the window scrolls
  QSize minimo;
  int barra = 0;        // a scroll bar's width
};

// Where a window goes, as the frame's top-left and the inner size (what move() and resize()
// take): a saved place that fits comes back exactly; one that does not is shrunk and moved the
// least needed; one on no part of `livre` (another monitor once) goes to the centre.
QRect LugarQueCabe(const PedidoLugar& pedido, const QRect& livre, const QMargins& moldura);

// Every message box the program shows fits the screen it is on: a text too tall for it
// scrolls inside the box, and the buttons stay on the screen. Installed once on the application.
void CaixasNaTela();

}  // namespace app
