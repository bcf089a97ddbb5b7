// Draws the preview pictures of the label formats ("Etiquetas 01.jpg" to "05.jpg") into a folder:
// the sheet as it leaves the printer, its columns and gaps, and what one label carries.
//   etq-figuras <folder>

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>
#include <functional>

namespace {

constexpr int kLado = 491;
const QColor kTinta(0x22, 0x22, 0x22);
const QColor kSuporte(0xF2, 0xE6, 0xC8);   // the liner the labels sit on
const QColor kCota(0x1F, 0x5F, 0xAF);      // dimension lines

QFont Fonte(double px, bool negrito = false) {
  QFont f("DejaVu Sans");
  f.setPixelSize(std::max(1, int(px + 0.5)));
  f.setBold(negrito);
  return f;
}

// A bar code drawn from a fixed pattern, only to look like one.
void Barras(QPainter& p, QRectF r) {
  static const char padrao[] = "1011001011101001101100101101110010110100111010110011011001011101";
  const double passo = r.width() / (sizeof(padrao) - 1);
  p.setPen(Qt::NoPen);
  p.setBrush(kTinta);
  for (std::size_t i = 0; i + 1 < sizeof(padrao); ++i)
    if (padrao[i] == '1') p.drawRect(QRectF(r.left() + i * passo, r.top(), passo, r.height()));
}

void Texto(QPainter& p, QRectF r, const QString& t, double px, bool negrito = false,
           int alinhamento = Qt::AlignLeft | Qt::AlignVCenter) {
  p.setPen(kTinta);
  p.setFont(Fonte(px, negrito));
  p.drawText(r, alinhamento | Qt::TextSingleLine, t);
}

// Dimension line with its text, horizontal or vertical.
void Cota(QPainter& p, QPointF a, QPointF b, const QString& t) {
  p.setPen(QPen(kCota, 1));
  p.drawLine(a, b);
  const bool horizontal = a.y() == b.y();
  const QPointF d = horizontal ? QPointF(0, 4) : QPointF(4, 0);
  p.drawLine(a - d, a + d);
  p.drawLine(b - d, b + d);
  p.setFont(Fonte(11));
  const QPointF m = (a + b) / 2;
  if (horizontal) {
    p.drawText(QRectF(m.x() - 60, m.y() - 17, 120, 14), Qt::AlignCenter, t);
  } else {
    p.save();
    p.translate(m);
    p.rotate(-90);
    p.drawText(QRectF(-60, -17, 120, 14), Qt::AlignCenter, t);
    p.restore();
  }
}

using Conteudo = std::function<void(QPainter&, QRectF)>;

void Produto(QPainter& p, QRectF r) {
  const double h = r.height();
  Texto(p, QRectF(r.left() + 4, r.top() + h * 0.04, r.width() - 8, h * 0.18), "Cod.1025", h * 0.13);
  Texto(p, QRectF(r.left() + 4, r.top() + h * 0.04, r.width() - 8, h * 0.18), "R$ 12,90", h * 0.15,
        true, Qt::AlignRight | Qt::AlignVCenter);
  Texto(p, QRectF(r.left() + 4, r.top() + h * 0.24, r.width() - 8, h * 0.18), "ARROZ TIPO 1 5KG",
        h * 0.13);
  Barras(p, QRectF(r.left() + r.width() * 0.12, r.top() + h * 0.46, r.width() * 0.76, h * 0.36));
  Texto(p, QRectF(r.left(), r.top() + h * 0.83, r.width(), h * 0.15), "7891234567895", h * 0.11,
        false, Qt::AlignHCenter | Qt::AlignVCenter);
}

void Cliente(QPainter& p, QRectF r) {
  const double h = r.height(), l = h * 0.15;
  const QString linhas[] = {"MARIA DA SILVA", "RUA DAS FLORES, N.: 120", "BAIRRO: CENTRO",
                            "CEP: 01001000", "SAO PAULO - SP"};
  for (int i = 0; i < 5; ++i)
    Texto(p, QRectF(r.left() + 8, r.top() + h * 0.1 + i * l * 1.12, r.width() - 16, l), linhas[i],
          l * 0.72, i == 0);
}

void Gondola(QPainter& p, QRectF r) {
  const double h = r.height();
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0xFF, 0xD8, 0x3A));
  p.drawRect(QRectF(r.left(), r.top(), r.width() * 0.42, h));
  Texto(p, QRectF(r.left(), r.top() + h * 0.08, r.width() * 0.42, h * 0.25), "R$", h * 0.16, true,
        Qt::AlignHCenter | Qt::AlignVCenter);
  Texto(p, QRectF(r.left(), r.top() + h * 0.32, r.width() * 0.42, h * 0.4), "12,90", h * 0.3, true,
        Qt::AlignHCenter | Qt::AlignVCenter);
  const double x = r.left() + r.width() * 0.46, w = r.width() * 0.52;
  Texto(p, QRectF(x, r.top() + h * 0.06, w, h * 0.18), "ARROZ TIPO 1 5KG", h * 0.12, true);
  Texto(p, QRectF(x, r.top() + h * 0.26, w, h * 0.15), "Cod.1025  /  Ref. AR-5", h * 0.1);
  Barras(p, QRectF(x, r.top() + h * 0.48, w * 0.9, h * 0.34));
  Texto(p, QRectF(x, r.top() + h * 0.83, w * 0.9, h * 0.14), "7891234567895", h * 0.09, false,
        Qt::AlignHCenter | Qt::AlignVCenter);
}

