#include "PreVisualizacaoImpressao.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <functional>

#include "Teclado.h"
#include "labels/MensagensTrabalho.h"
#include "render/LeitorPpla.h"

namespace app {

namespace {

const QColor kContornoAviso(235, 120, 0);
constexpr int kMargem = 8;          // around the pictures, screen pixels
constexpr int kVizinhas = 4;        // rows kept drawn above and below the screen
constexpr std::size_t kFatia = 200; // rows checked per turn of the event loop

// The row's picture at the printer's resolution, with every element that has a warning outlined;
// `avisos` gets how many.
QImage DesenharLinha(const render::LinhaSimulada& l, const render::OpcoesTrabalho& o, int* avisos) {
  QImage imagem;
  std::vector<render::Caixa> marcadas;
  render::RenderizarCada(
      l.fluxo, o.render,
      [&](render::FormularioDesenhado& f) {
        if (imagem.isNull()) imagem = std::move(f.imagem);  // a row is one form
        for (const auto& e : f.elementos)
          if (const auto a = render::AvisoDoElemento(e, o)) marcadas.push_back(a->caixa);
      },
      [](const render::Problema&) {});
  if (imagem.isNull()) {
    const auto& g = o.render.geometria;
    imagem = QImage(render::MmParaPontos(g.larguraFolhaMm, o.render.dpi),
                    render::MmParaPontos(g.alturaEtiquetaMm, o.render.dpi), QImage::Format_RGB32);
    imagem.fill(Qt::white);
  }
  if (avisos) *avisos = static_cast<int>(marcadas.size());
  if (marcadas.empty()) return imagem;
  QPainter p(&imagem);
  const int espessura = std::max(2, o.render.dpi / 60);
  p.setPen(QPen(kContornoAviso, espessura));
  p.setBrush(Qt::NoBrush);
  for (const auto& c : marcadas)
    p.drawRect(QRect(c.x - espessura, c.y - espessura, c.largura + 2 * espessura,
                     c.altura + 2 * espessura));
  return imagem;
}

// The records to go to. Its keys and wheel change the choice while it is closed, and Qt reports
// that as a choice made (activated) like one picked from the open list: it says which it was.
class ListaDeRegistros final : public QComboBox {
public:
  using QComboBox::QComboBox;
  bool PorTecla() const { return porTecla_; }

protected:
  void keyPressEvent(QKeyEvent* e) override {
    porTecla_ = true;
    QComboBox::keyPressEvent(e);
    porTecla_ = false;
  }
  void wheelEvent(QWheelEvent* e) override {
    porTecla_ = true;
    QComboBox::wheelEvent(e);
    porTecla_ = false;
  }

private:
  bool porTecla_ = false;
};

}  // namespace

// The rows, drawn only where the screen shows them. A scroll area of its own rather than a
// widget per row: ten thousand rows would be ten thousand widgets and a height past Qt's limit.
class FolhasPrevia final : public QAbstractScrollArea {
public:
  FolhasPrevia(const render::TrabalhoSimulado& s, QWidget* pai) : QAbstractScrollArea(pai), s_(s) {
    setObjectName("Rolagem");
    setFocusPolicy(Qt::StrongFocus);
    // A row the same as the one before (the copies of a record) is drawn once, with its count.
    for (std::size_t i = 0; i < s_.linhas.size(); ++i) {
      if (!grupos_.empty()) {
        const auto& anterior = s_.linhas[grupos_.back().primeira];
        if (anterior.fluxo == s_.linhas[i].fluxo && anterior.registros == s_.linhas[i].registros) {
          ++grupos_.back().vezes;
          continue;
        }
      }
      grupos_.push_back({i, 1});
    }
    viewport()->setAutoFillBackground(true);
    QPalette pal = viewport()->palette();
    pal.setColor(QPalette::Window, QColor(0xE8, 0xE8, 0xE8));
    viewport()->setPalette(pal);
  }

