#include "Renderizador.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <optional>
#include <stdexcept>

#include "platform/PastaDeExecucao.h"
#include "render/Barras.h"
#include "render/FontesDoPrograma.h"
#include "render/FontesPpla.h"

namespace render {

namespace {

const QColor kTinta(0, 0, 0);
const QColor kPapel(255, 255, 255);
const QColor kContorno(160, 160, 160);
const QColor kErro(220, 0, 0);

int ParaPontos(int valor, UnidadePpla unidade, int dpi) {
  // Whole product first: 50 hundredths of an inch at 203 dpi is exactly 101.5 dots.
  const double dots = static_cast<double>(valor) * dpi /
                      (unidade == UnidadePpla::Metrica ? 254.0 : 100.0);
  return static_cast<int>(std::lround(dots));
}

// A byte of a record's data as the character the printer prints: control bytes have no glyph
// in the font, and the printer prints something in their cell.
QChar Caractere(unsigned char u) {
  return u < 32 || (u >= 127 && u < 160) ? QLatin1Char('?') : QChar(static_cast<ushort>(u));
}

// A monospaced outline font stretched into the printer's cells, one character at a time, so
// each character sits exactly where the printer puts it whatever the font's own proportions.
// One character of a face of `pixels` drawn at `onde` under a scale of `sx` × `sy` on top of the
// painter's own transform. The font engine's rasteriser fails on a glyph squeezed to nothing
// or stretched a thousand times more one way than the other, and a stream may ask for either:
// such a glyph is drawn as the outline it is, and one of no size not at all.
void Glifo(QPainter& p, const QFont& fonte, double pixels, double sx, double sy, QPointF onde, QChar ch,
           const QColor& cor) {
  const QTransform& t = p.worldTransform();
  const double x = pixels * sx * std::hypot(t.m11(), t.m12());
  const double y = pixels * sy * std::hypot(t.m21(), t.m22());
  if (!std::isfinite(x) || !std::isfinite(y) || x < 0.05 || y < 0.05) return;
  p.save();
  p.scale(sx, sy);
  if (x > 3000 || y > 3000 || x > 200 * y || y > 200 * x) {
    QPainterPath caminho;
    caminho.addText(onde, fonte, QString(ch));
    p.fillPath(caminho, cor);
  } else {
    p.drawText(onde, QString(ch));
  }
  p.restore();
}

class FonteCelulas {
public:
  // Bold: the printer's bitmap fonts have strokes of two dots and more, thin outlines at
  // their cell sizes would look lighter than the printout.
  FonteCelulas() : fonte_("DejaVu Sans Mono") {
    fonte_.setStyleHint(QFont::Monospace);
    if (!QFontInfo(fonte_).fixedPitch()) fonte_ = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fonte_.setBold(true);
    // One font only: a character it lacks must not send Qt looking through every font.
    fonte_.setStyleStrategy(QFont::NoFontMerging);
    fonte_.setPixelSize(100);
    fonte_.setHintingPreference(QFont::PreferNoHinting);
    const QFontMetricsF fm(fonte_);
    avanco_ = fm.horizontalAdvance(QLatin1Char('0'));
    topo_ = fm.capHeight();
    altura_ = fm.capHeight() + fm.descent();
  }

