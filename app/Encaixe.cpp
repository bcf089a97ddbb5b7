#include "Encaixe.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTimer>

#include <algorithm>

namespace app {

QMargins MolduraEstimada() { return {8, 32, 8, 8}; }

QRect LugarQueCabe(const PedidoLugar& p, const QRect& livre, const QMargins& m) {
  const QSize maximo(std::max(1, livre.width() - m.left() - m.right()),
                     std::max(1, livre.height() - m.top() - m.bottom()));
  const bool temSalvo = p.salvo.width() > 0 && p.salvo.height() > 0;
  const QSize querido = temSalvo ? p.salvo.size() : p.primeiro;
  QSize t = querido.boundedTo(maximo).expandedTo(p.minimo).boundedTo(maximo);
  // Cut short by the screen, the window scrolls: its scroll bar takes room of its own, not the
  // controls'.
  if (querido.height() > t.height() && t.height() < p.projeto.height() && t.width() < p.projeto.width() + p.barra)
    t.setWidth(std::min(maximo.width(), p.projeto.width() + p.barra));
  if (querido.width() > t.width() && t.width() < p.projeto.width() && t.height() < p.projeto.height() + p.barra)
    t.setHeight(std::min(maximo.height(), t.height() + p.barra));

  QRect moldura(QPoint(), t.grownBy(m));
  if (temSalvo) moldura.moveTopLeft(p.salvo.topLeft());
  if (!temSalvo || !livre.intersects(moldura)) {
    moldura.moveCenter(livre.center());
  }
  // Partly off the screen: moved in, the least it takes; the title bar before the foot.
  moldura.moveLeft(std::clamp(moldura.left(), livre.left(), std::max(livre.left(), livre.right() + 1 - moldura.width())));
  moldura.moveTop(std::clamp(moldura.top(), livre.top(), std::max(livre.top(), livre.bottom() + 1 - moldura.height())));
  return {moldura.topLeft(), t};
}

namespace {

// Fits a message box as it is first shown, before it sizes itself.
class CaixaCabe final : public QObject {
public:
  using QObject::QObject;

protected:
  bool eventFilter(QObject* alvo, QEvent* evento) override {
    if (evento->type() == QEvent::Show)
      if (auto* caixa = qobject_cast<QMessageBox*>(alvo); caixa != nullptr && !caixa->property("etqCabe").toBool()) {
        caixa->setProperty("etqCabe", true);
        Encaixar(*caixa);
      }
    // Qt sizes a box once it is on screen, after placing it for its size before: each new size
    // is checked against the screen.
    if (evento->type() == QEvent::Resize)
      if (auto* caixa = qobject_cast<QMessageBox*>(alvo); caixa != nullptr && caixa->property("etqCabe").toBool())
        QTimer::singleShot(0, caixa, [caixa] { NaTela(*caixa); });
    return QObject::eventFilter(alvo, evento);
  }

private:
  static void Encaixar(QMessageBox& caixa) {
    auto* texto = caixa.findChild<QLabel*>("qt_msgbox_label");
    auto* grade = qobject_cast<QGridLayout*>(caixa.layout());
    if (texto == nullptr || grade == nullptr) return;
    const QScreen* tela = caixa.screen() ? caixa.screen() : QGuiApplication::primaryScreen();
    if (tela == nullptr) return;
    // What the box has besides its text (title bar, icon row margins, buttons, a details
    // button) and some air: the text gets the rest.
    const QMargins moldura = MolduraEstimada();
    const int botoes = 3 * caixa.fontMetrics().height() + 2 * caixa.style()->pixelMetric(QStyle::PM_LayoutBottomMargin);
    const int espaco = tela->availableGeometry().height() - moldura.top() - moldura.bottom() - botoes -
                       grade->contentsMargins().top() - grade->contentsMargins().bottom() - 2 * grade->verticalSpacing() - 24;
    // As wide as the box will make its text: a long one wraps at half the screen, 500 pixels
    // at most, less the icon and margins (as Qt sizes a message box).
    const int meia = std::min(tela->availableGeometry().width() / 2, 500) - 90;
    texto->setWordWrap(false);
    const int largura = std::max(120, std::min(texto->sizeHint().width(), meia));
    texto->setWordWrap(true);
    const int altura = texto->heightForWidth(largura);
    if (altura <= espaco) return;
    int linha = -1, coluna = -1, linhas = 1, colunas = 1;
    const int i = grade->indexOf(texto);
    if (i < 0) return;
    grade->getItemPosition(i, &linha, &coluna, &linhas, &colunas);
    grade->removeWidget(texto);
    auto* rolagem = new QScrollArea(&caixa);
    rolagem->setObjectName("RolagemTexto");
    rolagem->setFrameShape(QFrame::NoFrame);
    rolagem->setWidgetResizable(true);
    rolagem->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    texto->setWordWrap(true);
    rolagem->setWidget(texto);
    const int barra = caixa.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    rolagem->setFixedSize(largura + barra + 4, std::max(espaco, 3 * caixa.fontMetrics().lineSpacing()));
    grade->addWidget(rolagem, linha, coluna, linhas, colunas);
    // The keys stay the box's buttons'; the text scrolls with the wheel and its bar, and with
    // the keys once clicked.
    rolagem->setFocusPolicy(Qt::ClickFocus);
  }

  // Once shown at its size: the box's frame within the screen's free area.
  static void NaTela(QMessageBox& caixa) {
    const QScreen* tela = caixa.screen();
    if (tela == nullptr) return;
    const QRect livre = tela->availableGeometry();
    const QMargins m = caixa.frameGeometry() != caixa.geometry() ? QMargins() : MolduraEstimada();
    const QRect moldura = caixa.frameGeometry().marginsAdded(m);
    QPoint p = caixa.frameGeometry().topLeft();
    p.setY(std::clamp(moldura.top(), livre.top(), std::max(livre.top(), livre.bottom() + 1 - moldura.height())) + m.top());
    p.setX(std::clamp(moldura.left(), livre.left(), std::max(livre.left(), livre.right() + 1 - moldura.width())) + m.left());
    if (p != caixa.frameGeometry().topLeft()) caixa.move(p);
  }
};

}  // namespace

void CaixasNaTela() {
  if (qApp == nullptr || qApp->property("etqCaixasNaTela").toBool()) return;
  qApp->setProperty("etqCaixasNaTela", true);
  qApp->installEventFilter(new CaixaCabe(qApp));
}

}  // namespace app