  // Screen pixels per printer dot.
  void DefinirEscala(double escala) {
    escala_ = escala;
    guardadas_.clear();
    Ajustar();
    viewport()->update();
  }

  QSize Figura() const {
    const auto& g = s_.opcoes.render.geometria;
    const int dpi = s_.opcoes.render.dpi;
    return {std::max(1, static_cast<int>(std::lround(render::MmParaPontos(g.larguraFolhaMm, dpi) * escala_))),
            std::max(1, static_cast<int>(std::lround(render::MmParaPontos(g.alturaEtiquetaMm, dpi) * escala_)))};
  }
  int AlturaLegenda() const { return fontMetrics().height() + 4; }
  int AlturaLinha() const { return AlturaLegenda() + Figura().height() + 2 * kMargem; }
  std::size_t Guardadas() const { return guardadas_.size(); }
  std::size_t Grupos() const { return grupos_.size(); }
  const GrupoPrevia& Grupo(std::size_t g) const { return grupos_[g]; }
  // The group that holds row `linha`.
  std::size_t GrupoDaLinha(std::size_t linha) const {
    const auto it = std::upper_bound(grupos_.begin(), grupos_.end(), linha,
                                     [](std::size_t l, const GrupoPrevia& g) { return l < g.primeira; });
    return it == grupos_.begin() ? 0 : static_cast<std::size_t>(it - grupos_.begin() - 1);
  }
  // The group at the top of the screen.
  std::size_t NoTopo() const { return static_cast<std::size_t>(verticalScrollBar()->value() / AlturaLinha()); }
  // Scrolls so that group `g` is at the top (as far as the end allows).
  void IrPara(qint64 g) {
    g = std::clamp<qint64>(g, 0, std::max<qint64>(0, static_cast<qint64>(grupos_.size()) - 1));
    verticalScrollBar()->setValue(static_cast<int>(std::min<qint64>(g * AlturaLinha(), INT32_MAX)));
  }
  // Whole rows a screen shows, at least one.
  int PorTela() const { return std::max(1, viewport()->height() / AlturaLinha()); }

  std::function<void(int passo)> zoom;

protected:
  // Ctrl+wheel zooms rather than scrolls; a notch of the wheel is one row.
  void wheelEvent(QWheelEvent* e) override {
    if ((e->modifiers() & Qt::ControlModifier) && zoom) {
      zoom(e->angleDelta().y() > 0 ? 25 : -25);
      e->accept();
      return;
    }
    roda_ += e->angleDelta().y();
    const int notches = roda_ / 120;
    roda_ -= notches * 120;
    if (notches != 0) IrPara(static_cast<qint64>(NoTopo()) - notches + (AlinhadoNoTopo() ? 0 : notches > 0 ? 1 : 0));
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() - e->angleDelta().x() / 4);
    e->accept();
  }

  // Up and Down move by a row, PgUp and PgDn by a screen of rows, Home and End to either end.
  void keyPressEvent(QKeyEvent* e) override {
    const auto topo = static_cast<qint64>(NoTopo());
    const qint64 ultima = static_cast<qint64>(grupos_.size()) - 1;
    switch (e->key()) {
      case Qt::Key_Up: IrPara(AlinhadoNoTopo() ? topo - 1 : topo); break;
      case Qt::Key_Down: IrPara(topo + 1); break;
      case Qt::Key_PageUp: IrPara(topo - PorTela()); break;
      case Qt::Key_PageDown: IrPara(topo + PorTela()); break;
      case Qt::Key_Home: IrPara(0); break;
      case Qt::Key_End: IrPara(ultima); break;
      default: QAbstractScrollArea::keyPressEvent(e); return;
    }
    e->accept();
  }

  void resizeEvent(QResizeEvent* e) override {
    QAbstractScrollArea::resizeEvent(e);
    Ajustar();
  }