  // The cell's top-left corner is (x, y) in the painter's coordinates. Characters past
  // `alcance` (in the same coordinates) from the first cannot reach the picture: not drawn.
  // `texto` holds the record's bytes, each a Latin-1 character.
  void Desenhar(QPainter& p, std::string_view texto, const CelulaFonte& c, int mh, int mv,
                double x, double y, const QColor& cor, double alcance = 1e9) const {
    const double passo = static_cast<double>(c.largura + c.espaco) * mh;
    const double sx = c.largura * mh / avanco_;
    const double sy = c.altura * mv / altura_;
    p.setFont(fonte_);
    p.setPen(cor);
    const double visiveis = passo > 0 ? alcance / passo + 2 : static_cast<double>(texto.size());
    const std::size_t n = static_cast<std::size_t>(std::min<double>(texto.size(), visiveis));
    for (std::size_t i = 0; i < n; ++i) {
      const auto u = static_cast<unsigned char>(texto[i]);
      if (u == ' ') continue;
      p.save();
      p.translate(x + static_cast<double>(i) * passo, y);
      Glifo(p, fonte_, fonte_.pixelSize() > 0 ? fonte_.pixelSize() : 100, sx, sy, QPointF(0, topo_),
            Caractere(u), cor);
      p.restore();
    }
  }

private:
  QFont fonte_;
  double avanco_ = 1, topo_ = 1, altura_ = 1;
};

// The smooth and scalable fonts: a proportional sans serif face, each character squeezed or
// stretched into the advance AvancoSuave gives it, so the picture agrees with the measure.
class FonteSuave {
public:
  FonteSuave() : fonte_("DejaVu Sans") {
    fonte_.setStyleHint(QFont::SansSerif);
    fonte_.setBold(true);
    fonte_.setStyleStrategy(QFont::NoFontMerging);
    fonte_.setPixelSize(100);
    fonte_.setHintingPreference(QFont::PreferNoHinting);
    const QFontMetricsF fm(fonte_);
    metricas_.emplace(fm);
    topo_ = fm.capHeight();
    altura_ = fm.capHeight() + fm.descent();
  }

  // `altura` is the cell's height and `em` the width of its em, dots; the text's top-left
  // corner is (x, y).
  void Desenhar(QPainter& p, std::string_view texto, double altura, double em, int mh, int mv,
                double x, double y, const QColor& cor, double alcance = 1e9) const {
    p.setFont(fonte_);
    p.setPen(cor);
    const double sy = altura * mv / altura_;
    double avanco = 0;
    for (const char b : texto) {
      if (avanco > alcance) break;
      const auto u = static_cast<unsigned char>(b);
      const double largura = AvancoSuave(u) * em / 1000.0 * mh;
      if (u != ' ') {
        const QChar ch = Caractere(u);
        const double propria = std::max(1.0, metricas_->horizontalAdvance(ch));
        p.save();
        p.translate(x + avanco, y);
        Glifo(p, fonte_, 100, largura / propria, sy, QPointF(0, topo_), ch, cor);
        p.restore();
      }
      avanco += largura;
    }
  }

private:
  QFont fonte_;
  std::optional<QFontMetricsF> metricas_;
  double topo_ = 1, altura_ = 1;
};

// An element drawn in its own coordinates (x right, y down, box from (0, 0)), placed by its
// anchor: the corner the record's row and column name, before rotation.
struct Peca {
  double largura = 0, altura = 0;
  double ancoraX = 0;  // the anchor's x inside the box; its y is the box's bottom or top edge
};

// Boxes are kept in int dots: an element that reaches further (a long text in a large font)
// is clamped here, far outside any picture, rather than wrap round.
constexpr double kAlcanceMax = 1 << 29;

int Limitado(double v) { return static_cast<int>(std::clamp(v, -kAlcanceMax, kAlcanceMax)); }

// The printer's defaults for a bar code record's width and height fields of 0, in dots at
// 203 dpi: a narrow bar (or module) of 2, a wide bar of three narrow ones, bars 0.4 inch
// high, and two-dimensional modules of 4.
constexpr int kFinaPadrao203 = 2;
constexpr int kRazaoPadrao = 3;
constexpr int kAlturaPadrao203 = 81;
constexpr int kModulo2dPadrao203 = 4;
constexpr int kModuloPdf417Padrao203 = 2;

// Draws a form, or only measures it: without a picture every box and problem is the same, and
// no font or painter is needed.
class Desenhista {
public:
  Desenhista(const OpcoesRender& o, const AoProblema& problema) : o_(o), problema_(problema) {
    largura_ = MmParaPontos(o.geometria.larguraFolhaMm, o.dpi);
    altura_ = MmParaPontos(o.geometria.alturaEtiquetaMm, o.dpi);
  }