struct Formato {
  const char* arquivo;
  const char* titulo;
  int colunas;
  double larguraMm, alturaMm, espacoMm;
  Conteudo conteudo;
  const char* legenda;
};

QImage Desenhar(const Formato& f) {
  QImage img(kLado, kLado, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);

  Texto(p, QRectF(0, 10, kLado, 26), QString::fromUtf8(f.titulo), 19, true, Qt::AlignCenter);
  Texto(p, QRectF(0, 36, kLado, 18), QString::fromUtf8(f.legenda), 12, false, Qt::AlignCenter);

  // The liner with three rows of labels, scaled so the whole width fits.
  const double margemMm = 2, gapMm = 3;
  const double larguraSuporteMm = f.colunas * f.larguraMm + (f.colunas - 1) * f.espacoMm + 2 * margemMm;
  const double escala = std::min(390.0 / larguraSuporteMm, 310.0 / (3 * f.alturaMm + 4 * gapMm));
  const double ls = larguraSuporteMm * escala;
  const double x0 = (kLado - ls) / 2 + 10, y0 = 92;
  const double hs = 3 * f.alturaMm * escala + 3 * gapMm * escala;
  p.setPen(Qt::NoPen);
  p.setBrush(kSuporte);
  p.drawRect(QRectF(x0, y0 - gapMm * escala / 2, ls, hs + gapMm * escala));

  QRectF primeira;
  for (int linha = 0; linha < 3; ++linha) {
    for (int c = 0; c < f.colunas; ++c) {
      const QRectF r(x0 + (margemMm + c * (f.larguraMm + f.espacoMm)) * escala,
                     y0 + linha * (f.alturaMm + gapMm) * escala, f.larguraMm * escala, f.alturaMm * escala);
      if (linha == 0 && c == 0) primeira = r;
      p.setPen(QPen(QColor(0x99, 0x99, 0x99), 1));
      p.setBrush(Qt::white);
      p.drawRoundedRect(r, 2 * escala, 2 * escala);
      p.save();
      p.setClipRect(r);
      f.conteudo(p, r);
      p.restore();
    }
  }
  // Feed direction.
  p.setPen(QPen(kCota, 2));
  const double xs = x0 - 26;
  p.drawLine(QPointF(xs, y0 + 10), QPointF(xs, y0 + hs - 10));
  QPainterPath seta;
  seta.moveTo(xs - 6, y0 + hs - 18);
  seta.lineTo(xs, y0 + hs - 6);
  seta.lineTo(xs + 6, y0 + hs - 18);
  p.drawPath(seta);

  Cota(p, QPointF(primeira.left(), y0 - 14), QPointF(primeira.right(), y0 - 14),
       QString("%1 mm").arg(f.larguraMm));
  Cota(p, QPointF(x0 + ls + 12, primeira.top()), QPointF(x0 + ls + 12, primeira.bottom()),
       QString("%1 mm").arg(f.alturaMm));

  QString rodape = f.colunas == 1 ? QString::fromUtf8("1 etiqueta por linha")
                                  : QString::fromUtf8("%1 colunas por linha · a impressão pode "
                                                      "começar na %2 etiqueta")
                                        .arg(f.colunas)
                                        .arg(QString::fromUtf8(f.colunas == 3 ? "1ª, 2ª ou 3ª" : "1ª ou 2ª"));
  Texto(p, QRectF(0, kLado - 60, kLado, 18), rodape, 12, false, Qt::AlignCenter);
  Texto(p, QRectF(0, kLado - 38, kLado, 18), QString::fromUtf8("↓ sentido de saída do papel"), 11,
        false, Qt::AlignCenter);
  return img;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication aplicacao(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: etq-figuras <folder>\n");
    return 2;
  }
  const QString pasta = QString::fromLocal8Bit(argv[1]);
  if (!QDir().mkpath(pasta)) {
    std::fprintf(stderr, "cannot create %s\n", argv[1]);
    return 1;
  }
  const Formato formatos[] = {
      {"Etiquetas 01.jpg", "Etiqueta 3 colunas 33 x 22", 3, 33, 22, 2, Produto,
       "Produtos e texto livre"},
      {"Etiquetas 02.jpg", "Etiqueta Simples 100 x 40", 1, 100, 40, 0, Cliente,
       "Clientes e texto livre"},
      {"Etiquetas 03.jpg", "Etiqueta 2 colunas 52 x 25", 2, 52, 25, 3, Produto,
       "Produtos e texto livre"},
      {"Etiquetas 04.jpg", "Etiqueta 2 colunas 50 x 30", 2, 50, 30, 3, Cliente,
       "Produtos, clientes e texto livre"},
      {"Etiquetas 05.jpg", "Gôndola", 1, 100, 40, 0, Gondola,
       "Com código ou com referência do produto"},
  };
  for (const auto& f : formatos) {
    const QString arquivo = pasta + "/" + f.arquivo;
    if (!Desenhar(f).save(arquivo, "JPG", 92)) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(arquivo));
      return 1;
    }
  }
  return 0;
}
