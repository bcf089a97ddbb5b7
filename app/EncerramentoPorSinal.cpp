#include "EncerramentoPorSinal.h"

#include <QApplication>
#include <QMessageBox>
#include <QWidget>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <mutex>

#include "U_MorvekEtiquetas.h"
#include "data/Sinais.h"

namespace app {

namespace {

// The request not yet acted on (its signal number), and the object that acts on it.
std::atomic<int> gPendente{0};
std::mutex gM;
EncerramentoPorSinal* gAtual = nullptr;
InicioInterrompivel* gInicio = nullptr;

const char* Nome(int sinal) { return sinal == SIGINT ? "SIGINT" : "SIGTERM"; }

}  // namespace

void EncerramentoPorSinal::Preparar() { data::SinaisDeParada::Instalar(nullptr, &EncerramentoPorSinal::Avisar); }

void EncerramentoPorSinal::Avisar(int sinal) {
  gPendente.store(sinal);
  // Posted under the lock, so the object cannot go away in between; an event posted to an
  // object that is then destroyed is dropped with it.
  std::lock_guard l(gM);
  if (EncerramentoPorSinal* e = gAtual)
    QMetaObject::invokeMethod(e, [e] { e->Sinal(); }, Qt::QueuedConnection);
  else if (InicioInterrompivel* i = gInicio)
    QMetaObject::invokeMethod(i, [i] { i->FecharCaixas(); }, Qt::QueuedConnection);
}

EncerramentoPorSinal::EncerramentoPorSinal(TF_MorvekEtiquetas& janela, std::function<void()> sair)
    : janela_(janela), sair_(sair ? std::move(sair) : [] { QCoreApplication::quit(); }) {
  espera_.setInterval(50);
  connect(&espera_, &QTimer::timeout, this, [this] { SairQuandoLivre(); });
  std::lock_guard l(gM);
  gAtual = this;
  if (gPendente.load() != 0) QMetaObject::invokeMethod(this, [this] { Sinal(); }, Qt::QueuedConnection);
}

EncerramentoPorSinal::~EncerramentoPorSinal() {
  std::lock_guard l(gM);
  if (gAtual == this) gAtual = nullptr;
}

void EncerramentoPorSinal::Sinal() {
  const int ultimo = gPendente.exchange(0);
  if (ultimo == 0 || encerrando_) return;
  encerrando_ = true;
  cancelando_ = janela_.Ocupado();
  std::fprintf(stderr, "morvek-etiquetas: %s recebido; %s\n", Nome(ultimo),
               cancelando_ ? "cancelando a impressão e fechando a janela." : "fechando a janela.");
  // A box or list left open would hold the close behind it: they go first, unanswered.
  if (QWidget* lista = QApplication::activePopupWidget()) lista->close();
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->isModal()) w->close();
  janela_.EncerrarSemPerguntar();
  if (cancelando_) espera_.start();
  else SairQuandoLivre();
}

void EncerramentoPorSinal::SairQuandoLivre() {
  if (janela_.Ocupado()) return;
  espera_.stop();
  // Where the job stopped, for whoever sent the request: the window is gone.
  if (cancelando_) std::fprintf(stderr, "morvek-etiquetas: %s\n", janela_.Resumo().c_str());
  sair_();
}

InicioInterrompivel::InicioInterrompivel() {
  // Until the start returns: a box shown just after a request still closes.
  fechar_.setInterval(50);
  connect(&fechar_, &QTimer::timeout, this, [this] { FecharCaixas(); });
  std::lock_guard l(gM);
  gInicio = this;
  if (Interrompido()) QMetaObject::invokeMethod(this, [this] { FecharCaixas(); }, Qt::QueuedConnection);
}

InicioInterrompivel::~InicioInterrompivel() {
  std::lock_guard l(gM);
  if (gInicio == this) gInicio = nullptr;
}

bool InicioInterrompivel::Interrompido() { return data::SinaisDeParada::Ultimo() != 0; }

void InicioInterrompivel::Encerrado() {
  if (avisado_) return;
  avisado_ = true;
  std::fprintf(stderr, "morvek-etiquetas: %s recebido; encerrando sem abrir a janela.\n",
               Nome(data::SinaisDeParada::Ultimo()));
}

void InicioInterrompivel::FecharCaixas() {
  if (!avisado_) {
    Encerrado();
    fechar_.start();
  }
  if (QWidget* lista = QApplication::activePopupWidget()) lista->close();
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (!w->isVisible() || !w->isModal()) continue;
    // What the box said is not lost with it: no one will read it on the screen now.
    if (const auto* caixa = qobject_cast<QMessageBox*>(w))
      std::fprintf(stderr, "morvek-etiquetas: %s\n", caixa->text().toStdString().c_str());
    w->close();
  }
}

}  // namespace app