  FormularioDesenhado Desenhar(const Formulario& f, bool pintar) {
    FormularioDesenhado r;
    r.quantidade = f.quantidade;
    r.linhaInicio = f.linhaInicio;
    std::optional<QPainter> pintor;
    if (pintar) {
      if (!fonte_) fonte_.emplace();
      r.imagem = QImage(largura_, altura_, QImage::Format_RGB32);
      r.imagem.fill(kPapel);
      pintor.emplace(&r.imagem);
      pintor->setRenderHint(QPainter::TextAntialiasing, true);
      if (o_.contornos) {
        pintor->setPen(kContorno);
        for (int i = 0; i < o_.geometria.colunas; ++i) {
          const Caixa c = CaixaDaEtiqueta(o_.geometria, i, o_.dpi);
          pintor->drawRect(c.x, c.y, c.largura - 1, c.altura - 1);
        }
      }
    }
    QPainter* p = pintor ? &*pintor : nullptr;
    pontoH_ = f.pontoH;
    pontoV_ = f.pontoV;
    r.elementos.reserve(f.registros.size());
    for (const auto& reg : f.registros) {
      ElementoDesenhado e;
      e.linha = reg.linha;
      e.registro = reg.bruto;
      if (const auto* t = std::get_if<RegistroTexto>(&reg.conteudo))
        Texto(p, reg, *t, e);
      else if (const auto* b = std::get_if<RegistroBarras>(&reg.conteudo))
        Barras(p, reg, *b, e);
      else if (const auto* g = std::get_if<RegistroGrafico>(&reg.conteudo))
        Grafico(p, reg, *g, e);
      else if (const auto* r = std::get_if<RegistroRecusado>(&reg.conteudo))
        Recusado(p, reg, *r, e);
      else
        Figura(p, reg, std::get<RegistroImagem>(reg.conteudo), e);
      r.elementos.push_back(std::move(e));
    }
    return r;
  }

private:
  void Problema(int linha, std::string msg) { problema_(render::Problema{linha, std::move(msg)}); }

  int Pontos(int valor, UnidadePpla unidade) const {
    return o_.campoEmPontos ? valor : ParaPontos(valor, unidade, o_.dpi);
  }

  int Escalar(int pontos203) const {
    return std::max(1, static_cast<int>(std::lround(pontos203 * o_.dpi / 203.0)));
  }

  // How far from its anchor an element can still reach the picture, in the element's own
  // dots: characters beyond are not drawn.
  double Alcance(const Registro& reg) const {
    const double ax = Pontos(reg.horizontal, reg.unidade), ay = Pontos(reg.vertical, reg.unidade);
    return (ax + ay + largura_ + altura_) / std::min(pontoH_, pontoV_);
  }

  // Sets the painter to the element's coordinates and fills in its box and label.
  void Posicionar(QPainter* p, const Registro& reg, int rotacao, const Peca& peca,
                  ElementoDesenhado& e) const {
    const double ax = Pontos(reg.horizontal, reg.unidade);
    const int linha = Pontos(reg.vertical, reg.unidade);
    const bool baixo = o_.origem == Origem::Baixo;
    const double ay = baixo ? altura_ - linha : linha;
    QTransform t;
    t.translate(ax, ay);
    t.scale(pontoH_, pontoV_);       // the dot size: D22 makes every element twice as large
    t.rotate(90.0 * (rotacao - 1));  // clockwise as the label is read
    t.translate(-peca.ancoraX, baixo ? -peca.altura : 0);
    if (p) p->setTransform(t);

    const QRectF r = t.mapRect(QRectF(0, 0, peca.largura, peca.altura));
    e.caixa.x = Limitado(std::floor(r.left() + 1e-6));
    e.caixa.y = Limitado(std::floor(r.top() + 1e-6));
    e.caixa.largura = Limitado(std::ceil(r.right() - 1e-6)) - e.caixa.x;
    e.caixa.altura = Limitado(std::ceil(r.bottom() - 1e-6)) - e.caixa.y;
    for (int i = 0; i < o_.geometria.colunas; ++i) {
      const Caixa c = CaixaDaEtiqueta(o_.geometria, i, o_.dpi);
      if (ax >= c.x && ax < c.Direita()) {
        e.etiqueta = i;
        e.dentro = c.Contem(e.caixa);
      }
    }
  }

