#pragma once
// The program's mark, a strip of three labels: drawn in the window's banner and, at build time,
// as the menu icon.

#include <QImage>
#include <QRectF>

class QPainter;

namespace app {

// The mark filling `area` (drawn on a 96 x 48 grid, scaled to the area).
void DesenharMarca(QPainter& g, const QRectF& area);

// The menu icon, `lado` pixels square: the mark on the banner's blue.
QImage Icone(int lado);

}  // namespace app