  void paintEvent(QPaintEvent*) override {
    QPainter p(viewport());
    const int alturaLinha = AlturaLinha();
    const qint64 topo = verticalScrollBar()->value();
    const int x = kMargem - horizontalScrollBar()->value();
    const auto n = static_cast<qint64>(grupos_.size());
    const qint64 primeira = std::min(n, topo / alturaLinha);
    const qint64 ultima = std::min(n - 1, (topo + viewport()->height()) / alturaLinha);
    for (qint64 i = primeira; i <= ultima; ++i) {
      const int y = static_cast<int>(i * alturaLinha - topo);
      const GrupoPrevia& grupo = grupos_[static_cast<std::size_t>(i)];
      const auto& [pixmap, avisos] = Desenhada(static_cast<std::size_t>(i));
      const auto& l = s_.linhas[grupo.primeira];
      const auto de = static_cast<std::int64_t>(grupo.primeira) + 1;
      QString legenda = QString::fromStdString(
          grupo.vezes == 1 ? "Carreira " + labels::Milhares(de)
                           : "Carreiras " + labels::Milhares(de) + " a " +
                                 labels::Milhares(de + static_cast<std::int64_t>(grupo.vezes) - 1) + " — × " +
                                 labels::Milhares(static_cast<std::int64_t>(grupo.vezes)));
      if (l.quantidade > 1) legenda += QString::fromStdString(" — " + labels::Plural(l.quantidade, "cópia", "cópias"));
      QStringList nomes;
      for (const auto& r : l.registros)
        if (!r.empty() && !nomes.contains(QString::fromStdString(r))) nomes << QString::fromStdString(r);
      if (!nomes.isEmpty()) legenda += QString::fromUtf8(" — ") + nomes.join(", ");
      if (avisos > 0) legenda += QString::fromStdString(" — " + labels::Plural(avisos, "aviso", "avisos"));
      p.setPen(avisos > 0 ? QColor(0xB0, 0, 0) : palette().color(QPalette::WindowText));
      p.drawText(QRect(x, y + kMargem, viewport()->width(), AlturaLegenda()),
                 Qt::AlignLeft | Qt::AlignVCenter, legenda);
      const QRect figura(QPoint(x, y + kMargem + AlturaLegenda()), pixmap.size());
      p.drawPixmap(figura.topLeft(), pixmap);
      p.setPen(QColor(0x99, 0x99, 0x99));
      p.drawRect(figura.adjusted(-1, -1, 0, 0));
    }
    // Pictures that scrolled away are dropped: memory stays that of one screen.
    for (auto it = guardadas_.begin(); it != guardadas_.end();) {
      const auto i = static_cast<qint64>(it->first);
      if (i < primeira - kVizinhas || i > ultima + kVizinhas) it = guardadas_.erase(it);
      else ++it;
    }
  }

private:
  struct Guardada {
    QPixmap pixmap;
    int avisos = 0;
  };

  bool AlinhadoNoTopo() const { return verticalScrollBar()->value() % AlturaLinha() == 0; }