  void Texto(QPainter* p, const Registro& reg, const RegistroTexto& t, ElementoDesenhado& e) {
    e.tipo = TipoElemento::Texto;
    if (t.fonte == '9') return TextoSuave(p, reg, t, e);
    const CelulaFonte c = CelulaDaFonte(t.fonte, t.pontos, o_.dpi);
    // In doubles: thousands of characters of a large font at a large multiplier overflow int.
    const double n = static_cast<double>(reg.dados.size());
    Peca peca;
    peca.largura = n > 0 ? (n * (c.largura + c.espaco) - c.espaco) * t.multH : 0;
    peca.altura = static_cast<double>(c.altura) * t.multV;
    Posicionar(p, reg, t.rotacao, peca, e);
    if (!p) return;
    const double alcance = Alcance(reg);
    if (t.reverso)
      p->fillRect(QRectF(0, 0, std::min(peca.largura, alcance), peca.altura), kTinta);
    fonte_->Desenhar(*p, reg.dados, c, t.multH, t.multV, 0, 0, t.reverso ? kPapel : kTinta,
                     alcance);
  }

  double DaFonte(const MedidaFonte& m) const {
    return m.emPontos ? m.valor * o_.dpi / 72.0 : m.valor;
  }

  // Font 9: the smooth font at its points, or a scalable font at its record's height and width.
  void TextoSuave(QPainter* p, const Registro& reg, const RegistroTexto& t, ElementoDesenhado& e) {
    double altura = 0, em = 0;
    if (t.escalavel) {
      altura = std::max(1.0, std::round(DaFonte(t.altura)));
      em = std::max(1.0, std::round(DaFonte(t.largura)));
    } else {
      altura = em = CelulaDaFonte('9', t.pontos, o_.dpi).altura;
    }
    Peca peca;
    peca.largura = std::ceil(static_cast<double>(LarguraSuave(reg.dados)) * em / 1000.0 * t.multH);
    peca.altura = altura * t.multV;
    Posicionar(p, reg, t.rotacao, peca, e);
    if (!p) return;
    const double alcance = Alcance(reg);
    if (t.reverso)
      p->fillRect(QRectF(0, 0, std::min(peca.largura, alcance), peca.altura), kTinta);
    if (!suave_) suave_.emplace();
    suave_->Desenhar(*p, reg.dados, altura, em, t.multH, t.multV, 0, 0,
                     t.reverso ? kPapel : kTinta, alcance);
  }

  // A record the printer would not print as sent: a crossed box where it would be.
  void Recusado(QPainter* p, const Registro& reg, const RegistroRecusado& r,
                ElementoDesenhado& e) {
    Peca peca;
    if (r.comoTexto && !reg.dados.empty()) {
      // The cells of a middle-sized font, one per character.
      const CelulaFonte c = CelulaDaFonte('2', 0, o_.dpi);
      peca.largura = static_cast<double>(reg.dados.size()) * (c.largura + c.espaco);
      peca.altura = c.altura;
    } else {
      peca.largura = peca.altura = Escalar(64);
    }
    e.erro = r.motivo;
    e.tipo = TipoElemento::Erro;
    Posicionar(p, reg, r.rotacao, peca, e);
    if (p) Cruz(*p, peca);
  }

