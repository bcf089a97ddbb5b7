#include "U_MorvekEtiquetas.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>

#include "AbaConfiguracao.h"
#include "AbaImpressao.h"
#include "Avisos.h"
#include "Contagem.h"
#include "DadosJanela.h"
#include "GradeRegistros.h"
#include "Marca.h"
#include "Teclado.h"
#include "PreVisualizacaoImpressao.h"
#include "U_EtqVisualizacao.h"
#include "UltimoTrabalho.h"
#include "labels/TrabalhoEtiquetas.h"

namespace app {

QColor CorFundo() { return QColor(0xD7, 0xE4, 0xF2); }

namespace {

QPixmap Banner(int w, int h) {
  QPixmap p(w, h);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  QLinearGradient fundo(0, 0, w, 0);
  fundo.setColorAt(0, QColor(0x1F, 0x4E, 0x8C));
  fundo.setColorAt(1, QColor(0x5B, 0x8F, 0xD0));
  g.fillRect(p.rect(), fundo);
  DesenharMarca(g, QRectF(14, 12, 96, 48));
  QFont f("DejaVu Sans");
  f.setPixelSize(28);
  f.setBold(true);
  g.setFont(f);
  g.setPen(Qt::white);
  g.drawText(QRect(128, 8, w - 140, 36), Qt::AlignLeft | Qt::AlignVCenter, "Morvek Etiquetas");
  f.setPixelSize(13);
  f.setBold(false);
  g.setFont(f);
  g.setPen(QColor(0xE4, 0xEE, 0xFA));
  g.drawText(QRect(130, 42, w - 140, 20), Qt::AlignLeft | Qt::AlignVCenter,
             QString::fromUtf8("Etiquetas de produtos, clientes e textos livres · Argox OS-214 Plus e Elgin L42"));
  return p;
}

}  // namespace

TF_MorvekEtiquetas::TF_MorvekEtiquetas(Avisos& avisos, DadosJanela* dados, Ambiente ambiente)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      avisos_(avisos),
      dados_(dados),
      ambiente_(std::move(ambiente)) {
  setObjectName("F_MorvekEtiquetas");
  setWindowTitle("Morvek - Etiquetas");
  setFixedSize(735, 632);
  QPalette fundo = palette();
  fundo.setColor(QPalette::Window, CorFundo());
  setPalette(fundo);
  setAutoFillBackground(true);
  QFont fonte = font();
  fonte.setPixelSize(11);
  setFont(fonte);

  MvkETQ.SetArqLOG(ambiente_.arquivoLog.string());
  MvkETQ.SetPorta("LPT1");

  ImgBanner = new QLabel(this);
  ImgBanner->setObjectName("ImgBanner");
  ImgBanner->setGeometry(5, 0, 725, 72);
  ImgBanner->setAlignment(Qt::AlignCenter);
  ImgBanner->setPixmap(Banner(725, 72));

  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName("PageControl1");
  PageControl1->setGeometry(0, 72, 735, 560);

  TabImpressao = new AbaImpressao(avisos_, dados_, PageControl1);
  PageControl1->addTab(TabImpressao, QString::fromUtf8("Impressão"));
  TabConfig = new AbaConfiguracao(avisos_, ambiente_.arquivoConfiguracao, PageControl1);
  PageControl1->addTab(TabConfig, QString::fromUtf8("Configurações"));
  // Kept only for the print job's button; the tab is never shown.
  TabInvisivel = new QWidget(PageControl1);
  TabInvisivel->setObjectName("TabInvisivel");
  bEtqCarreiras = new QPushButton("Etiqueta 3 Colunas", TabInvisivel);
  bEtqCarreiras->setObjectName("bEtqCarreiras");
  bEtqCarreiras->hide();
  PageControl1->addTab(TabInvisivel, QString());
  PageControl1->setTabVisible(2, false);

  connect(TabImpressao->Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(bEtqCarreiras, &QPushButton::clicked, this,
          [this] { Executar(avisos_, [this] { bEtqCarreirasClick(); }); });
  connect(TabImpressao->btnVisualizar, &QPushButton::clicked, this,
          [this] { Executar(avisos_, [this] { btnVisualizarClick(); }); });
  connect(TabImpressao->btnPreVisualizar, &QPushButton::clicked, this,
          [this] { Executar(avisos_, [this] { btnPreVisualizarClick(); }); });

  new EscFecha(this, [this] { return TabImpressao->GridProdClientes->CancelarInsercao(); });
  new LinhaContagem(TabImpressao->lblContagem, *TabImpressao, *TabConfig, *this,
                    dados_ ? &dados_->Provedor() : nullptr, [this] { return ocupado_; });
}

TF_MorvekEtiquetas::~TF_MorvekEtiquetas() {
  // The previews go first: they belong to this window.
  for (auto* w : findChildren<TF_EtqVisualizacao*>(Qt::FindDirectChildrenOnly)) delete w;
}

void TF_MorvekEtiquetas::FormCreate() {
  TabConfig->LerConfiguracao();
  TabImpressao->Reiniciar();
  PageControl1->setCurrentWidget(TabImpressao);
  TabImpressao->Restaurar(LerUltimoTrabalho(ambiente_.arquivoConfiguracao));
}

void TF_MorvekEtiquetas::showEvent(QShowEvent* evento) {
  if (!centrada_) {
    centrada_ = true;
    if (const QScreen* tela = QGuiApplication::primaryScreen())
      move(tela->availableGeometry().center() - rect().center());
  }
  QWidget::showEvent(evento);
}

void TF_MorvekEtiquetas::closeEvent(QCloseEvent* evento) {
  // A job in progress finishes first; its rows are already on their way to the printer.
  if (ocupado_) {
    evento->ignore();
    return;
  }
  QWidget::closeEvent(evento);
}

void TF_MorvekEtiquetas::Button1Click() { bEtqCarreiras->click(); }

void TF_MorvekEtiquetas::PausaVisivel(int milissegundos) {
  QEventLoop laco;
  QTimer::singleShot(milissegundos, &laco, &QEventLoop::quit);
  laco.exec();
}

void TF_MorvekEtiquetas::bEtqCarreirasClick() {
  if (!dados_ || ocupado_) return;
  // While the job runs (a second per row) the window paints and shows it is busy, but takes no
  // input: every action would otherwise run in the middle of the job.
  struct Ocupacao {
    TF_MorvekEtiquetas& j;
    explicit Ocupacao(TF_MorvekEtiquetas& janela) : j(janela) {
      j.ocupado_ = true;
      j.PageControl1->setEnabled(false);
      QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~Ocupacao() {
      QApplication::restoreOverrideCursor();
      j.PageControl1->setEnabled(true);
      j.ocupado_ = false;
      // The job read its source again: show the rows (and ticks) as they are now.
      j.TabImpressao->GridProdClientes->Recarregar();
    }
  } ocupacao(*this);
  if (!ConfirmarAvisos()) return;
  labels::TrabalhoEtiquetas(*this, dados_->Provedor(), MvkETQ, &TF_MorvekEtiquetas::PausaVisivel)
      .bEtqCarreirasClick();
  GravarUltimoTrabalho(ambiente_.arquivoConfiguracao, TabImpressao->Escolhas());
}

bool TF_MorvekEtiquetas::ConfirmarAvisos() {
  if (!dados_) return true;
  const auto avisos = AvisosDoTrabalho(*this, dados_->Provedor(), TabConfig->DaTela());
  if (avisos.empty()) return true;
  return avisos_.Confirmar("A impressora vai recusar ou cortar o seguinte:\n\n" +
                           TextoDosAvisos(avisos) + "\nImprimir assim mesmo?");
}

void TF_MorvekEtiquetas::btnVisualizarClick() {
  auto* previa = new TF_EtqVisualizacao(this);
  F_EtqVisualizacao = previa;
  struct Limpeza {
    TF_MorvekEtiquetas& j;
    ~Limpeza() {
      // A preview that was not shown is of no further use.
      if (j.F_EtqVisualizacao && !j.F_EtqVisualizacao->isVisible()) j.F_EtqVisualizacao->deleteLater();
      j.F_EtqVisualizacao = nullptr;
    }
  } limpeza{*this};
  const auto arquivo = ArquivoDoFormato(TabImpressao->cbxEtq->currentText().toStdString());
  if (!arquivo) return;
  previa->Carregar(ambiente_.pasta.string() + *arquivo);
  previa->Mostrar();
}

void TF_MorvekEtiquetas::btnPreVisualizarClick() {
  if (!dados_ || ocupado_) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  struct Cursor {
    ~Cursor() { QApplication::restoreOverrideCursor(); }
  } cursor;
  auto simulacao = SimularImpressao(*this, dados_->Provedor(), TabConfig->DaTela());
  auto* janela = new TF_PreVisualizacaoImpressao(std::move(simulacao), this);
  janela->show();
}

// ---- the job's inputs, read when the job asks ----

int TF_MorvekEtiquetas::IndiceImpressora() const { return TabConfig->cbxImpressora->currentIndex(); }
int TF_MorvekEtiquetas::IndiceTela() const { return TabImpressao->cbxTela->currentIndex(); }
int TF_MorvekEtiquetas::IndiceFiltro() const { return TabImpressao->cbxFiltro->currentIndex(); }
int TF_MorvekEtiquetas::IndiceEtq() const { return TabImpressao->cbxEtq->currentIndex(); }
int TF_MorvekEtiquetas::IndiceCampos() const { return TabImpressao->cbxCampos->currentIndex(); }
int TF_MorvekEtiquetas::IndiceIgnorar() const { return TabImpressao->cbxIgnorar->currentIndex(); }
std::string TF_MorvekEtiquetas::TextoCopias() const { return TabImpressao->eCopias->text().toStdString(); }
std::string TF_MorvekEtiquetas::TextoAvanco() const { return TabConfig->eAvanco->text().toStdString(); }

std::string TF_MorvekEtiquetas::TextoCampo(int linha) const {
  if (linha < 1 || linha > 5) return {};
  return TabImpressao->edtCampo[static_cast<std::size_t>(linha - 1)]->text().toStdString();
}

void TF_MorvekEtiquetas::AtivarImpressora() { settings::AtivarImpressora(MvkETQ, TabConfig->DaTela()); }

}  // namespace app
