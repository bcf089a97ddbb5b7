/*
 * Draws the mark on a fixed 96 by 48 grid that is scaled into any rectangle. Icone paints a
 * rounded gradient tile and then draws the mark over it.
 */
#include "Marca.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPen>

namespace app {

namespace {

const QColor kAzulEscuro(0x1F, 0x4E, 0x8C);
const QColor kAzulClaro(0x5B, 0x8F, 0xD0);

}  // namespace

void DesenharMarca(QPainter& g, const QRectF& area) {
  g.save();
  g.translate(area.topLeft());
  // Non-uniform scale: a 48 x 24 area gives 0.5 on both axes, and a 96 x 24 area squashes the mark
  // vertically.
  g.scale(area.width() / 96.0, area.height() / 48.0);
  g.setPen(Qt::NoPen);
  g.setBrush(QColor(255, 255, 255, 60));
  g.drawRoundedRect(QRectF(0, 0, 96, 48), 6, 6);
  g.setBrush(Qt::white);
  // Three white cards at x 6, 36 and 66, each 26 wide, with 4 units between them.
  for (int i = 0; i < 3; ++i) g.drawRoundedRect(QRectF(6 + i * 30, 6, 26, 36), 3, 3);
  g.setPen(QPen(kAzulEscuro, 1.5));
  // Seven bars per card, 2.6 apart, in the card's lower half (y 26 to 37); the first card's bars
  // run from x 11 to 26.6.
  for (int i = 0; i < 3; ++i)
    for (int b = 0; b < 7; ++b)
      g.drawLine(QPointF(11 + i * 30 + b * 2.6, 26), QPointF(11 + i * 30 + b * 2.6, 37));
  // save and restore leave the caller's transform, pen and brush as they were.
  g.restore();
}

QImage Icone(int lado) {
  QImage imagem(lado, lado, QImage::Format_ARGB32_Premultiplied);
  imagem.fill(Qt::transparent);
  QPainter g(&imagem);
  g.setRenderHint(QPainter::Antialiasing);
  // One unit of a 48 grid: lado 96 gives s = 2, so the tile spans 2 to 94.
  const double s = lado / 48.0;
  QLinearGradient fundo(0, 0, lado, lado);
  fundo.setColorAt(0, kAzulEscuro);
  fundo.setColorAt(1, kAzulClaro);
  g.setPen(Qt::NoPen);
  g.setBrush(fundo);
  g.drawRoundedRect(QRectF(1 * s, 1 * s, 46 * s, 46 * s), 9 * s, 9 * s);
  // The mark is twice as wide as high: centred across the square.
  DesenharMarca(g, QRectF(3 * s, 13 * s, 42 * s, 21 * s));
  return imagem;
}

}  // namespace app
