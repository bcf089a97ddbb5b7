#include "PreVisualizacaoImpressao.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QSlider>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <map>
#include <memory>

#include "etq/MvkETQ.h"
#include "labels/TrabalhoEtiquetas.h"
#include "render/Formatos.h"
#include "render/ImpressoraVirtual.h"

namespace app {

namespace {

constexpr const char* kPortaMemoria = "MEMORIA:";

// The port of the dry run: keeps every stream instead of sending it.
class PortaMemoria final : public etq::Porta {
public:
  explicit PortaMemoria(std::vector<std::string>& fluxos) : fluxos_(fluxos) {}
  void Abrir() override {}
  void Escrever(const std::string& bytes) override { fluxos_.push_back(bytes); }
  void Fechar() override {}

private:
  std::vector<std::string>& fluxos_;
};

// A source walked as it is, but never read again: the ticks stay for the real print.
class FonteSemReabrir final : public labels::FonteRegistros {
public:
  explicit FonteSemReabrir(labels::FonteRegistros& f) : f_(f) {}
  void First() override { f_.First(); }
  void Next() override { f_.Next(); }
  bool Eof() const override { return f_.Eof(); }
  std::string AsString(const std::string& c) const override { return f_.AsString(c); }
  std::int32_t AsInteger(const std::string& c) const override { return f_.AsInteger(c); }
  labels::Moeda AsCurrency(const std::string& c) const override { return f_.AsCurrency(c); }
  void Reabrir() override {}
  void Reabrir(std::int32_t) override {}
  void Reabrir(const std::string&) override {}

private:
  labels::FonteRegistros& f_;
};

class FontesSemReabrir final : public labels::ProvedorFontes {
public:
  explicit FontesSemReabrir(labels::ProvedorFontes& p) : p_(p) {}
  labels::FonteRegistros& Fonte(labels::IdFonte id) override {
    auto& f = fontes_[id];
    if (!f) f = std::make_unique<FonteSemReabrir>(p_.Fonte(id));
    return *f;
  }
  std::int32_t FiltroCodigo() const override { return p_.FiltroCodigo(); }
  std::string FiltroNota() const override { return p_.FiltroNota(); }

private:
  labels::ProvedorFontes& p_;
  std::map<labels::IdFonte, std::unique_ptr<FonteSemReabrir>> fontes_;
};

// The window's inputs, with the printer set up on the dry run's own component.
class EntradasSimuladas final : public labels::EntradasTrabalho {
public:
  EntradasSimuladas(labels::EntradasTrabalho& e, settings::Configuracao c, etq::TMvkETQ& etq)
      : e_(e), c_(std::move(c)), etq_(etq) {
    c_.porta = kPortaMemoria;
  }
  int IndiceImpressora() const override { return e_.IndiceImpressora(); }
  int IndiceTela() const override { return e_.IndiceTela(); }
  int IndiceFiltro() const override { return e_.IndiceFiltro(); }
  int IndiceEtq() const override { return e_.IndiceEtq(); }
  int IndiceCampos() const override { return e_.IndiceCampos(); }
  int IndiceIgnorar() const override { return e_.IndiceIgnorar(); }
  std::string TextoCopias() const override { return e_.TextoCopias(); }
  std::string TextoAvanco() const override { return e_.TextoAvanco(); }
  std::string TextoCampo(int linha) const override { return e_.TextoCampo(linha); }
  void AtivarImpressora() override { settings::AtivarImpressora(etq_, c_); }

private:
  labels::EntradasTrabalho& e_;
  settings::Configuracao c_;
  etq::TMvkETQ& etq_;
};

}  // namespace

std::vector<LinhaSimulada> SimularImpressao(labels::EntradasTrabalho& entradas,
                                            labels::ProvedorFontes& fontes,
                                            const settings::Configuracao& configuracao) {
  std::vector<std::string> fluxos;
  etq::TMvkETQ etq;  // no log file: nothing of a dry run is recorded as printed
  etq.Device().DefinirFabricaExtra([&fluxos](const std::string& nome) -> std::unique_ptr<etq::Porta> {
    if (nome != kPortaMemoria) return nullptr;
    return std::make_unique<PortaMemoria>(fluxos);
  });
  EntradasSimuladas simuladas(entradas, configuracao, etq);
  FontesSemReabrir semReabrir(fontes);
  labels::TrabalhoEtiquetas(simuladas, semReabrir, etq, [](int) {}).bEtqCarreirasClick();

  const render::OpcoesRender opcoes = render::OpcoesDoTrabalho(
      entradas.IndiceImpressora(), configuracao.dpi, entradas.IndiceTela(), entradas.IndiceEtq());

  std::vector<LinhaSimulada> linhas;
  for (auto& fluxo : fluxos) {
    render::Resultado r = render::Renderizar(fluxo, opcoes);
    for (auto& f : r.formularios) {
      LinhaSimulada l;
      l.fluxo = fluxo;
      l.imagem = std::move(f.imagem);
      l.dpi = opcoes.dpi;
      l.quantidade = f.quantidade;
      for (const auto& p : r.problemas)
        l.problemas.push_back(std::to_string(p.linha) + ": " + p.mensagem);
      linhas.push_back(std::move(l));
    }
  }
  return linhas;
}

TF_PreVisualizacaoImpressao::TF_PreVisualizacaoImpressao(std::vector<LinhaSimulada> linhas,
                                                         QWidget* dono)
    : QWidget(dono, Qt::Window), linhas_(std::move(linhas)) {
  setObjectName("TF_PreVisualizacaoImpressao");
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QString::fromUtf8("Pré-visualização da impressão"));
  resize(760, 560);