  void Barras(QPainter* p, const Registro& reg, const RegistroBarras& b, ElementoDesenhado& e) {
    const bool digitos = std::isupper(static_cast<unsigned char>(b.tipo));
    // Widths 0 and height 000 take the printer's defaults.
    const int fina = b.fina > 0 ? b.fina : Escalar(kFinaPadrao203);
    const int larga = b.larga > 0 ? b.larga : kRazaoPadrao * fina;
    const int alturaBarras =
        b.altura > 0 ? std::max(1, Pontos(b.altura, reg.unidade)) : Escalar(kAlturaPadrao203);
    // W1I and W1J are Code 128 with subsets chosen by the printer: bars, not a matrix.
    const bool matriz = std::string_view("WwZzUu").find(b.tipo) != std::string_view::npos &&
                        !((b.tipo == 'W' || b.tipo == 'w') && (b.tipoW == 'I' || b.tipoW == 'J'));
    const bool pdf = b.tipo == 'Z' || b.tipo == 'z';
    // MaxiCode is one inch across whatever the record says: 30 modules.
    const int modulo2d = b.tipo == 'U' || b.tipo == 'u' ? std::max(1, o_.dpi / 30)
                         : std::max(b.larga, b.fina) > 0
                             ? std::max(b.larga, b.fina)
                             : Escalar(pdf ? kModuloPdf417Padrao203 : kModulo2dPadrao203);
    SimboloBarras s = matriz ? CodificarBarras(b.tipo, 0, modulo2d, reg.dados, b.tipoW)
                             : CodificarBarras(b.tipo, larga, fina, reg.dados, b.tipoW);
    if (!s.erro.empty()) return ErroBarras(p, reg, b, s, alturaBarras, digitos, e);
    if (matriz) return Matriz(p, reg, b, s, e);

    e.tipo = TipoElemento::Barras;
    e.simbologia = s.nome;
    const int x = s.modulo;
    const bool ean = s.leiaute != LeiauteDigitos::Centro;
    // The digit line: EAN and UPC digits take the 7 modules of their symbol character.
    CelulaFonte c;
    if (ean) {
      c = {9 * x, 6 * x, x};
    } else {
      const int alturaMinima = static_cast<int>(std::lround(10.0 * o_.dpi / 203));
      c.altura = std::max(9 * x, alturaMinima);
      c.largura = std::max(1, c.altura * 2 / 3);
      c.espaco = std::max(1, c.altura / 9);
    }
    const double topoDigitos = alturaBarras + x;
    const double passo = c.largura + c.espaco;

    struct Grupo {
      std::string texto;
      double x;  // from the first bar
    };
    std::vector<Grupo> grupos;
    std::vector<std::pair<int, int>> guardas;  // module ranges whose bars run into the digits
    const std::string& l = s.legivel;
    const double meio = x / 2.0;
    if (digitos) {
      switch (s.leiaute) {
        case LeiauteDigitos::Ean13:
          if (l.size() == 13)
            grupos = {{l.substr(0, 1), -7.0 * x}, {l.substr(1, 6), 3.0 * x + meio},
                      {l.substr(7, 6), 50.0 * x + meio}};
          guardas = {{0, 3}, {45, 50}, {92, 95}};
          break;
        case LeiauteDigitos::Ean8:
          if (l.size() == 8)
            grupos = {{l.substr(0, 4), 3.0 * x + meio}, {l.substr(4, 4), 36.0 * x + meio}};
          guardas = {{0, 3}, {31, 36}, {64, 67}};
          break;
        case LeiauteDigitos::UpcA:
          if (l.size() == 12)
            grupos = {{l.substr(0, 1), -7.0 * x}, {l.substr(1, 5), 10.0 * x + meio},
                      {l.substr(6, 5), 50.0 * x + meio}, {l.substr(11, 1), 96.0 * x}};
          guardas = {{0, 10}, {45, 50}, {85, 95}};
          break;
        case LeiauteDigitos::UpcE:
          if (l.size() == 8)
            grupos = {{l.substr(0, 1), -7.0 * x}, {l.substr(1, 6), 3.0 * x + meio},
                      {l.substr(7, 1), 52.0 * x}};
          guardas = {{0, 3}, {45, 51}};
          break;
        case LeiauteDigitos::Centro: {
          const double largura = static_cast<double>(l.size()) * passo - c.espaco;
          grupos = {{l, (s.largura - largura) / 2}};
          break;
        }
      }
    }

    double minX = 0, maxX = s.largura;
    for (const auto& g : grupos) {
      minX = std::min(minX, g.x);
      maxX = std::max(maxX, g.x + static_cast<double>(g.texto.size()) * passo - c.espaco);
    }
    Peca peca;
    peca.ancoraX = std::ceil(-minX);
    peca.largura = peca.ancoraX + std::ceil(maxX);
    peca.altura = digitos ? topoDigitos + c.altura : alturaBarras;
    Posicionar(p, reg, b.rotacao, peca, e);
    if (!p) return;

    const double alturaGuarda = ean ? topoDigitos + c.altura / 2.0 : alturaBarras;
    int xBarra = static_cast<int>(peca.ancoraX);
    int modulo = 0;
    for (std::size_t i = 0; i < s.pontos.size(); ++i) {
      if (i % 2 == 0) {
        const bool guarda = std::any_of(guardas.begin(), guardas.end(), [&](auto g) {
          return modulo >= g.first && modulo < g.second;
        });
        p->fillRect(QRectF(xBarra, 0, s.pontos[i], guarda ? alturaGuarda : alturaBarras), kTinta);
      }
      xBarra += s.pontos[i];
      modulo += s.modulos[i];
    }
    for (const auto& g : grupos)
      fonte_->Desenhar(*p, g.texto, c, 1, 1, peca.ancoraX + g.x, topoDigitos, kTinta);
  }

