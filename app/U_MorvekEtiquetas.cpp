#include "U_MorvekEtiquetas.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QFontMetrics>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QStyle>
#include <QTabBar>
#include <QVBoxLayout>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>
#include <cstdio>

#include "AbaConfiguracao.h"
#include "AbaImpressao.h"
#include "CaixasDeMensagem.h"
#include "Controles.h"
#include "Contagem.h"
#include "DadosJanela.h"
#include "Encaixe.h"
#include "GradeRegistros.h"
#include "Marca.h"
#include "ModeloGrade.h"
#include "PainelTrabalho.h"
#include "Teclado.h"
#include "TrabalhoJanela.h"
#include "PreVisualizacaoImpressao.h"
#include "U_EtqVisualizacao.h"
#include "UltimoTrabalho.h"
#include "ModeloGrade.h"
#include "labels/Formatos.h"
#include "labels/MensagensTrabalho.h"
#include "labels/TrabalhoEtiquetas.h"
#include "render/Avisos.h"
#include "render/ImpressoraVirtual.h"
#include "render/Verificacao.h"
#include "settings/IniFile.h"
#include "platform/ChamadasDeArquivo.h"

namespace app {

QColor CorFundo() { return QColor(0xD7, 0xE4, 0xF2); }

namespace {

const std::string kPerguntaSalvar = "As configurações da impressora foram alteradas. Salvar as alterações?";

// "Há 3 registros marcados e 1 registro alterado na grade. Descartá-los e sair do programa?"
std::string PerguntaDescarte(int marcados, int alteradas, const std::string& acao) {
  const auto quantos = [](int n, const char* um, const char* varios) {
    return labels::Milhares(n) + (n == 1 ? um : varios);
  };
  std::string perda;
  if (marcados > 0) perda = quantos(marcados, " registro marcado", " registros marcados");
  if (alteradas > 0)
    perda += (perda.empty() ? "" : " e ") + quantos(alteradas, " registro alterado", " registros alterados");
  const bool um = marcados + alteradas == 1;
  return "Há " + perda + " na grade. Descartá-" + (um ? "lo" : "los") + " e " + acao + "?";
}

// The window's first size, the one every control is placed for.
constexpr int kLargura = 735;
constexpr int kAltura = 632;
// The width of a first start where the screen has it: the grid's columns show the whole of a
// customer's name, address and CEP.
constexpr int kLarguraAmpla = 1180;

// The summary line ends where the counts line begins; the grid and the free-text lines above it.
constexpr int kFimResumo = 370;
constexpr int kLinhaResumo = 15;
constexpr int kAlturaGrade = 272;
constexpr int kAlturaLinhasLivres = 291;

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

TF_MorvekEtiquetas::TF_MorvekEtiquetas(CaixasDeMensagem& avisos, DadosJanela* dados, Ambiente ambiente)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                           Qt::WindowCloseButtonHint),
      avisos_(avisos),
      dados_(dados),
      ambiente_(std::move(ambiente)) {
  setObjectName("F_MorvekEtiquetas");
  CaixasNaTela();
  setWindowTitle("Morvek - Etiquetas");
  // The controls are placed for the first size; a bigger window gives the grid its room, a
  // smaller one (a small screen, a large scale) scrolls, so every control stays reachable.
  resize(kLargura, kAltura);
  setMinimumSize(320, 240);
  auto* moldura = new QVBoxLayout(this);
  moldura->setContentsMargins(0, 0, 0, 0);
  Rolagem = new QScrollArea(this);
  Rolagem->setObjectName("RolagemJanela");
  Rolagem->setFrameShape(QFrame::NoFrame);
  Rolagem->setWidgetResizable(true);
  moldura->addWidget(Rolagem);
  conteudo_ = new QWidget;
  conteudo_->setObjectName("Conteudo");
  conteudo_->setMinimumSize(kLargura, kAltura);
  conteudo_->installEventFilter(this);
  Rolagem->setWidget(conteudo_);
  QPalette fundo = palette();
  fundo.setColor(QPalette::Window, CorFundo());
  setPalette(fundo);
  setAutoFillBackground(true);
  QFont fonte = font();
  fonte.setPixelSize(11);
  setFont(fonte);

  MvkETQ.SetArqLOG(platform::TextoUtf8(ambiente_.arquivoLog));
  MvkETQ.SetArqLOGReserva(platform::TextoUtf8(ambiente_.arquivoLogReserva));
  MvkETQ.OnAvisoLog = [](const std::string& aviso) {
    std::fprintf(stderr, "morvek-etiquetas: %s\n", aviso.c_str());
  };
  MvkETQ.SetPorta("LPT1");

  ImgBanner = new QLabel(conteudo_);
  ImgBanner->setObjectName("ImgBanner");
  ImgBanner->setGeometry(5, 0, 725, 72);
  ImgBanner->setAlignment(Qt::AlignCenter);
  ImgBanner->setPixmap(Banner(725, 72));

  PageControl1 = new QTabWidget(conteudo_);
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
  // Ctrl+Tab and the tab bar's arrows pass over a disabled tab, not over a hidden one; only the
  // bar's tab is disabled, the page keeps its button working.
  PageControl1->tabBar()->setTabEnabled(2, false);

  // Between the grid and the print controls: what the last job did.
  lblResumo = Controle<QLabel>(TabImpressao, "lblResumo", 7, kFimResumo - kLinhaResumo, 689, kLinhaResumo);
  lblResumo->setTextFormat(Qt::PlainText);
  lblResumo->setWordWrap(true);
  lblResumo->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
  PainelImpressao = new PainelTrabalho(TabImpressao);
  PainelImpressao->setGeometry(TabImpressao->Button1->geometry());
  connect(PainelImpressao->btnCancelar, &QPushButton::clicked, this, [this] { btnCancelarClick(); });

  connect(TabImpressao->Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  // The keys of the printing tab's buttons, wherever the focus is in the window (the tab bar,
  // the settings tab): from another tab they go to the printing tab first, which asks for
  // unsaved settings as a click on its tab does.
  const auto tecla = [this](QKeySequence k, QPushButton* b) {
    auto* atalho = new QShortcut(k, this);
    atalho->setContext(Qt::WindowShortcut);
    connect(atalho, &QShortcut::activated, b, [this, b] {
      if (execucao_) return;
      if (PageControl1->currentWidget() != TabImpressao) PageControl1->setCurrentWidget(TabImpressao);
      if (b->isEnabled() && b->isVisible()) b->click();
    });
  };
  tecla(QKeySequence(Qt::CTRL | Qt::Key_P), TabImpressao->Button1);
  tecla(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P), TabImpressao->btnPreVisualizar);
  tecla(QKeySequence(Qt::Key_F5), TabImpressao->btnAplicarFiltro);
  // Leaving the settings tab with changes not saved asks first.
  connect(PageControl1, &QTabWidget::currentChanged, this, [this](int aba) {
    if (aba != PageControl1->indexOf(TabConfig) && !voltandoAConfig_) Executar(avisos_, [this] { SairDaConfiguracao(); });
    FocoVisivel();
  });
  connect(bEtqCarreiras, &QPushButton::clicked, this,
          [this] { Executar(avisos_, [this] { bEtqCarreirasClick(); }); });
  connect(TabImpressao->btnVisualizar, &QPushButton::clicked, this,
          [this] { Executar(avisos_, [this] { btnVisualizarClick(); }); });
  connect(TabImpressao->btnPreVisualizar, &QPushButton::clicked, this,
          [this] { Executar(avisos_, [this] { btnPreVisualizarClick(); }); });

  new EscFecha(this, [this] {
    // In the middle of a job Esc offers to stop it.
    if (execucao_) {
      Executar(avisos_, [this] { TeclaEsc(); });
      return true;
    }
    // Otherwise it closes, and closing asks for whatever would be lost.
    return TabImpressao->GridProdClientes->CancelarInsercao();
  });
  TabImpressao->confirmarDescarte = [this](const std::string& acao) { return PodeDescartar(acao); };
  new MolduraFoco(this);
  contagem_ = new LinhaContagem(TabImpressao->lblContagem, *TabImpressao, *TabConfig, *this,
                                dados_ ? &dados_->Provedor() : nullptr, [this] { return execucao_ != nullptr; });
  // "Nada a imprimir…" stays only while its cause does.
  contagem_->aoAtualizar = [this] { ReverMotivo(); };
  connect(TabConfig->cbPorta, &QComboBox::editTextChanged, contagem_, [this] { contagem_->Agendar(); });

  // The rest of a stopped record belongs to that job only: another screen, filter, format or
  // copies, or the records read again, start afresh.
  const auto esquecer = [this] { retomada_.reset(); };
  connect(TabImpressao, &AbaImpressao::leituraNova, this, esquecer);
  // What the line said of the last reading or job attempt belongs to it.
  connect(TabImpressao, &AbaImpressao::leituraNova, this, [this] {
    if (linhaDaAcao_) MostrarResumo("", nullptr);
  });
  connect(TabImpressao, &AbaImpressao::leituraFalhou, this,
          [this](const QString& erro) { MostrarFalhaDeLeitura(erro.toStdString()); });
  connect(TabImpressao, &AbaImpressao::dicaDaBusca, this, [this](const QString& dica) {
    MostrarResumo(dica.toStdString(), "#1F4E8C");
    linhaDaAcao_ = true;
  });
  connect(TabImpressao->cbxEtq, &QComboBox::currentIndexChanged, this, esquecer);
  connect(TabImpressao->eCopias, &QLineEdit::textChanged, this, esquecer);
  for (int vista = 1; vista <= 3; ++vista)
    connect(TabImpressao->GridProdClientes->Modelo(vista), &QAbstractItemModel::modelReset, this,
            esquecer);
}

int TF_MorvekEtiquetas::Marcados() const {
  // The grid of the printing tab, whichever tab is on screen; the free-text screen hides it.
  const auto* grade = TabImpressao->GridProdClientes;
  const int vista = grade->VisaoMostrada();
  if (vista == 0 || grade->isHidden()) return 0;
  return grade->Modelo(vista)->Marcados();
}

int TF_MorvekEtiquetas::Alteradas() const {
  const auto* grade = TabImpressao->GridProdClientes;
  const int vista = grade->VisaoMostrada();
  if (vista == 0 || grade->isHidden()) return 0;
  return grade->Modelo(vista)->Alteradas();
}

bool TF_MorvekEtiquetas::PodeDescartar(const std::string& acao) {
  const int marcados = Marcados(), alteradas = Alteradas();
  if (marcados == 0 && alteradas == 0) return true;
  return avisos_.Confirmar(PerguntaDescarte(marcados, alteradas, acao));
}

void TF_MorvekEtiquetas::ReverMotivo() {
  if (!motivoMostrado_ || execucao_ || !dados_) return;
  std::string motivo;
  try {
    motivo = Prever(TabConfig->DaTela()).motivo;
  } catch (const std::exception&) {
    return;  // a number not yet whole: the line waits
  }
  if (motivo == resumo_) return;
  if (motivo.empty()) MostrarResumo("", nullptr);
  else MostrarMotivo(motivo);
}

void TF_MorvekEtiquetas::MostrarFalhaDeLeitura(const std::string& erro) {
  std::string texto = erro.substr(0, erro.find('\n'));
  if (!texto.empty() && texto.back() != '.') texto += '.';
  MostrarResumo("Nenhum registro lido: " + texto, "#B00020");
  linhaDaAcao_ = true;
}

void TF_MorvekEtiquetas::MostrarMotivo(const std::string& motivo) {
  MostrarResumo(motivo, "#1F4E8C");
  motivoMostrado_ = true;
}

void TF_MorvekEtiquetas::FocoVisivel() {
  // A box that closed, a job's controls given back, a tab changed: the keys go on where the
  // clerk sees them, or to the first control of the tab on screen when that place is gone.
  QWidget* foco = focusWidget();
  const auto usavel = [this](QWidget* w) {
    return w != nullptr && w->isVisible() && w->isEnabled() && w->window() == this &&
           (w->focusPolicy() & Qt::TabFocus) != 0;
  };
  if (usavel(foco)) return;
  QWidget* aba = PageControl1->currentWidget();
  QWidget* destino = nullptr;
  if (aba == TabImpressao && usavel(focoAntesDoTrabalho_)) destino = focoAntesDoTrabalho_;
  for (QWidget* w = aba; destino == nullptr && w != nullptr;) {
    w = w->nextInFocusChain();
    if (w == aba) break;
    if (aba->isAncestorOf(w) && usavel(w)) destino = w;
  }
  if (destino == nullptr) destino = PageControl1->tabBar();
  destino->setFocus(Qt::OtherFocusReason);
}

bool TF_MorvekEtiquetas::event(QEvent* evento) {
  // Back from a box or another window: its focus may have gone with a control hidden or
  // disabled meanwhile.
  if (evento->type() == QEvent::WindowActivate)
    QMetaObject::invokeMethod(this, [this] { if (isActiveWindow()) FocoVisivel(); }, Qt::QueuedConnection);
  if ((evento->type() == QEvent::Move || evento->type() == QEvent::Resize) && isVisible() &&
      windowState() == Qt::WindowNoState && frameGeometry() != geometry()) {
    const QMargins moldura(geometry().left() - frameGeometry().left(), geometry().top() - frameGeometry().top(),
                           frameGeometry().right() - geometry().right(),
                           frameGeometry().bottom() - geometry().bottom());
    // The window system told its frame: a title bar taller than the room kept for it would be
    // off the screen. Checked once; after that the clerk places the window.
    if (!molduraConhecida_) {
      molduraConhecida_ = true;
      if (const QScreen* tela = screen()) {
        PedidoLugar pedido;
        pedido.salvo = QRect(frameGeometry().topLeft(), size());
        pedido.primeiro = pedido.projeto = QSize(kLargura, kAltura);
        pedido.minimo = minimumSize();
        const QRect r = LugarQueCabe(pedido, tela->availableGeometry(), moldura);
        if (r.size() != size()) resize(r.size());
        if (r.topLeft() != frameGeometry().topLeft()) move(r.topLeft());
      }
    }
    moldura_ = moldura;
  }
  return QWidget::event(evento);
}

bool TF_MorvekEtiquetas::eventFilter(QObject* alvo, QEvent* evento) {
  if (alvo == conteudo_ && evento->type() == QEvent::Resize) Dispor();
  return QWidget::eventFilter(alvo, evento);
}

void TF_MorvekEtiquetas::Dispor() {
  const int dx = std::max(0, conteudo_->width() - kLargura);
  const int dy = std::max(0, conteudo_->height() - kAltura);
  if (ImgBanner->width() != 725 + dx) {
    ImgBanner->setGeometry(5, 0, 725 + dx, 72);
    ImgBanner->setPixmap(Banner(725 + dx, 72));
  }
  PageControl1->setGeometry(0, 72, kLargura + dx, 560 + dy);
  TabImpressao->Esticar(dx, dy);
  TabConfig->Esticar(dx, dy);
  PainelImpressao->setGeometry(TabImpressao->Button1->geometry());
  lblResumo->setFixedWidth(689 + dx);
  // Only placed again: what the line is about stays.
  const bool motivo = motivoMostrado_, daAcao = linhaDaAcao_;
  MostrarResumo(resumo_, corResumo_.isEmpty() ? nullptr : corResumo_.constData());
  motivoMostrado_ = motivo;
  linhaDaAcao_ = daAcao;
}

TF_MorvekEtiquetas::~TF_MorvekEtiquetas() {
  // A job still running stops first: it uses the component and the sources.
  execucao_.reset();
  // The previews go first: they belong to this window.
  for (auto* w : findChildren<TF_EtqVisualizacao*>(Qt::FindDirectChildrenOnly)) delete w;
}

void TF_MorvekEtiquetas::FormCreate(bool lerRegistros) {
  TabConfig->LerConfiguracao();
  TabImpressao->Reiniciar();
  PageControl1->setCurrentWidget(TabImpressao);
  TabImpressao->Restaurar(LerUltimoTrabalho(ambiente_.arquivoConfiguracao), lerRegistros);
  // The day starts at the first selector, for the keyboard as for the eye.
  TabImpressao->cbxTela->setFocus();
}

void TF_MorvekEtiquetas::showEvent(QShowEvent* evento) {
  if (!centrada_) {
    centrada_ = true;
    Posicionar();
  }
  QWidget::showEvent(evento);
}

void TF_MorvekEtiquetas::Posicionar() {
  const LugarJanela lugar = LerLugarJanela(ambiente_.arquivoConfiguracao);
  PedidoLugar pedido;
  if (lugar.largura > 0 && lugar.altura > 0) pedido.salvo = QRect(lugar.x, lugar.y, lugar.largura, lugar.altura);
  const QScreen* tela = QGuiApplication::screenAt(pedido.salvo.center());
  if (tela == nullptr) tela = QGuiApplication::primaryScreen();
  if (tela == nullptr) return;
  pedido.primeiro = QSize(kLarguraAmpla, kAltura);
  pedido.projeto = QSize(kLargura, kAltura);
  pedido.minimo = minimumSize();
  pedido.barra = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  // The frame the window system adds is not known before the first show: room is kept for one
  // as a large scale draws it, and the real one is checked once it is known (event()).
  const QRect r = LugarQueCabe(pedido, tela->availableGeometry(), MolduraEstimada());
  resize(r.size());
  move(r.topLeft());
  if (lugar.maximizada) setWindowState(windowState() | Qt::WindowMaximized);
}

void TF_MorvekEtiquetas::closeEvent(QCloseEvent* evento) {
  // Closing in the middle of a job asks first; a yes stops the job and closes once it stopped.
  if (execucao_ && !fecharAoTerminar_) {
    const bool sim = avisos_.Confirmar("Há uma impressão em andamento. Cancelar a impressão e fechar o programa?");
    if (sim && execucao_) EncerrarSemPerguntar();
    if (!sim || execucao_) {
      evento->ignore();
      return;
    }
  } else if (execucao_) {
    evento->ignore();
    return;
  }
  // Ticks and grid edits are work: whatever closes the window (the close box, Esc) asks first.
  if (!fecharAoTerminar_ && !PodeDescartar("sair do programa") && !fecharAoTerminar_) {
    evento->ignore();
    return;
  }
  // Settings changed and not saved: saved on Sim (a save refused keeps the window open), given
  // up on Não; Cancelar (Enter, Esc) stays, on the settings tab.
  if (!fecharAoTerminar_ && TabConfig->Alterada()) {
    const Resposta r = avisos_.SimNaoCancelar(kPerguntaSalvar);
    bool fica = r == Resposta::Cancelar;
    if (r == Resposta::Sim) {
      bool salvou = false;
      Executar(avisos_, [&] { salvou = TabConfig->Salvar(); });
      fica = !salvou;
    }
    // A stop request that came while the box was open closes all the same.
    if (fica && !fecharAoTerminar_) {
      PageControl1->setCurrentWidget(TabConfig);
      evento->ignore();
      return;
    }
  }
  // Where the window was, for the next start; a settings file that cannot be written only
  // loses that.
  try {
    // The frame's place (what move() takes back) and the inner size, as Posicionar reads them.
    const QRect r = normalGeometry().isValid() ? normalGeometry() : geometry();
    const QMargins m = isMaximized() ? moldura_ : QMargins(geometry().left() - frameGeometry().left(),
                                                           geometry().top() - frameGeometry().top(), 0, 0);
    GravarLugarJanela(ambiente_.arquivoConfiguracao,
                      {r.x() - m.left(), r.y() - m.top(), r.width(), r.height(), isMaximized()});
  } catch (const std::exception&) {
  }
  QWidget::closeEvent(evento);
}

void TF_MorvekEtiquetas::SairDaConfiguracao() {
  if (!TabConfig->Alterada()) return;
  const Resposta r = avisos_.SimNaoCancelar(kPerguntaSalvar);
  if (r == Resposta::Nao) {
    // "Não": the fields go back to what is saved, which is what the next job uses.
    TabConfig->LerConfiguracao();
    return;
  }
  // "Cancelar" stays on the tab with the changes as they are; "Sim" stays there when the save
  // is refused.
  bool salvou = false;
  struct Volta {
    TF_MorvekEtiquetas& j;
    bool& salvou;
    ~Volta() {
      if (salvou) return;
      j.voltandoAConfig_ = true;
      j.PageControl1->setCurrentWidget(j.TabConfig);
      j.voltandoAConfig_ = false;
    }
  } volta{*this, salvou};
  if (r == Resposta::Sim) salvou = TabConfig->Salvar();
}

void TF_MorvekEtiquetas::TeclaEsc() {
  // Esc closes the program; in the middle of a job it offers to stop the job instead.
  if (!execucao_) {
    close();
    return;
  }
  if (fecharAoTerminar_ || execucao_->CancelamentoPedido()) return;
  if (avisos_.Confirmar("Cancelar a impressão?") && execucao_) btnCancelarClick();
}

void TF_MorvekEtiquetas::Button1Click() { bEtqCarreiras->click(); }

// ---- the print job ----

labels::Previsao TF_MorvekEtiquetas::Prever(const settings::Configuracao& c) {
  const bool comModelo = c.modelo == 0 || c.modelo == 1;
  if (comModelo && c.porta.find_first_not_of(' ') == std::string::npos)
    return {{}, "Nada a imprimir: informe a porta da impressora na aba Configurações."};
  return labels::PreverTrabalho(*this, dados_->Provedor());
}

void TF_MorvekEtiquetas::bEtqCarreirasClick() {
  if (!dados_ || execucao_) return;
  try {
    VerificarEIniciar();
  } catch (const std::exception& e) {
    // Stopped before anything was sent: the line says so too, the box shows the error.
    MostrarResumo(labels::TextoResumo({}, e.what(), {}, 0, IndiceTela() == labels::telaTexto), "#B00020");
    linhaDaAcao_ = true;
    throw;
  }
}

void TF_MorvekEtiquetas::VerificarEIniciar() {
  const settings::Configuracao configuracao = TabConfig->DaTela();
  const labels::Previsao previsao = Prever(configuracao);
  if (!previsao.motivo.empty()) {
    MostrarMotivo(previsao.motivo);
    avisos_.Mensagem(previsao.motivo);
    return;
  }
  // Blank free-text lines print blank labels: perhaps what is wanted, more likely a slip.
  if (IndiceTela() == labels::telaTexto && TabImpressao->LinhasEmBranco() &&
      !avisos_.Confirmar("As cinco linhas estão em branco: as etiquetas sairão vazias. Imprimir assim mesmo?")) {
    MostrarResumo("Impressão não iniciada.", "#1F4E8C");
    linhaDaAcao_ = true;
    return;
  }
  if ((previsao.resumo.etiquetas > configuracao.limiteConfirmacao &&
       !avisos_.Confirmar(labels::PerguntaTrabalhoGrande(previsao.resumo, configuracao.pausa))) ||
      !ConfirmarAvisos()) {
    MostrarResumo("Impressão não iniciada.", "#1F4E8C");
    linhaDaAcao_ = true;
    return;
  }
  IniciarTrabalho(previsao.resumo, configuracao);
}

void TF_MorvekEtiquetas::IniciarTrabalho(const labels::ResumoTrabalho& previsto,
                                         const settings::Configuracao& configuracao) {
  previsto_ = previsto;
  fecharAoTerminar_ = false;
  PrepararImpressoraVirtual(configuracao);
  MostrarResumo("", nullptr);
  Congelar(true);
  PainelImpressao->Comecar(previsto, configuracao.pausa);
  // The thread only hands over to this one; `this` outlives it (the destructor waits for it).
  execucao_ = std::make_unique<ExecucaoTrabalho>(
      *this, configuracao, dados_->Provedor(), MvkETQ,
      [this](const labels::ResumoTrabalho& r) {
        QMetaObject::invokeMethod(this, [this, r] { PainelImpressao->Avancar(r); }, Qt::QueuedConnection);
      },
      [this] {
        QMetaObject::invokeMethod(this, [this] { Executar(avisos_, [this] { TerminarTrabalho(); }); },
                                  Qt::QueuedConnection);
      },
      dados_->ConexaoHistorico(),
      data::DadosDesteTrabalho(IndiceTela(), IndiceFiltro(), IndiceEtq(), configuracao.modelo));
}

void TF_MorvekEtiquetas::btnCancelarClick() {
  if (!execucao_) return;
  execucao_->Cancelar();
  PainelImpressao->Cancelando();
}

void TF_MorvekEtiquetas::EncerrarSemPerguntar() {
  if (!execucao_) {
    fecharAoTerminar_ = true;  // no question on the way out, unsaved settings included
    close();
    return;
  }
  fecharAoTerminar_ = true;
  btnCancelarClick();
}

void TF_MorvekEtiquetas::TerminarTrabalho() {
  if (!execucao_) return;
  std::unique_ptr<ExecucaoTrabalho> execucao = std::move(execucao_);
  execucao->Aguardar();
  Congelar(false);
  const labels::ResumoTrabalho& r = execucao->Resumo();
  const std::string& erro = execucao->Erro();
  const bool textoLivre = !execucao->Fontes().Percorrida().has_value();
  std::string erroDaLeitura;
  int desmarcados = 0;
  if (erro.empty()) {
    GravarUltimoTrabalho(ambiente_.arquivoConfiguracao, TabImpressao->Escolhas());
    // The source is read again here, on this thread: current data, ticks back to the default.
    try {
      execucao->Fontes().Reabrir();
    } catch (const std::exception& e) {
      erroDaLeitura = e.what();
    }
  } else if (const auto fonte = execucao->Fontes().Percorrida()) {
    // Stopped midway: what went out is unticked, so that "Imprimir" again prints the rest.
    desmarcados = static_cast<int>(execucao->Concluidos().size());
    dados_->Desmarcar(*fonte, execucao->Concluidos());
  }
  TabImpressao->GridProdClientes->Recarregar();
  // Read after the grid is: reloading it forgets a stop.
  retomada_ = r.parcial;
  MostrarResumo(labels::TextoResumo(r, erro, previsto_, desmarcados, textoLivre),
                erro.empty() ? "#1B6E20" : r.cancelado ? "#8A5A00" : "#B00020");
  if (!erro.empty() && !r.cancelado) avisos_.Erro(erro);
  if (!erroDaLeitura.empty()) avisos_.Erro(erroDaLeitura);
  if (!execucao->FalhaHistorico().empty())
    avisos_.Mensagem(data::AvisoSemHistorico(execucao->FalhaHistorico()));
  FocoVisivel();
  if (fecharAoTerminar_) close();
}

void TF_MorvekEtiquetas::Congelar(bool congelar) {
  // While the job runs only its progress and "Cancelar" take input: the job reads the sources
  // the grid edits, and every other action would run in the middle of it.
  if (congelar) {
    focoAntesDoTrabalho_ = focusWidget();
    for (QWidget* w : TabImpressao->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (w != PainelImpressao && w != lblResumo && w->isEnabled()) {
        w->setEnabled(false);
        congelados_.push_back(w);
      }
    if (TabConfig->isEnabled()) {
      TabConfig->setEnabled(false);
      congelados_.push_back(TabConfig);
    }
    TabImpressao->Button1->hide();
    QApplication::setOverrideCursor(Qt::BusyCursor);
  } else {
    for (QWidget* w : congelados_) w->setEnabled(true);
    congelados_.clear();
    PainelImpressao->hide();
    TabImpressao->Button1->show();
    QApplication::restoreOverrideCursor();
    // Back where the clerk was when the job started ("Imprimir", mostly).
    if (focoAntesDoTrabalho_ && focoAntesDoTrabalho_->isVisible() && focoAntesDoTrabalho_->isEnabled())
      focoAntesDoTrabalho_->setFocus(Qt::OtherFocusReason);
    FocoVisivel();
  }
}

void TF_MorvekEtiquetas::MostrarResumo(const std::string& texto, const char* cor) {
  resumo_ = texto;
  corResumo_ = cor ? QByteArray(cor) : QByteArray();
  motivoMostrado_ = false;
  linhaDaAcao_ = false;
  const int dy = TabImpressao->Dy();
  const QString completo = QString::fromStdString(texto);
  // A line too long for one takes a second above it, out of the grid's last row. Past two lines
  // its middle gives way (an error's text, which its box shows whole): where the job stopped
  // and what is still ticked stay; the tooltip has it all.
  const QFontMetrics m = lblResumo->fontMetrics();
  const int largura = lblResumo->width();
  const auto linhas = [&](const QString& t) {
    const int altura = m.boundingRect(QRect(0, 0, largura, 1000), Qt::TextWordWrap, t).height();
    return (altura + m.lineSpacing() - 1) / std::max(1, m.lineSpacing());
  };
  QString mostrado = completo;
  for (int w = 2 * largura; w > 0 && linhas(mostrado) > 2; w -= 20)
    mostrado = m.elidedText(completo, Qt::ElideMiddle, w);
  const int altura = completo.isEmpty() ? kLinhaResumo : std::min(linhas(mostrado), 2) * kLinhaResumo;
  const int topo = kFimResumo + dy - altura;
  lblResumo->setGeometry(lblResumo->x(), topo, lblResumo->width(), altura);
  auto* grade = TabImpressao->GridProdClientes;
  grade->setGeometry(grade->x(), grade->y(), grade->width(), std::min(kAlturaGrade + dy, topo - grade->y()));
  // The free-text lines share the grid's place; their frame ends above the line.
  auto* linhasLivres = TabImpressao->GBoxEtqEdit;
  linhasLivres->setGeometry(linhasLivres->x(), linhasLivres->y(), linhasLivres->width(),
                            completo.isEmpty() ? kAlturaLinhasLivres
                                              : std::min(kAlturaLinhasLivres, topo - 2 - linhasLivres->y()));
  lblResumo->setToolTip(completo);
  lblResumo->setText(mostrado);
  lblResumo->setStyleSheet(cor ? QString("color: %1;").arg(cor) : QString());
}

bool TF_MorvekEtiquetas::ConfirmarAvisos() {
  if (!dados_) return true;
  const auto verificacao = render::VerificarTrabalho(*this, dados_->Provedor(), TabConfig->DaTela());
  if (verificacao.avisos.empty()) return true;
  return avisos_.Confirmar(labels::PerguntaDosAvisos(verificacao.avisos));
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
  // With a printer chosen: the chosen format of this screen as that printer prints it. Without
  // one: the format's picture, both printers.
  const std::string daImpressora = labels::NomeFiguraFormato(IndiceImpressora(), IndiceTela(), IndiceEtq());
  if (!daImpressora.empty()) {
    previa->Carregar(ambiente_.pasta / "Recursos" / daImpressora);
  } else {
    const auto arquivo = ArquivoDoFormato(TabImpressao->cbxEtq->currentText().toStdString());
    if (!arquivo) return;
    previa->Carregar(ambiente_.pasta / platform::CaminhoUtf8(arquivo->substr(1)));
  }
  previa->Mostrar();
}

void TF_MorvekEtiquetas::btnPreVisualizarClick() {
  if (!dados_ || execucao_) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  struct Cursor {
    ~Cursor() { QApplication::restoreOverrideCursor(); }
  } cursor;
  const settings::Configuracao configuracao = TabConfig->DaTela();
  // The same checks as "Imprimir": a preview with nothing in it says why in the same words.
  const labels::Previsao previsao = Prever(configuracao);
  render::TrabalhoSimulado simulacao;
  if (previsao.motivo.empty()) simulacao = render::SimularImpressao(*this, dados_->Provedor(), configuracao);
  simulacao.motivo = previsao.motivo;
  if (simulacao.linhas.empty() && simulacao.motivo.empty())
    simulacao.motivo = labels::MotivoSemEtiquetas();
  auto* janela = new TF_PreVisualizacaoImpressao(std::move(simulacao), this, [this] {
    if (TabImpressao->Button1->isEnabled() && TabImpressao->Button1->isVisible()) Button1Click();
  });
  // Over the window it was asked from, not in a corner of the screen.
  janela->move(frameGeometry().center() - QPoint(janela->width() / 2, janela->height() / 2));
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

bool TF_MorvekEtiquetas::ContinuarCarreira() const { return TabConfig->ckContinuar->isChecked(); }

void TF_MorvekEtiquetas::AtivarImpressora() {
  const settings::Configuracao c = TabConfig->DaTela();
  PrepararImpressoraVirtual(c);
  settings::AtivarImpressora(MvkETQ, c);
}

void TF_MorvekEtiquetas::PrepararImpressoraVirtual(const settings::Configuracao& c) {
  // "VER:pasta": the virtual printer draws each row into the folder, as on the command line.
  if (render::EhPortaVirtual(c.porta))
    render::InstalarImpressoraVirtual(MvkETQ.Device(),
                                      render::OpcoesDoTrabalho(c.modelo, IndiceTela(), IndiceEtq(), c.dpi).render);
}

}  // namespace app