  auto* layout = new QVBoxLayout(this);
  auto* topo = new QHBoxLayout;
  lblResumo = new QLabel(this);
  lblResumo->setObjectName("lblResumo");
  int copias = 0;
  for (const auto& l : linhas_) copias += l.quantidade;
  lblResumo->setText(linhas_.empty()
                         ? QString::fromUtf8("Nada a imprimir: nenhum registro marcado gera etiquetas.")
                         : QString::fromUtf8("%1 carreira(s) (%2 com as cópias). "
                                             "Nada foi enviado à impressora.")
                               .arg(linhas_.size())
                               .arg(copias));
  topo->addWidget(lblResumo, 1);
  topo->addWidget(new QLabel("Zoom:", this));
  sldZoom = new QSlider(Qt::Horizontal, this);
  sldZoom->setObjectName("sldZoom");
  sldZoom->setRange(25, 400);
  sldZoom->setValue(zoom_);
  sldZoom->setFixedWidth(160);
  topo->addWidget(sldZoom);
  layout->addLayout(topo);

  Rolagem = new QScrollArea(this);
  Rolagem->setObjectName("Rolagem");
  auto* folhas = new QWidget(Rolagem);
  auto* coluna = new QVBoxLayout(folhas);
  for (std::size_t i = 0; i < linhas_.size(); ++i) {
    const auto& l = linhas_[i];
    QString legenda = QString::fromUtf8("Carreira %1").arg(i + 1);
    if (l.quantidade > 1) legenda += QString::fromUtf8(" — %1 cópias").arg(l.quantidade);
    for (const auto& p : l.problemas) legenda += "\n" + QString::fromStdString(p);
    auto* titulo = new QLabel(legenda, folhas);
    if (!l.problemas.empty()) titulo->setStyleSheet("color: #b00000");
    coluna->addWidget(titulo);
    auto* figura = new QLabel(folhas);
    figura->setStyleSheet("background: white; border: 1px solid #999");
    coluna->addWidget(figura);
    figuras_.push_back(figura);
  }
  coluna->addStretch(1);
  Rolagem->setWidget(folhas);
  Rolagem->setWidgetResizable(true);
  layout->addWidget(Rolagem, 1);

  connect(sldZoom, &QSlider::valueChanged, this, [this](int v) { DefinirZoom(v); });
  Desenhar();
}

void TF_PreVisualizacaoImpressao::DefinirZoom(int porcento) {
  porcento = std::clamp(porcento, 25, 400);
  if (porcento == zoom_) return;
  zoom_ = porcento;
  sldZoom->setValue(porcento);
  Desenhar();
}

void TF_PreVisualizacaoImpressao::Desenhar() {
  // Real size: the picture's dots per metre against this screen's pixels per metre.
  const double dpiTela = logicalDpiX() > 0 ? logicalDpiX() : 96.0;
  for (std::size_t i = 0; i < figuras_.size(); ++i) {
    const QImage& img = linhas_[i].imagem;
    const double escala = dpiTela / linhas_[i].dpi * zoom_ / 100.0;
    const QSize tamanho(std::max(1, int(img.width() * escala + 0.5)),
                        std::max(1, int(img.height() * escala + 0.5)));
    figuras_[i]->setPixmap(QPixmap::fromImage(
        img.scaled(tamanho, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    figuras_[i]->setFixedSize(tamanho);
  }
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
  if (evento->key() == Qt::Key_Plus || evento->key() == Qt::Key_Equal) DefinirZoom(zoom_ + 25);
  else if (evento->key() == Qt::Key_Minus) DefinirZoom(zoom_ - 25);
  else QWidget::keyPressEvent(evento);
}

}  // namespace app