  // A two-dimensional symbol, module by module.
  void Matriz(QPainter* p, const Registro& reg, const RegistroBarras& b, const SimboloBarras& s,
              ElementoDesenhado& e) {
    e.tipo = TipoElemento::Barras;
    e.simbologia = s.nome;
    Peca peca;
    const double alturaLinha = s.alturaLinha > 0 ? s.alturaLinha
                               : s.hexagonal     ? s.modulo * 0.866
                                                 : s.modulo;
    const double meio = s.hexagonal ? s.modulo / 2.0 : 0;
    peca.largura = static_cast<double>(s.colunas) * s.modulo + meio;
    peca.altura = static_cast<double>(s.linhas) * alturaLinha;
    Posicionar(p, reg, b.rotacao, peca, e);
    if (!p) return;
    for (int y = 0; y < s.linhas; ++y)
      for (int x = 0; x < s.colunas; ++x)
        if (s.matriz[static_cast<std::size_t>(y) * s.colunas + x])
          p->fillRect(QRectF(x * s.modulo + (y % 2 ? meio : 0), y * alturaLinha, s.modulo,
                             alturaLinha),
                      kTinta);
    if (s.hexagonal) {
      // The finder: three dark rings in the middle, which zint leaves to its raster output.
      const QPointF centro(peca.largura / 2, peca.altura / 2);
      p->save();
      p->setBrush(Qt::NoBrush);
      for (int anel = 1; anel <= 3; ++anel) {
        p->setPen(QPen(kTinta, s.modulo * 0.9));
        const double raio = (2 * anel - 1) * s.modulo * 0.95;
        p->drawEllipse(centro, raio, raio);
      }
      p->restore();
    }
  }

  // Record X: a line is a filled rectangle; a box, four of them.
  void Grafico(QPainter* p, const Registro& reg, const RegistroGrafico& g, ElementoDesenhado& e) {
    e.tipo = TipoElemento::Grafico;
    const bool linha = g.forma == 'l' || g.forma == 'L';
    Peca peca;
    peca.largura = Pontos(g.largura, reg.unidade);
    peca.altura = Pontos(g.altura, reg.unidade);
    if (peca.largura <= 0 || peca.altura <= 0)
      Problema(reg.linha, std::string(linha ? "linha" : "caixa") +
                              " de largura ou altura 0 não aparece na etiqueta");
    Posicionar(p, reg, g.rotacao, peca, e);
    if (!p) return;
    if (linha) return p->fillRect(QRectF(0, 0, peca.largura, peca.altura), kTinta);
    const double h = std::min<double>(Pontos(g.espessuraH, reg.unidade), peca.altura / 2);
    const double v = std::min<double>(Pontos(g.espessuraV, reg.unidade), peca.largura / 2);
    p->fillRect(QRectF(0, 0, peca.largura, h), kTinta);
    p->fillRect(QRectF(0, peca.altura - h, peca.largura, h), kTinta);
    p->fillRect(QRectF(0, 0, v, peca.altura), kTinta);
    p->fillRect(QRectF(peca.largura - v, 0, v, peca.altura), kTinta);
  }

