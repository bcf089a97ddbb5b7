#include "AbaConfiguracao.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QStyle>

#include <algorithm>
#include <charconv>

#include "CaixasDeMensagem.h"
#include "Controles.h"
#include "Teclado.h"
#include "etq/MvkDevice.h"
#include "platform/PortasDoComputador.h"

namespace app {

namespace {
const QString kDigiteAPorta = QStringLiteral("Digite a porta");
}  // namespace

AbaConfiguracao::AbaConfiguracao(CaixasDeMensagem& avisos, std::filesystem::path arquivo, QWidget* pai)
    : QWidget(pai), avisos_(avisos), arquivo_(std::move(arquivo)) {
  setObjectName("TabConfig");

  // Taller than it used to be by one row: the pause between rows.
  GBoxConfig = Controle<QGroupBox>(this, "GBoxConfig", 97, 89, 540, 300);
  GBoxConfig->setAutoFillBackground(true);
  QPalette branco = GBoxConfig->palette();
  branco.setColor(QPalette::Window, Qt::white);
  GBoxConfig->setPalette(branco);

  // Wide enough for a file path or a queue name, and the longest model name.
  Label2 = Rotulo(GBoxConfig, "Label2", "Porta:", 36, 28);
  cbPorta = Controle<QComboBox>(GBoxConfig, "cbPorta", 36, 50, 468, 24);
  cbPorta->setEditable(true);
  cbPorta->setInsertPolicy(QComboBox::NoInsert);
  cbPorta->setCompleter(nullptr);
  cbPorta->setEditText("LPT1");
  ListarPortas(kPastaUsb);
  InicioVisivel::Instalar(cbPorta);
  // "Digite a porta" is an invitation, not a port: the field empties for the name to be typed.
  connect(cbPorta, &QComboBox::activated, this, [this](int i) {
    if (cbPorta->itemText(i) != kDigiteAPorta) return;
    cbPorta->setCurrentIndex(-1);
    cbPorta->clearEditText();
    cbPorta->setFocus();
  });
  cbPorta->lineEdit()->setPlaceholderText(kDigiteAPorta);

  Label25 = Rotulo(GBoxConfig, "Label25", "Modelo da impressora:", 36, 95);
  cbxImpressora = Controle<QComboBox>(GBoxConfig, "cbxImpressora", 36, 117, 222, 24);
  // The file keeps the names it always had ("Argox OS-214 Plus ppla"); the clerk reads the
  // printer's name, the command language being the same for both.
  for (auto m : settings::kModelos)
    cbxImpressora->addItem(QString::fromUtf8(m.data(), qsizetype(m.size())).remove(QStringLiteral(" ppla")));
  cbxImpressora->setCurrentIndex(-1);
  ListaCabe(cbxImpressora);

  Label4 = Rotulo(GBoxConfig, "Label4", "Avanço:", 36, 163);
  eAvanco = Controle<QLineEdit>(GBoxConfig, "eAvanco", 36, 185, 110, 24);
  eAvanco->setText(settings::Padroes(-1).avanco);
  FiltroDigitos::Instalar(eAvanco);

  Label6 = Rotulo(GBoxConfig, "Label6", "DPI da impressora:", 282, 95);
  cbDPI = Controle<QComboBox>(GBoxConfig, "cbDPI", 282, 117, 222, 24);
  // Shown as "203 dpi"; the file keeps "dpi203" (the index is what is read and written).
  for (auto d : settings::kDpis)
    cbDPI->addItem(QString::fromUtf8(d.data(), qsizetype(d.size())).remove("dpi") + " dpi");
  cbDPI->setCurrentIndex(0);

  Label7 = Rotulo(GBoxConfig, "Label7", "Temperatura:", 160, 163);
  eTemperatura = Controle<QLineEdit>(GBoxConfig, "eTemperatura", 160, 185, 98, 24);
  eTemperatura->setText(settings::Padroes(-1).temperatura);
  FiltroDigitos::Instalar(eTemperatura);

  // What the two numbers mean and what they may be, under them: the refusals on save say the same.
  const auto faixa = [this](const char* nome, const char* texto, QWidget* campo) {
    QLabel* l = Rotulo(GBoxConfig, nome, texto, campo->x(), campo->y() + campo->height() + 1);
    l->setStyleSheet("color: #555555;");
    l->setToolTip(campo->toolTip());
    return l;
  };
  eAvanco->setToolTip(QString::fromUtf8(
      "Onde a etiqueta para depois de impressa, em décimos de milímetro (600 = 60 mm); de 0 a 779."));
  eTemperatura->setToolTip(QString::fromUtf8(
      "O calor da cabeça de impressão, de 0 a 20 (0: o da impressora). Aumente se a impressão sai fraca."));
  lblAvancoFaixa = faixa("lblAvancoFaixa", "0 a 779, em 0,1 mm", eAvanco);
  lblTemperaturaFaixa = faixa("lblTemperaturaFaixa", "0 a 20 (nível)", eTemperatura);

  ckMemoria = Controle<QCheckBox>(GBoxConfig, "ckMemoria", 282, 188, 222, 19);
  ckMemoria->setText(QString::fromUtf8("Limpar memória"));
  ckMemoria->setChecked(settings::Padroes(-1).limparMemoria);

  lblPausa = Rotulo(GBoxConfig, "lblPausa", "Pausa entre carreiras:", 36, 230);
  ePausa = Controle<QSpinBox>(GBoxConfig, "ePausa", 36, 252, 122, 24);
  ePausa->setRange(0, settings::kPausaMaxima);
  ePausa->setSingleStep(100);
  ePausa->setSuffix(" ms");
  ePausa->setValue(settings::Padroes(-1).pausa);
  ePausa->setToolTip(QString::fromUtf8(
      "Espera após cada carreira impressa, em milissegundos (1000 = 1 segundo). Diminua se a "
      "impressora acompanha o ritmo."));

  ckContinuar = Controle<QCheckBox>(GBoxConfig, "ckContinuar", 282, 255, 222, 19);
  ckContinuar->setText("Continuar na mesma carreira");
  ckContinuar->setToolTip(QString::fromUtf8(
      "Cada registro começa nas etiquetas livres da carreira deixada pelo anterior, em vez de "
      "começar uma carreira nova: menos etiquetas em branco nos rolos de 2 ou 3 colunas."));

  btnSalvarConfig = Controle<QPushButton>(this, "btnSalvarConfig", 97, 398, 540, 55);
  btnSalvarConfig->setText(QString::fromUtf8("  &Salvar configurações"));
  btnSalvarConfig->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
  btnSalvarConfig->setIconSize(QSize(24, 24));
  connect(btnSalvarConfig, &QPushButton::clicked, this,
          [this] { Executar(avisos_, [this] { btnSalvarConfigClick(); }); });

  // Down the left column, then down the right one, then the save button.
  QWidget* ordem[] = {cbPorta, cbxImpressora, eAvanco, eTemperatura, ePausa,
                      cbDPI,   ckMemoria,     ckContinuar, btnSalvarConfig};
  for (std::size_t i = 1; i < std::size(ordem); ++i) setTabOrder(ordem[i - 1], ordem[i]);

  esticamento_.Adicionar(GBoxConfig, Esticamento::MeioX | Esticamento::MeioY);
  esticamento_.Adicionar(btnSalvarConfig, Esticamento::MeioX | Esticamento::MeioY);
}

void AbaConfiguracao::ListarPortas(const std::filesystem::path& pastaUsb, const std::filesystem::path& raiz) {
  const QString texto = cbPorta->currentText();
  const QSignalBlocker bloqueio(cbPorta);
  cbPorta->clear();
  const platform::PortasDoComputador locais = platform::PortasSeriaisEParalelas(raiz);
  for (const auto& lpt : locais.paralelas) cbPorta->addItem(QString::fromStdString(lpt));
  for (const auto& com : locais.seriais) cbPorta->addItem(QString::fromStdString(com));
  // Said, so that no one looks for COM1 on a computer without one; it cannot be chosen.
  if (locais.paralelas.empty() && locais.seriais.empty()) {
    cbPorta->addItem(QString::fromUtf8(kSemPortasLocais));
    if (auto* m = qobject_cast<QStandardItemModel*>(cbPorta->model())) m->item(cbPorta->count() - 1)->setEnabled(false);
  }
  // The USB printers plugged in now, then the print queues of this machine, by name.
  for (const auto& u : PortasUsb(pastaUsb)) cbPorta->addItem(QString::fromStdString(u));
  for (const auto& fila : etq::FilasDeImpressao()) cbPorta->addItem(QString::fromStdString(fila));
  cbPorta->addItem(kDigiteAPorta);
  cbPorta->setCurrentIndex(-1);
  cbPorta->setEditText(texto);
  ListaCabe(cbPorta);
}

std::vector<std::string> PortasUsb(const std::filesystem::path& pasta) {
  // lp0 is USB1, as the port names count them.
  std::vector<int> numeros;
  std::error_code erro;
  for (std::filesystem::directory_iterator i(pasta, erro), fim; !erro && i != fim; i.increment(erro)) {
    const std::string nome = i->path().filename().string();
    if (nome.size() < 3 || nome.size() > 6 || nome.compare(0, 2, "lp") != 0 ||
        nome.find_first_not_of("0123456789", 2) != std::string::npos)
      continue;
    numeros.push_back(std::stoi(nome.substr(2)));
  }
  std::sort(numeros.begin(), numeros.end());
  std::vector<std::string> portas;
  for (const int n : numeros) portas.push_back("USB" + std::to_string(n + 1));
  return portas;
}

void AbaConfiguracao::Esticar(int dx, int dy) { esticamento_.Aplicar(dx, dy); }

bool AbaConfiguracao::Alterada() const {
  const settings::Configuracao c = DaTela();
  const settings::Configuracao& s = salva_;
  return c.porta != s.porta || c.temperatura != s.temperatura || c.modelo != s.modelo || c.dpi != s.dpi ||
         c.avanco != s.avanco || c.limparMemoria != s.limparMemoria || c.pausa != s.pausa ||
         c.continuarCarreira != s.continuarCarreira;
}

std::string AbaConfiguracao::Recusa() const {
  const settings::Configuracao c = DaTela();
  const auto branco = [](const std::string& t) { return t.find_first_not_of(' ') == std::string::npos; };
  if (branco(c.porta) || QString::fromStdString(c.porta).trimmed() == kDigiteAPorta)
    return "Não foi salvo: o campo Porta está vazio. Escolha a porta da impressora na lista ou "
           "digite-a (por exemplo USB1, COM1, TCP:192.168.0.50 ou FILE:/tmp/etiquetas.prn).";
  if (c.modelo < 0)
    return "Não foi salvo: escolha o Modelo da impressora; sem ele nenhuma etiqueta é impressa.";
  const auto entre = [](const std::string& texto, int minimo, int maximo) {
    int n = -1;
    const std::string t = QString::fromStdString(texto).trimmed().toStdString();
    const auto [fim, erro] = std::from_chars(t.data(), t.data() + t.size(), n);
    return !t.empty() && erro == std::errc() && fim == t.data() + t.size() && n >= minimo && n <= maximo;
  };
  if (!entre(c.avanco, 0, 779))
    return "Não foi salvo: o campo Avanço precisa de um número de 0 a 779 "
           "(600 serve para a maioria das etiquetas).";
  // The printer takes a heat of 0 to 20 and every print would fail on another: refused here.
  if (!entre(c.temperatura, 0, 20))
    return "Não foi salvo: o campo Temperatura precisa de um número de 0 a 20 (10 serve para a "
           "maioria das etiquetas; aumente se a impressão sai fraca).";
  return {};
}

bool AbaConfiguracao::Salvar() {
  if (const std::string recusa = Recusa(); !recusa.empty()) {
    avisos_.Erro(recusa);
    return false;
  }
  GravarConfiguracao();
  LerConfiguracao();
  return true;
}

void AbaConfiguracao::paintEvent(QPaintEvent*) {
  // The tab's background: a soft diagonal wash behind the white group.
  QPainter p(this);
  QLinearGradient g(rect().topLeft(), rect().bottomRight());
  g.setColorAt(0, QColor(0xDC, 0xE8, 0xF5));
  g.setColorAt(1, QColor(0x9F, 0xBC, 0xDB));
  p.fillRect(rect(), g);
}

settings::Configuracao AbaConfiguracao::DaTela() const {
  settings::Configuracao c;
  c.porta = cbPorta->currentText().toStdString();
  c.temperatura = eTemperatura->text().toStdString();
  c.modelo = cbxImpressora->currentIndex();
  c.dpi = cbDPI->currentIndex();
  c.avanco = eAvanco->text().toStdString();
  c.nomeImagem = nomeImagem_;
  c.limparMemoria = ckMemoria->isChecked();
  c.tempoLimitePorta = tempoLimitePorta_;
  c.arquivo = arquivo_;
  c.pausa = ePausa->value();
  c.limiteConfirmacao = limiteConfirmacao_;
  c.continuarCarreira = ckContinuar->isChecked();
  return c;
}

void AbaConfiguracao::ParaTela(const settings::Configuracao& c) {
  cbPorta->setEditText(QString::fromStdString(c.porta));
  eTemperatura->setText(QString::fromStdString(c.temperatura));
  cbxImpressora->setCurrentIndex(c.modelo);
  cbDPI->setCurrentIndex(c.dpi);
  eAvanco->setText(QString::fromStdString(c.avanco));
  nomeImagem_ = c.nomeImagem;
  ckMemoria->setChecked(c.limparMemoria);
  tempoLimitePorta_ = c.tempoLimitePorta;
  ePausa->setValue(c.pausa);
  limiteConfirmacao_ = c.limiteConfirmacao;
  ckContinuar->setChecked(c.continuarCarreira);
}

void AbaConfiguracao::LerConfiguracao() {
  // From the tab's first values, not from what is on screen: a choice never saved (the model on
  // a first start) must not survive as if it were.
  settings::Configuracao c;
  settings::LerConfiguracao(arquivo_, c);
  ParaTela(c);
  salva_ = DaTela();
}

void AbaConfiguracao::GravarConfiguracao() { settings::GravarConfiguracao(arquivo_, DaTela()); }

void AbaConfiguracao::btnSalvarConfigClick() {
  if (Salvar()) avisos_.Mensagem("Configurações Salvas!");
}

}  // namespace app