  const Guardada& Desenhada(std::size_t i) {
    auto it = guardadas_.find(i);
    if (it != guardadas_.end()) return it->second;
    Guardada g;
    const QImage img = DesenharLinha(s_.linhas[grupos_[i].primeira], s_.opcoes, &g.avisos);
    g.pixmap = QPixmap::fromImage(img.scaled(Figura(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    return guardadas_.emplace(i, std::move(g)).first->second;
  }

  void Ajustar() {
    const qint64 total = static_cast<qint64>(grupos_.size()) * AlturaLinha();
    const qint64 maximo = std::max<qint64>(0, total - viewport()->height());
    verticalScrollBar()->setRange(0, static_cast<int>(std::min<qint64>(maximo, INT32_MAX)));
    verticalScrollBar()->setPageStep(PorTela() * AlturaLinha());
    verticalScrollBar()->setSingleStep(AlturaLinha());
    horizontalScrollBar()->setRange(0, std::max(0, Figura().width() + 2 * kMargem - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
  }

  const render::TrabalhoSimulado& s_;
  std::vector<GrupoPrevia> grupos_;
  int roda_ = 0;  // wheel turned, in eighths of a degree, short of a notch
  double escala_ = 1;
  std::map<std::size_t, Guardada> guardadas_;
};

TF_PreVisualizacaoImpressao::TF_PreVisualizacaoImpressao(render::TrabalhoSimulado simulacao, QWidget* dono,
                                                         std::function<void()> imprimir)
    : QWidget(dono, Qt::Window), simulacao_(std::move(simulacao)), imprimir_(std::move(imprimir)) {
  setObjectName("TF_PreVisualizacaoImpressao");
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QString::fromUtf8("Pré-visualização da impressão"));
  QSize tamanho(760, 560);
  if (const QScreen* tela = dono ? dono->screen() : QGuiApplication::primaryScreen())
    tamanho = tamanho.boundedTo(tela->availableGeometry().size() - QSize(16, 48));
  resize(tamanho);

  auto* layout = new QVBoxLayout(this);
  auto* topo = new QHBoxLayout;
  lblResumo = new QLabel(this);
  lblResumo->setObjectName("lblResumo");
  lblResumo->setWordWrap(true);
  lblResumo->setText(QString::fromStdString(simulacao_.linhas.empty() ? simulacao_.motivo
                                                                      : render::ResumoDaPrevia(simulacao_.linhas)));
  topo->addWidget(lblResumo, 1);
  topo->addWidget(new QLabel("Zoom:", this));
  sldZoom = new QSlider(Qt::Horizontal, this);
  sldZoom->setObjectName("sldZoom");
  sldZoom->setRange(25, 400);
  sldZoom->setValue(zoom_);
  sldZoom->setFixedWidth(120);
  sldZoom->setFocusPolicy(Qt::NoFocus);  // the keys move through the rows
  topo->addWidget(sldZoom);
  lblZoom = new QLabel(this);
  lblZoom->setObjectName("lblZoom");
  lblZoom->setMinimumWidth(lblZoom->fontMetrics().horizontalAdvance("400%") + 4);
  lblZoom->setText(QString("%1%").arg(zoom_));
  topo->addWidget(lblZoom);
  btnImprimir = new QPushButton(QString::fromUtf8("&Imprimir"), this);
  btnImprimir->setObjectName("btnImprimir");
  btnImprimir->setToolTip(QString::fromUtf8("Imprime este trabalho (Ctrl+P)"));
  btnImprimir->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
  btnImprimir->setEnabled(imprimir_ != nullptr && !simulacao_.linhas.empty());
  btnImprimir->setFocusPolicy(Qt::TabFocus);
  topo->addWidget(btnImprimir);
  layout->addLayout(topo);

  folhas_ = new FolhasPrevia(simulacao_, this);
  Rolagem = folhas_;

  // The job's records, to go to each; a free-text job has none.
  auto* ir = new QHBoxLayout;
  // Alt+I is "Imprimir"'s.
  auto* lblIr = new QLabel(QString::fromUtf8("Ir &para:"), this);
  cbxRegistros = new ListaDeRegistros(this);
  cbxRegistros->setObjectName("cbxRegistros");
  cbxRegistros->setMaxVisibleItems(20);
  cbxRegistros->setFocusPolicy(Qt::TabFocus);
  lblIr->setBuddy(cbxRegistros);
  for (std::size_t g = 0; g < folhas_->Grupos(); ++g)
    for (const auto& r : simulacao_.linhas[folhas_->Grupo(g).primeira].registros)
      if (!r.empty() && primeiraDoRegistro_.emplace(r, g).second) cbxRegistros->addItem(QString::fromStdString(r));
  ir->addWidget(lblIr);
  ir->addWidget(cbxRegistros, 1);
  lblIr->setVisible(cbxRegistros->count() > 0);
  cbxRegistros->setVisible(cbxRegistros->count() > 0);
  layout->addLayout(ir);

  lblAvisos = new QLabel(this);
  lblAvisos->setObjectName("lblAvisos");
  lblAvisos->setTextFormat(Qt::RichText);
  lblAvisos->setWordWrap(false);
  lblAvisos->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  layout->addWidget(lblAvisos);
  lstAvisos = new QListWidget(this);
  lstAvisos->setObjectName("lstAvisos");
  lstAvisos->setMaximumHeight(140);
  lstAvisos->hide();
  layout->addWidget(lstAvisos);

  folhas_->zoom = [this](int passo) { DefinirZoom(zoom_ + passo); };
  layout->addWidget(folhas_, 1);

  connect(sldZoom, &QSlider::valueChanged, this, [this](int v) { DefinirZoom(v); });
  // The arrows walk the records with the rows following and the focus staying in the list;
  // Enter, or a record picked from the open list, takes the focus to the rows.
  connect(cbxRegistros, &QComboBox::currentIndexChanged, this, [this](int i) {
    if (i >= 0) IrParaRegistro(cbxRegistros->itemText(i).toStdString());
  });
  connect(cbxRegistros, &QComboBox::activated, this, [this](int i) {
    IrParaRegistro(cbxRegistros->itemText(i).toStdString());
    if (!static_cast<ListaDeRegistros*>(cbxRegistros)->PorTecla()) folhas_->setFocus();
  });
  new EnterExecuta(cbxRegistros, [this] { folhas_->setFocus(); });
  // Where the keys go is seen: the rows and the warnings' link draw no focus of their own.
  new MolduraFoco(this);
  connect(lblAvisos, &QLabel::linkActivated, this, [this] {
    lstAvisos->setVisible(!lstAvisos->isVisible());
    MostrarAvisos();
  });
  // A warning names its record first ("Produto 3: …"): its row is one click away.
  connect(lstAvisos, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
    const QString t = item->text();
    IrParaRegistro(t.left(t.indexOf(':')).toStdString());
  });
  connect(lstAvisos, &QListWidget::itemClicked, lstAvisos, &QListWidget::itemActivated);
  connect(btnImprimir, &QPushButton::clicked, this, [this] {
    const auto imprimir = imprimir_;
    close();
    if (imprimir) imprimir();
  });
  folhas_->DefinirEscala((logicalDpiX() > 0 ? logicalDpiX() : 96.0) / simulacao_.opcoes.render.dpi);
  folhas_->setFocus();
  setTabOrder(folhas_, cbxRegistros);
  setTabOrder(cbxRegistros, btnImprimir);

  // The whole job is checked a slice at a time between events: the first rows show at once.
  pausaVerificacao_ = new QTimer(this);
  pausaVerificacao_->setInterval(0);
  connect(pausaVerificacao_, &QTimer::timeout, this, [this] { VerificarUmPouco(); });
  if (!simulacao_.linhas.empty()) pausaVerificacao_->start();
  MostrarAvisos();
}

std::size_t TF_PreVisualizacaoImpressao::Grupos() const { return folhas_->Grupos(); }
const GrupoPrevia& TF_PreVisualizacaoImpressao::Grupo(std::size_t g) const { return folhas_->Grupo(g); }
std::size_t TF_PreVisualizacaoImpressao::GrupoNoTopo() const { return folhas_->NoTopo(); }

bool TF_PreVisualizacaoImpressao::IrParaRegistro(const std::string& registro) {
  const auto it = primeiraDoRegistro_.find(registro);
  if (it == primeiraDoRegistro_.end()) return false;
  folhas_->IrPara(static_cast<qint64>(it->second));
  return true;
}

void TF_PreVisualizacaoImpressao::VerificarUmPouco() {
  verificacao_.Continuar(kFatia);
  if (AvisosProntos()) pausaVerificacao_->stop();
  MostrarAvisos();
}

void TF_PreVisualizacaoImpressao::MostrarAvisos() {
  if (simulacao_.linhas.empty()) {
    lblAvisos->hide();
    return;
  }
  // One line, however many: the count, the first, and the way to the whole list.
  QString texto;
  if (!AvisosProntos())
    texto = QString::fromUtf8("Verificando… %1 de %2 carreiras. ")
                .arg(QString::fromStdString(labels::Milhares(static_cast<std::int64_t>(verificacao_.Verificadas()))))
                .arg(QString::fromStdString(labels::Milhares(static_cast<std::int64_t>(simulacao_.linhas.size()))));
  else if (Avisos().empty())
    texto = QString::fromUtf8("Nenhum aviso: os códigos de barras e os textos cabem nas etiquetas.");
  if (!Avisos().empty()) {
    QString primeiro = QString::fromStdString(Avisos().front());
    if (primeiro.size() > 90) primeiro = primeiro.left(89) + QString::fromUtf8("…");
    texto += QString::fromStdString(labels::Plural(static_cast<std::int64_t>(Avisos().size()), "aviso", "avisos")) +
             QString::fromUtf8(": ") + primeiro.toHtmlEscaped() + QString::fromUtf8(" — <a href=\"lista\">") +
             (lstAvisos->isVisible() ? QString::fromUtf8("fechar a lista") : QString::fromUtf8("ver a lista")) +
             "</a>";
  }
  lblAvisos->setStyleSheet(Avisos().empty() ? "" : "color: #b00000");
  lblAvisos->setText(texto);
  for (int i = lstAvisos->count(); i < static_cast<int>(Avisos().size()); ++i)
    lstAvisos->addItem(QString::fromStdString(Avisos()[static_cast<std::size_t>(i)]));
}

QImage TF_PreVisualizacaoImpressao::Imagem(std::size_t i) const {
  return DesenharLinha(simulacao_.linhas.at(i), simulacao_.opcoes, nullptr);
}

QSize TF_PreVisualizacaoImpressao::TamanhoFigura() const { return folhas_->Figura(); }

std::size_t TF_PreVisualizacaoImpressao::FigurasGuardadas() const { return folhas_->Guardadas(); }

void TF_PreVisualizacaoImpressao::DefinirZoom(int porcento) {
  porcento = std::clamp(porcento, 25, 400);
  if (porcento == zoom_) return;
  // Keep the row at the top of the screen in place.
  const double antes = folhas_->AlturaLinha();
  const double posicao = folhas_->verticalScrollBar()->value() / antes;
  zoom_ = porcento;
  sldZoom->setValue(porcento);
  lblZoom->setText(QString("%1%").arg(porcento));
  const double dpiTela = logicalDpiX() > 0 ? logicalDpiX() : 96.0;
  folhas_->DefinirEscala(dpiTela / simulacao_.opcoes.render.dpi * zoom_ / 100.0);
  folhas_->verticalScrollBar()->setValue(static_cast<int>(posicao * folhas_->AlturaLinha()));
}

void TF_PreVisualizacaoImpressao::wheelEvent(QWheelEvent* evento) {
  if (evento->modifiers() & Qt::ControlModifier) {
    DefinirZoom(zoom_ + (evento->angleDelta().y() > 0 ? 25 : -25));
    evento->accept();
    return;
  }
  QWidget::wheelEvent(evento);
}

void TF_PreVisualizacaoImpressao::keyPressEvent(QKeyEvent* evento) {
  if (evento->key() == Qt::Key_Escape) {
    close();
    return;
  }
  switch (evento->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal: DefinirZoom(zoom_ + 25); break;
    case Qt::Key_Minus: DefinirZoom(zoom_ - 25); break;
    // The rows move wherever the focus is, unless a control takes the key first.
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End: QApplication::sendEvent(folhas_, evento); break;
    default: QWidget::keyPressEvent(evento);
  }
}

}  // namespace app