  // Record Y: the picture stored under its name, each dot multiplied.
  void Figura(QPainter* p, const Registro& reg, const RegistroImagem& im, ElementoDesenhado& e) {
    const Imagem* img = im.imagem.get();
    if (!img || img->largura == 0) {
      const std::string erro = "imagem " + reg.dados +
                               (img ? " não pôde ser lida (veja a sua carga com STX I)"
                                    : " não foi carregada com STX I antes deste formato");
      Peca peca;
      peca.largura = peca.altura = Escalar(64);
      return CaixaDeErro(p, reg, im.rotacao, peca, erro, e);
    }
    e.tipo = TipoElemento::Imagem;
    Peca peca;
    peca.largura = static_cast<double>(img->largura) * im.multH;
    peca.altura = static_cast<double>(img->altura) * im.multV;
    Posicionar(p, reg, im.rotacao, peca, e);
    if (!p) return;
    // Runs of ink, row by row: no copy of the picture at the printer's size.
    for (int y = 0; y < img->altura; ++y) {
      const std::uint8_t* linha = img->pontos.data() + static_cast<std::size_t>(y) * img->largura;
      for (int x = 0; x < img->largura;) {
        if (!linha[x]) {
          ++x;
          continue;
        }
        int fim = x;
        while (fim < img->largura && linha[fim]) ++fim;
        p->fillRect(QRectF(static_cast<double>(x) * im.multH, static_cast<double>(y) * im.multV,
                           static_cast<double>(fim - x) * im.multH, im.multV),
                    kTinta);
        x = fim;
      }
    }
  }

  // Data the symbology refuses: a crossed box where the symbol would be, never nothing.
  void ErroBarras(QPainter* p, const Registro& reg, const RegistroBarras& b,
                  const SimboloBarras& s, int alturaBarras, bool digitos, ElementoDesenhado& e) {
    e.simbologia = s.nome;
    const int x = std::max(1, b.fina);
    const char letra = static_cast<char>(std::toupper(static_cast<unsigned char>(b.tipo)));
    const double modulos = letra == 'F' || letra == 'B' ? 95
                           : letra == 'G'               ? 67
                           : letra == 'C'               ? 51
                           : letra == 'W'               ? 25
                                                        : 11.0 * std::max<std::size_t>(1, reg.dados.size()) + 35;
    Peca peca;
    peca.largura = std::max(16.0, modulos * x);
    peca.altura = letra == 'W' ? peca.largura
                               : std::max(16, alturaBarras + (digitos ? 10 * x : 0));
    CaixaDeErro(p, reg, b.rotacao, peca, s.erro, e);
  }

  void CaixaDeErro(QPainter* p, const Registro& reg, int rotacao, const Peca& peca,
                   const std::string& erro, ElementoDesenhado& e) {
    e.tipo = TipoElemento::Erro;
    e.erro = erro;
    Problema(reg.linha, erro);
    Posicionar(p, reg, rotacao, peca, e);
    if (p) Cruz(*p, peca);
  }

  void Cruz(QPainter& pintor, const Peca& peca) const {
    QPainter* p = &pintor;
    const double espessura = std::max(2.0, o_.dpi / 100.0);
    QPen caneta(kErro, espessura);
    caneta.setJoinStyle(Qt::MiterJoin);
    p->setPen(caneta);
    p->setBrush(Qt::NoBrush);
    const QRectF r(espessura / 2, espessura / 2, peca.largura - espessura,
                   peca.altura - espessura);
    p->drawRect(r);
    p->drawLine(r.topLeft(), r.bottomRight());
    p->drawLine(r.bottomLeft(), r.topRight());
  }

