#include "EncerramentoPorSinal.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QWidget>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>

#include "U_MorvekEtiquetas.h"
#include "data/Sinais.h"

namespace app {

namespace {

int gLeitura = -1;

const char* Nome(int sinal) { return sinal == SIGINT ? "SIGINT" : "SIGTERM"; }

}  // namespace

void EncerramentoPorSinal::Preparar() {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
    std::perror("morvek-etiquetas: pipe");
    data::SinaisDeParada::Instalar(nullptr);
    return;
  }
  gLeitura = fds[0];
  data::SinaisDeParada::Instalar(nullptr, fds[1]);
}

EncerramentoPorSinal::EncerramentoPorSinal(TF_MorvekEtiquetas& janela, std::function<void()> sair)
    : janela_(janela), sair_(sair ? std::move(sair) : [] { QCoreApplication::quit(); }) {
  espera_.setInterval(50);
  connect(&espera_, &QTimer::timeout, this, [this] { SairQuandoLivre(); });
  if (gLeitura < 0) return;
  notificador_ = new QSocketNotifier(gLeitura, QSocketNotifier::Read, this);
  connect(notificador_, &QSocketNotifier::activated, this, [this] { Sinal(); });
}

void EncerramentoPorSinal::Sinal() {
  char sinais[16];
  int ultimo = 0;
  for (ssize_t n; (n = ::read(gLeitura, sinais, sizeof sinais)) > 0;) ultimo = sinais[n - 1];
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
  // Where the job stopped, for whoever sent the signal: the window is gone.
  if (cancelando_) std::fprintf(stderr, "morvek-etiquetas: %s\n", janela_.Resumo().c_str());
  sair_();
}

}  // namespace app