  const OpcoesRender& o_;
  const AoProblema& problema_;
  std::optional<FonteCelulas> fonte_;  // made at the first picture: measuring needs no font
  std::optional<FonteSuave> suave_;
  int largura_ = 0, altura_ = 0;
  int pontoH_ = 1, pontoV_ = 1;  // the form's dot size
};

}  // namespace

Origem OrigemDoPerfil(Perfil p) { return p == Perfil::Elgin ? Origem::Cima : Origem::Baixo; }

void AplicarPerfil(OpcoesRender& o, Perfil p) {
  o.origem = OrigemDoPerfil(p);
  o.campoEmPontos = p == Perfil::Elgin;
}

namespace {

void ConferirOpcoes(const OpcoesRender& opcoes) {
  if (opcoes.dpi != 203 && opcoes.dpi != 300 && opcoes.dpi != 600)
    throw std::invalid_argument("resolução " + std::to_string(opcoes.dpi) +
                                " dpi: use 203, 300 ou 600");
  const Geometria& g = opcoes.geometria;
  const double pontos = static_cast<double>(MmParaPontos(g.larguraFolhaMm, opcoes.dpi)) *
                        MmParaPontos(g.alturaEtiquetaMm, opcoes.dpi);
  if (g.colunas < 1 || g.larguraEtiquetaMm <= 0 || g.alturaEtiquetaMm <= 0 ||
      g.larguraFolhaMm <= 0 || pontos > 64e6)
    throw std::invalid_argument("tamanho de etiqueta inválido");
}

void Percorrer(std::string_view fluxo, const OpcoesRender& opcoes, bool pintar,
               const AoDesenhado& desenhado, const AoProblema& problema) {
  ConferirOpcoes(opcoes);
  if (pintar && !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    throw std::logic_error("desenhar etiquetas precisa de uma QGuiApplication (AmbienteGrafico)");
  Desenhista d(opcoes, problema);
  PercorrerFluxoPpla(
      fluxo, opcoes.unidadeInicial,
      [&](Formulario& f) {
        FormularioDesenhado r = d.Desenhar(f, pintar);
        desenhado(r);
      },
      problema);
}

}  // namespace

void RenderizarCada(std::string_view fluxo, const OpcoesRender& opcoes,
                    const AoDesenhado& desenhado, const AoProblema& problema) {
  Percorrer(fluxo, opcoes, true, desenhado, problema);
}

void MedirCada(std::string_view fluxo, const OpcoesRender& opcoes, const AoDesenhado& medido,
               const AoProblema& problema) {
  Percorrer(fluxo, opcoes, false, medido, problema);
}

Resultado Renderizar(std::string_view fluxo, const OpcoesRender& opcoes) {
  Resultado r;
  RenderizarCada(
      fluxo, opcoes, [&r](FormularioDesenhado& f) { r.formularios.push_back(std::move(f)); },
      [&r](Problema p) { r.problemas.push_back(std::move(p)); });
  std::stable_sort(r.problemas.begin(), r.problemas.end(),
                   [](const auto& a, const auto& b) { return a.linha < b.linha; });
  return r;
}

AmbienteGrafico::AmbienteGrafico() {
  if (QCoreApplication::instance()) return;
  // Pictures only: never ask for a display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Without a login session Qt warns about the runtime folder on every start: give it one.
  if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
    if (const auto pasta = platform::PastaDeExecucaoPropria(); !pasta.empty())
      qputenv("XDG_RUNTIME_DIR", pasta.string().c_str());
  }
  PrepararFontesDoPrograma();
  app_ = std::make_unique<QGuiApplication>(argc_, argv_);
  CarregarFontesDoPrograma();
}

AmbienteGrafico::~AmbienteGrafico() = default;

}  // namespace render
