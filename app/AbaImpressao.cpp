#include "AbaImpressao.h"

#include <set>

#include "UltimasImpressoes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QWheelEvent>

#include <algorithm>

#include "CaixasDeMensagem.h"
#include "Controles.h"
#include "DadosJanela.h"
#include "GradeRegistros.h"
#include "Listas.h"
#include "ModeloGrade.h"
#include "Teclado.h"

namespace app {

namespace {

// The light 3-D face a switched-off filter edit shows, and the window colour of a live one.
const QColor kFaceClara(0xE3, 0xE3, 0xE3);
const QColor kCorJanela(Qt::white);

void Preencher(QComboBox* cbx, Lista itens) {
  cbx->clear();
  for (const char* item : itens) cbx->addItem(QString::fromUtf8(item));
  cbx->setCurrentIndex(-1);
  ListaCabe(cbx);
}

void Preencher(QComboBox* cbx, std::span<const labels::Formato> formatos) {
  cbx->clear();
  for (const auto& f : formatos) cbx->addItem(QString::fromUtf8(f.nome.data(), qsizetype(f.nome.size())));
  cbx->setCurrentIndex(-1);
  ListaCabe(cbx);
}

bool Gondola(int tela, int formato) {
  const labels::Formato* f = labels::FormatoDaTela(tela, formato);
  return f != nullptr && f->gondola;
}

void Fundo(QLineEdit* e, const QColor& cor) {
  QPalette p = e->palette();
  p.setColor(QPalette::Base, cor);
  e->setPalette(p);
}

}  // namespace

namespace {

// A drop-down that says when the arrows change its choice while closed: the change action then
// leaves the focus where it is, so the next item is one more press away. It also keeps the
// choice it had before each key, wheel notch or opened list, for a change the clerk takes back.
class ListaComSetas final : public QComboBox {
public:
  ListaComSetas(QWidget* pai, bool* porSetas) : QComboBox(pai), porSetas_(porSetas) {}

  // Back to a choice (or, with none, a typed text) without a change signal.
  void Voltar(int indice, const QString& texto) {
    const QSignalBlocker bloqueio(this);
    setCurrentIndex(indice);
    if (indice < 0) setEditText(texto);
  }
  void VoltarAoAnterior() { Voltar(antes_, textoAntes_); }

  void showPopup() override {
    Guardar();
    QComboBox::showPopup();
  }

protected:
  void keyPressEvent(QKeyEvent* e) override {
    const int k = e->key();
    const bool seta = !(e->modifiers() & Qt::AltModifier) &&
                      (k == Qt::Key_Up || k == Qt::Key_Down || k == Qt::Key_PageUp || k == Qt::Key_PageDown);
    const bool antes = *porSetas_;
    if (seta) *porSetas_ = true;
    Guardar();
    QComboBox::keyPressEvent(e);
    *porSetas_ = antes;
  }
  void wheelEvent(QWheelEvent* e) override {
    Guardar();
    QComboBox::wheelEvent(e);
  }

private:
  void Guardar() {
    antes_ = currentIndex();
    textoAntes_ = currentText();
  }

  bool* porSetas_;
  int antes_ = -1;
  QString textoAntes_;
};

}  // namespace

// An editable drop-down whose change action runs only for the user's choice (activated) and for
// typed text, which leaves it without a selection, as typing always did. `podeMudar`, when
// given, is asked first: false puts the choice back as it was and runs nothing.
static QComboBox* Seletor(QWidget* pai, const char* nome, int x, int y, int w, int h,
                          std::function<void()> aoMudar, bool* porSetas,
                          std::function<bool()> podeMudar = nullptr) {
  auto* cbx = new ListaComSetas(pai, porSetas);
  cbx->setObjectName(nome);
  cbx->setGeometry(x, y, w, h);
  cbx->setEditable(true);
  cbx->setInsertPolicy(QComboBox::NoInsert);
  cbx->setCompleter(nullptr);
  cbx->setMaxVisibleItems(12);
  InicioVisivel::Instalar(cbx);
  QObject::connect(cbx, &QComboBox::activated, cbx, [cbx, aoMudar, podeMudar](int) {
    if (podeMudar && !podeMudar()) {
      cbx->VoltarAoAnterior();
      return;
    }
    if (aoMudar) aoMudar();
  });
  QObject::connect(cbx->lineEdit(), &QLineEdit::textEdited, cbx, [cbx, aoMudar, podeMudar](const QString& texto) {
    const int antes = cbx->currentIndex();
    if (antes >= 0) {
      const int cursor = cbx->lineEdit()->cursorPosition();
      const QSignalBlocker bloqueio(cbx);
      cbx->setCurrentIndex(-1);
      cbx->lineEdit()->setText(texto);
      cbx->lineEdit()->setCursorPosition(cursor);
    }
    if (podeMudar && !podeMudar()) {
      // Typed over a choice, the choice comes back whole; over typed text the change action
      // already ran, and nothing more is lost.
      if (antes >= 0) cbx->Voltar(antes, {});
      return;
    }
    if (aoMudar) aoMudar();
  });
  return cbx;
}

AbaImpressao::AbaImpressao(CaixasDeMensagem& avisos, DadosJanela* dados, QWidget* pai)
    : QWidget(pai), avisos_(avisos), dados_(dados) {
  setObjectName("TabImpressao");
  const auto acao = [this](void (AbaImpressao::*f)()) {
    return [this, f] { Executar(avisos_, [&] { (this->*f)(); }); };
  };

  // Another screen, another filter or an apply reads the grid's rows again: the ticks and edits
  // go, so the clerk is asked first, whatever key, wheel or button started it. A screen left
  // unchosen (text typed over it) and a customers' filter left unchosen change nothing.
  const auto podeTrocarTela = [this] {
    return cbxTela->currentIndex() < 0 || PodeDescartar("trocar o que imprimir");
  };
  const auto podeTrocarFiltro = [this] {
    return (cbxFiltro->currentIndex() < 0 && cbxTela->currentIndex() != telaProdutos) ||
           PodeDescartar("trocar o filtro");
  };
  const auto aplicar = [this, acao] {
    if (PodeDescartar("aplicar o filtro")) acao(&AbaImpressao::btnAplicarFiltroClick)();
  };

  Label11 = Rotulo(this, "Label11", "Etiquetas de:", 7, 9);
  cbxTela = Seletor(this, "cbxTela", 8, 31, 133, 21, acao(&AbaImpressao::cbxTelaChange), &porSetas_,
                    podeTrocarTela);
  Preencher(cbxTela, kTelas);
  Label10 = Rotulo(this, "Label10", "Filtrar por:", 150, 9);
  cbxFiltro = Seletor(this, "cbxFiltro", 150, 31, 133, 21, acao(&AbaImpressao::cbxFiltroChange), &porSetas_,
                      podeTrocarFiltro);
  lblData = Rotulo(this, "lblData", "Dia/mês:", 295, 9);
  edtfiltro = Controle<QLineEdit>(this, "edtfiltro", 295, 31, 280, 21);
  edtfiltro->setMaxLength(66);
  // Searched as typed: case and accents do not count.
  ckQualquerParte = Controle<QCheckBox>(this, "ckQualquerParte", 295, 55, 280, 20);
  ckQualquerParte->setText("Em qualquer parte");
  ckQualquerParte->setToolTip(QString::fromUtf8("Encontra o texto em qualquer parte do campo, não só no início"));
  ckNuncaImpressos = Controle<QCheckBox>(this, "ckNuncaImpressos", 295, 55, 280, 20);
  ckNuncaImpressos->setText("Incluir os nunca impressos");
  ckNuncaImpressos->setToolTip(QString::fromUtf8("Lista também os produtos que ainda não têm etiqueta impressa"));
  ckNuncaImpressos->hide();
  edtdata = Controle<QLineEdit>(this, "edtdata", 295, 31, 58, 21);
  edtdata->setInputMask("99/99;_");
  edtdata->setAlignment(Qt::AlignCenter);
  btnAplicarFiltro = Controle<QPushButton>(this, "btnAplicarFiltro", 581, 29, 116, 24);
  btnAplicarFiltro->setText("Aplicar &filtro");
  btnUltimas = Controle<QPushButton>(this, "btnUltimas", 581, 55, 116, 24);
  btnUltimas->setText(QString::fromUtf8("Ú&ltimas impressões"));
  btnUltimas->setToolTip(QString::fromUtf8("As últimas impressões registradas; imprimir uma de novo"));

  GridProdClientes = new GradeRegistros(avisos_, this);
  GridProdClientes->setGeometry(7, 83, 689, 272);
  lblContagem = Controle<QLabel>(this, "lblContagem", 7, 370, 689, 17);

  GBoxEtqEdit = Controle<QGroupBox>(this, "GBoxEtqEdit", 30, 78, 615, 291);
  GBoxEtqEdit->setAutoFillBackground(true);
  {
    QPalette p = GBoxEtqEdit->palette();
    p.setColor(QPalette::Window, Qt::white);
    GBoxEtqEdit->setPalette(p);
  }
  for (int i = 0; i < 5; ++i) {
    const int y = 24 + i * 42;
    const auto n = std::to_string(i + 1);
    lblCamp[i] = Rotulo(GBoxEtqEdit, ("lblCamp" + n).c_str(), ("Campo " + n + ":").c_str(), 16, y + 4);
    edtCampo[i] = Controle<QLineEdit>(GBoxEtqEdit, ("edtCampo" + n).c_str(), 74, y, 427, 22);
    edtCampo[i]->setMaxLength(66);
    LabelLinha[i] = Rotulo(GBoxEtqEdit, ("Label" + std::to_string(20 + i)).c_str(),
                           (n + "ª Linha").c_str(), 510, y + 4);
    // How much of the line is used, as it is typed: "12/42".
    lblConta[i] = Controle<QLabel>(GBoxEtqEdit, ("lblConta" + n).c_str(), 556, y + 4, 52, 15);
    lblConta[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    const auto contar = [this, i] { ContarLinha(i); };
    connect(edtCampo[i], &QLineEdit::textChanged, this, contar);
    ContarLinha(i);
  }
  Label19 = Rotulo(GBoxEtqEdit, "Label19",
                   "Atenção: o número de caracteres por campo será limitado de acordo com o tipo "
                   "de etiqueta escolhido.",
                   16, 240);
  Label19->setStyleSheet("color: red;");

  Label3 = Rotulo(this, "Label3", "Cópias:", 7, 389);
  eCopias = Controle<QLineEdit>(this, "eCopias", 8, 411, 57, 21);
  eCopias->setText("1");
  FiltroDigitos::Instalar(eCopias);
  Label12 = Rotulo(this, "Label12", "Tipo de etiqueta:", 73, 389);
  cbxEtq = Seletor(this, "cbxEtq", 73, 411, 194, 21, acao(&AbaImpressao::cbxEtqChange), &porSetas_);
  btnVisualizar = Controle<QPushButton>(this, "btnVisualizar", 268, 409, 62, 25);
  btnVisualizar->setText("&Visualizar");
  lblCampos = Rotulo(this, "lblCampos", "Campos:", 333, 389);
  cbxCampos = Seletor(this, "cbxCampos", 333, 411, 259, 21, nullptr, &porSetas_);
  Preencher(cbxCampos, kCampos);
  Label8 = Rotulo(this, "Label8", "Iniciar impressão:", 595, 388);
  cbxIgnorar = Seletor(this, "cbxIgnorar", 595, 411, 101, 21, nullptr, &porSetas_);
  Button1 = Controle<QPushButton>(this, "Button1", 7, 452, 688, 45);
  Button1->setText("&Imprimir");
  {
    QFont f = Button1->font();
    f.setPixelSize(15);
    Button1->setFont(f);
  }
  // Under "Imprimir": the same job drawn from the bytes it would send, nothing printed.
  btnPreVisualizar = Controle<QPushButton>(this, "btnPreVisualizar", 7, 502, 688, 26);
  btnPreVisualizar->setText(QString::fromUtf8("&Pré-visualizar impressão"));

  connect(btnAplicarFiltro, &QPushButton::clicked, this, aplicar);
  connect(btnUltimas, &QPushButton::clicked, this, acao(&AbaImpressao::btnUltimasClick));
  // Another list of changed prices: read again, after the question when ticks would go.
  connect(ckNuncaImpressos, &QCheckBox::toggled, this, [this, aplicar](bool marcado) {
    if (cbxTela->currentIndex() != telaProdutos || cbxFiltro->currentIndex() != kFiltroProdAlterados) return;
    if (PodeDescartar("atualizar a lista")) {
      aplicar();
      return;
    }
    const QSignalBlocker bloqueio(ckNuncaImpressos);
    ckNuncaImpressos->setChecked(!marcado);
  });
  new EnterExecuta(edtfiltro, aplicar);
  new EnterExecuta(edtdata, aplicar);

  // Tab follows the screen: top to bottom, left to right; the grid's views and the free-text
  // lines share one place.
  QWidget* ordem[] = {cbxTela, cbxFiltro, edtfiltro, edtdata, btnAplicarFiltro, ckQualquerParte,
                      ckNuncaImpressos,
                      GridProdClientes->Visao(1), GridProdClientes->Visao(2), GridProdClientes->Visao(3),
                      edtCampo[0], edtCampo[1], edtCampo[2], edtCampo[3], edtCampo[4], eCopias, cbxEtq,
                      btnVisualizar, cbxCampos, cbxIgnorar, Button1, btnPreVisualizar,
                      // Last: the clerk's way from the search into the grid stays as short as it was.
                      btnUltimas};
  for (std::size_t i = 1; i < std::size(ordem); ++i) setTabOrder(ordem[i - 1], ordem[i]);

  // A bigger window gives its room to the grid (the summary and counts lines follow its foot)
  // and to the wide controls; the free-text lines stay in the middle.
  using E = Esticamento;
  esticamento_.Adicionar(edtfiltro, E::CresceL);
  esticamento_.Adicionar(btnAplicarFiltro, E::MoveX);
  esticamento_.Adicionar(btnUltimas, E::MoveX);
  esticamento_.Adicionar(GridProdClientes, E::CresceL | E::CresceA);
  esticamento_.Adicionar(GBoxEtqEdit, E::MeioX | E::MeioY);
  esticamento_.Adicionar(lblContagem, E::MoveY | E::CresceL);
  for (QWidget* w : std::initializer_list<QWidget*>{Label3, eCopias, Label12}) esticamento_.Adicionar(w, E::MoveY);
  esticamento_.Adicionar(cbxEtq, E::MoveY | E::MeioL);
  esticamento_.Adicionar(btnVisualizar, E::MoveY | E::MeioX);
  esticamento_.Adicionar(lblCampos, E::MoveY | E::MeioX);
  esticamento_.Adicionar(cbxCampos, E::MoveY | E::MeioX | E::MeioL);
  esticamento_.Adicionar(Label8, E::MoveX | E::MoveY);
  esticamento_.Adicionar(cbxIgnorar, E::MoveX | E::MoveY);
  esticamento_.Adicionar(Button1, E::MoveY | E::CresceL);
  esticamento_.Adicionar(btnPreVisualizar, E::MoveY | E::CresceL);
}

void AbaImpressao::Esticar(int dx, int dy) {
  dx_ = dx;
  dy_ = dy;
  esticamento_.Aplicar(dx, dy);
}

void AbaImpressao::ContarLinha(int i) {
  QLineEdit* e = edtCampo[static_cast<std::size_t>(i)];
  QLabel* l = lblConta[static_cast<std::size_t>(i)];
  const auto n = e->text().size();
  l->setText(QString("%1/%2").arg(n).arg(e->maxLength()));
  // The last characters the format takes, in a warmer colour.
  l->setStyleSheet(n >= e->maxLength() ? "color: #B00020;" : n + 5 >= e->maxLength() ? "color: #8A5A00;" : "");
}

bool AbaImpressao::LinhasEmBranco() const {
  for (const QLineEdit* e : edtCampo)
    if (!e->text().trimmed().isEmpty()) return false;
  return true;
}

bool AbaImpressao::PodeDescartar(const std::string& acao) {
  if (!confirmarDescarte || confirmarDescarte(acao)) {
    emit leituraNova();
    return true;
  }
  return false;
}

void AbaImpressao::Focar(QWidget* w) {
  // A choice made with the arrows in a closed list leaves the focus in the list.
  if (!porSetas_) w->setFocus();
}

// ---- groups ----

void AbaImpressao::FiltroEditLigado() {
  edtfiltro->setEnabled(true);
  edtfiltro->clear();
  Fundo(edtfiltro, kCorJanela);
}

void AbaImpressao::FiltroEditDesligado() {
  edtfiltro->setEnabled(false);
  Fundo(edtfiltro, kFaceClara);
}

void AbaImpressao::ParCopias(bool ligado) {
  Label3->setEnabled(ligado);
  eCopias->setEnabled(ligado);
}

void AbaImpressao::ParCampos(bool ligado) {
  lblCampos->setEnabled(ligado);
  cbxCampos->setEnabled(ligado);
}

void AbaImpressao::GrupoFormato(bool ligado) {
  Label12->setEnabled(ligado);
  cbxEtq->setEnabled(ligado);
  btnVisualizar->setEnabled(ligado);
}

void AbaImpressao::ParInicio(bool ligado) {
  Label8->setEnabled(ligado);
  cbxIgnorar->setEnabled(ligado);
}

void AbaImpressao::ControlesTexto(bool ligado) {
  for (int i = 0; i < 5; ++i) {
    edtCampo[i]->setEnabled(ligado);
    lblCamp[i]->setEnabled(ligado);
    LabelLinha[i]->setEnabled(ligado);
  }
}

void AbaImpressao::OcultarData() {
  edtdata->hide();
  edtdata->clear();
  lblData->hide();
}

void AbaImpressao::PreencherInicio(int quantos) {
  cbxIgnorar->clear();
  for (const auto i : std::span(labels::kInicios).first(static_cast<std::size_t>(quantos)))
    cbxIgnorar->addItem(QString::fromUtf8(i.data(), qsizetype(i.size())));
  cbxIgnorar->setCurrentIndex(-1);
  ListaCabe(cbxIgnorar);
  cbxIgnorar->setEnabled(true);
}

std::string AbaImpressao::TextoData() const {
  return edtdata->displayText().replace(u'_', u' ').toStdString();
}

// ---- FormCreate's part ----

void AbaImpressao::Reiniciar() {
  cbxTela->setCurrentIndex(-1);
  Label10->setEnabled(false);
  cbxFiltro->setCurrentIndex(-1);
  cbxFiltro->setEnabled(false);
  FiltroEditDesligado();
  edtfiltro->clear();
  btnAplicarFiltro->setEnabled(false);
  OcultarData();
  GridProdClientes->setEnabled(true);
  GBoxEtqEdit->hide();
  GBoxEtqEdit->setEnabled(false);
  ParCopias(false);
  eCopias->clear();
  ParCampos(false);
  cbxCampos->setCurrentIndex(-1);
  GrupoFormato(false);
  cbxEtq->setCurrentIndex(-1);
  ParInicio(false);
  cbxIgnorar->setCurrentIndex(-1);
}

// ---- the four actions ----

void AbaImpressao::cbxTelaChange() {
  const int tela = cbxTela->currentIndex();
  if (tela == telaProdutos || tela == telaClientes) {
    Label10->setEnabled(true);
    cbxFiltro->setEnabled(true);
    FiltroEditDesligado();
    edtfiltro->clear();
    btnAplicarFiltro->setEnabled(false);
    OcultarData();
    GBoxEtqEdit->hide();
    GBoxEtqEdit->setEnabled(false);
    GridProdClientes->setEnabled(true);
    GridProdClientes->show();
    ckQualquerParte->show();
    ckNuncaImpressos->hide();
    ParCopias(false);
    eCopias->clear();
    ParCampos(false);
    cbxCampos->setCurrentIndex(-1);
    GrupoFormato(false);
    cbxEtq->setCurrentIndex(-1);
    ParInicio(false);
    cbxIgnorar->setCurrentIndex(-1);
    Preencher(cbxFiltro, tela == telaProdutos ? Lista(kFiltrosProdutos) : Lista(kFiltrosClientes));
    GridProdClientes->Desvincular(tela == telaProdutos ? 1 : 2);
    Preencher(cbxEtq, labels::FormatosDaTela(tela));
    // Products wait for a filter to show a view; customers have only one.
    GridProdClientes->MostrarNivel(1, false);
    GridProdClientes->MostrarNivel(2, tela == telaClientes);
    GridProdClientes->MostrarNivel(3, false);
  } else if (tela == telaTexto) {
    Label10->setEnabled(false);
    cbxFiltro->setEnabled(false);
    cbxFiltro->setCurrentIndex(-1);
    FiltroEditDesligado();
    edtfiltro->clear();
    btnAplicarFiltro->setEnabled(false);
    OcultarData();
    GBoxEtqEdit->show();
    GBoxEtqEdit->setEnabled(true);
    ckQualquerParte->hide();  // no search on this screen
    ckNuncaImpressos->hide();
    GridProdClientes->setEnabled(false);
    GridProdClientes->hide();
    ParCopias(true);
    eCopias->setText("1");
    ParCampos(false);
    cbxCampos->setCurrentIndex(-1);
    GrupoFormato(true);
    cbxEtq->setCurrentIndex(-1);
    Label8->setEnabled(true);
    cbxIgnorar->setCurrentIndex(-1);
    cbxIgnorar->setEnabled(false);
    Preencher(cbxEtq, labels::FormatosDaTela(labels::telaTexto));
    ControlesTexto(false);
  }
}

void AbaImpressao::cbxFiltroChange() {
  ParCopias(false);
  eCopias->clear();
  ParCampos(false);
  GrupoFormato(false);
  ParInicio(false);

  const int tela = cbxTela->currentIndex();
  const int filtro = cbxFiltro->currentIndex();
  const bool alterados = tela == telaProdutos && filtro == kFiltroProdAlterados;
  ckNuncaImpressos->setVisible(alterados);
  ckQualquerParte->setVisible(!alterados && tela != telaTexto);
  if (tela == telaProdutos) {
    if (filtro == kFiltroProdAlterados) {
      // The whole list compared with the last labels at once; "Aplicar Filtro" compares again
      // (after a change of prices in the ERP).
      GridProdClientes->MostrarNivel(3, false);
      GridProdClientes->MostrarNivel(1, true);
      GridProdClientes->Desvincular(1);
      edtdata->hide();
      lblData->hide();
      FiltroEditDesligado();
      edtfiltro->clear();
      btnAplicarFiltro->setEnabled(true);
      btnAplicarFiltroClick();
    } else if (filtro == kFiltroProdTodos) {
      GridProdClientes->MostrarNivel(3, false);
      GridProdClientes->MostrarNivel(1, true);
      GridProdClientes->Desvincular(1);
      if (dados_) {
        const VinculoGrade v = Ler([this] { return dados_->LerTodos(telaProdutos); });
        GridProdClientes->Vincular(v.vista, v.fonte);
      }
      FiltroEditDesligado();
      edtfiltro->clear();
      btnAplicarFiltro->setEnabled(false);
      btnAplicarFiltroClick();
      const bool gondola = Gondola(telaProdutos, cbxEtq->currentIndex());
      ParCampos(!gondola);
      ParInicio(!gondola);
    } else if (filtro == kFiltroProdNota) {
      GridProdClientes->MostrarNivel(1, false);
      GridProdClientes->MostrarNivel(3, true);
      edtdata->hide();
      lblData->hide();
      eCopias->setEnabled(true);
      FiltroEditLigado();
      btnAplicarFiltro->setEnabled(true);
      ParCampos(false);
      ParInicio(false);
      GridProdClientes->Desvincular(3);
      Focar(edtfiltro);
    } else {
      GridProdClientes->MostrarNivel(1, true);
      GridProdClientes->MostrarNivel(3, false);
      edtdata->hide();
      lblData->hide();
      eCopias->setEnabled(true);
      FiltroEditLigado();
      btnAplicarFiltro->setEnabled(true);
      GridProdClientes->Desvincular(1);
      Focar(edtfiltro);
    }
  } else if (tela == telaClientes) {
    if (filtro == kFiltroCliCodigo || filtro == kFiltroCliNome) {
      edtdata->hide();
      lblData->hide();
      FiltroEditLigado();
      btnAplicarFiltro->setEnabled(true);
      GridProdClientes->Desvincular(2);
      Focar(edtfiltro);
    } else if (filtro == kFiltroCliDataCadastro || filtro == kFiltroCliNascimento) {
      edtdata->show();
      edtdata->clear();
      lblData->show();
      FiltroEditDesligado();
      btnAplicarFiltro->setEnabled(true);
      GridProdClientes->Desvincular(2);
      Focar(edtdata);
    } else if (filtro == kFiltroCliTodos) {
      GridProdClientes->Desvincular(2);
      if (dados_) {
        const VinculoGrade v = Ler([this] { return dados_->LerTodos(telaClientes); });
        GridProdClientes->Vincular(v.vista, v.fonte);
      }
      edtdata->hide();
      lblData->hide();
      FiltroEditDesligado();
      edtfiltro->clear();
      btnAplicarFiltro->setEnabled(false);
      btnAplicarFiltroClick();
    }
  }
}

void AbaImpressao::btnAplicarFiltroClick() {
  const int tela = cbxTela->currentIndex();
  const int filtro = cbxFiltro->currentIndex();
  // An invoice gives its own quantities as copies.
  if (tela == telaProdutos && filtro == kFiltroProdNota) {
    ParCopias(false);
  } else {
    ParCopias(true);
    eCopias->setText("1");
  }
  ParCampos(false);
  ParInicio(true);
  GrupoFormato(true);
  if (tela == telaProdutos) {
    const bool gondola = Gondola(telaProdutos, cbxEtq->currentIndex());
    ParCampos(!gondola);
    ParInicio(!gondola);
  }
  Dados(tela, filtro);
}

void AbaImpressao::Dados(int tela, int filtro) {
  if (!dados_) return;
  const QString texto = labels::FiltroEmMaiusculas(tela, filtro) ? edtfiltro->text().toUpper()
                                                                 : edtfiltro->text();
  dados_->IncluirNuncaImpressos(ckNuncaImpressos->isChecked());
  const VinculoGrade v = Ler([&] {
    return dados_->AplicarFiltro(tela, filtro, texto.toStdString(), TextoData(), ckQualquerParte->isChecked());
  });
  if (!v.fonte) return;
  GridProdClientes->Vincular(v.vista, v.fonte);
  DepoisDaBusca(tela, filtro, v);
}

VinculoGrade AbaImpressao::Ler(const std::function<VinculoGrade()>& leitura) {
  try {
    return leitura();
  } catch (const std::exception& e) {
    // The grid shows no rows after a failed reading: none of them would be what was asked for.
    for (int vista = 1; vista <= 3; ++vista) GridProdClientes->Desvincular(vista);
    emit leituraFalhou(QString::fromStdString(e.what()));
    throw;
  }
}

void AbaImpressao::DepoisDaBusca(int tela, int filtro, const VinculoGrade& v) {
  const QString texto = edtfiltro->text().trimmed();
  if (!labels::FiltroDeTexto(tela, filtro) || texto.isEmpty()) return;
  const QString campo = cbxFiltro->currentText().trimmed();
  if (v.fonte->Linhas() == 0) {
    // From the start of the field is the default; the clerk may not know the other way.
    emit dicaDaBusca(ckQualquerParte->isChecked()
                         ? QString::fromUtf8("Nenhum registro tem \"%1\" em %2.").arg(texto, campo)
                         : QString::fromUtf8("Nenhum registro tem %2 começando com \"%1\": marque \"Em qualquer "
                                             "parte\" para procurar o texto no meio do campo.")
                               .arg(texto, campo));
    return;
  }
  // A scanner at the counter types the digits and Enter: the product it read is ticked, with
  // the focus left in the search for the next code, and Ctrl+P prints it.
  const bool digitos = texto.size() >= 8 &&
                       std::all_of(texto.begin(), texto.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
  if (tela != telaProdutos || filtro != labels::kFiltroProdBarras || !digitos) return;
  const int coluna = v.fonte->Coluna("CODIGO_BARRA");
  if (coluna < 0) return;
  int primeira = -1, marcados = 0;
  for (std::size_t l = 0; l < v.fonte->Linhas(); ++l)
    if (QString::fromStdString(v.fonte->Texto(l, coluna)).trimmed() == texto) {
      v.fonte->Marcar(l, true);
      if (primeira < 0) primeira = static_cast<int>(l);
      ++marcados;
    }
  if (marcados == 0) return;
  GridProdClientes->Recarregar();
  QTableView* visao = GridProdClientes->Visao(v.vista);
  visao->setCurrentIndex(visao->model()->index(primeira, 1));
  visao->scrollTo(visao->currentIndex());
  edtfiltro->selectAll();
  emit dicaDaBusca(QString::fromUtf8("Código de barras %1 marcado: Ctrl+P imprime.").arg(texto));
}

void AbaImpressao::cbxEtqChange() {
  const int tela = cbxTela->currentIndex();
  // Text typed into the selector names no format: nothing changes.
  const labels::Formato* f = labels::FormatoDaTela(tela, cbxEtq->currentIndex());
  if (f == nullptr) return;
  if (tela == telaProdutos) {
    if (!f->gondola) {
      cbxCampos->setEnabled(true);
      PreencherInicio(f->colunas);
    } else {
      cbxIgnorar->setEnabled(false);
      cbxCampos->setEnabled(false);
    }
  } else if (tela == telaClientes) {
    if (f->colunas == 1) cbxIgnorar->setEnabled(false);
    else PreencherInicio(f->colunas);
  } else if (tela == telaTexto) {
    for (auto* e : edtCampo) e->clear();
    ControlesTexto(true);
    for (auto* e : edtCampo) e->setMaxLength(f->maximoTexto);
    for (int i = 0; i < 5; ++i) ContarLinha(i);
    if (f->colunas == 1) {
      cbxIgnorar->clear();
      cbxIgnorar->setEnabled(false);
    } else {
      PreencherInicio(f->colunas);
    }
  }
}

// ---- the print history ----

void AbaImpressao::btnUltimasClick() {
  if (!dados_) return;
  UltimasImpressoes dialogo(dados_->UltimosTrabalhos(50), this);
  if (dialogo.exec() != QDialog::Accepted || !dialogo.Escolhido()) return;
  const data::TrabalhoRegistrado trabalho = *dialogo.Escolhido();
  const auto produtos = dados_->ProdutosDoTrabalho(trabalho.id);
  if (produtos.empty()) {
    avisos_.Mensagem("Esta impressão não tem etiquetas de produtos registradas: nada a imprimir de novo.");
    return;
  }
  if (!PodeDescartar("imprimir de novo")) return;
  ImprimirDeNovo(trabalho, produtos);
}

void AbaImpressao::ImprimirDeNovo(const data::TrabalhoRegistrado& trabalho,
                                  const std::vector<std::int32_t>& produtos) {
  // As the clerk would: products, the job's format, " Todos"; then only its products ticked.
  cbxTela->setCurrentIndex(telaProdutos);
  cbxTelaChange();
  for (int i = 0; i < cbxEtq->count(); ++i)
    if (cbxEtq->itemText(i).trimmed() == QString::fromStdString(trabalho.dados.formato)) {
      cbxEtq->setCurrentIndex(i);
      cbxEtqChange();
      break;
    }
  cbxFiltro->setCurrentIndex(kFiltroProdTodos);
  cbxFiltroChange();
  FonteGrade* fonte = GridProdClientes->Modelo(1)->Fonte();
  if (fonte == nullptr) return;
  const int cod = fonte->Coluna("COD");
  const std::set<std::int32_t> lista(produtos.begin(), produtos.end());
  for (std::size_t l = 0; l < fonte->Linhas(); ++l)
    fonte->Marcar(l, cod >= 0 && !fonte->Nulo(l, cod) &&
                         lista.count(static_cast<std::int32_t>(fonte->Numero(l, cod))) > 0);
  GridProdClientes->Recarregar();
  emit leituraNova();
  Focar(Button1);
}

// ---- the last job's choices ----

UltimoTrabalho AbaImpressao::Escolhas() const {
  UltimoTrabalho u;
  u.tela = cbxTela->currentIndex();
  u.filtro = cbxFiltro->currentIndex();
  u.qualquerParte = ckQualquerParte->isChecked();
  u.formato = cbxEtq->currentIndex();
  u.campos = cbxCampos->currentIndex();
  u.inicio = cbxIgnorar->currentIndex();
  u.copias = eCopias->text().toStdString();
  return u;
}

void AbaImpressao::Restaurar(const UltimoTrabalho& u, bool lerRegistros) {
  const auto cabe = [](const QComboBox* c, int i) { return i >= 0 && i < c->count(); };
  ckQualquerParte->setChecked(u.qualquerParte);
  if (!cabe(cbxTela, u.tela)) return;
  cbxTela->setCurrentIndex(u.tela);
  cbxTelaChange();
  // The format first: its change fills the start list; the filter change then switches the
  // format group off until the apply, keeping what is chosen.
  if (cabe(cbxEtq, u.formato)) {
    cbxEtq->setCurrentIndex(u.formato);
    cbxEtqChange();
  }
  if (u.tela == telaProdutos && cabe(cbxCampos, u.campos)) cbxCampos->setCurrentIndex(u.campos);
  if (cabe(cbxIgnorar, u.inicio)) cbxIgnorar->setCurrentIndex(u.inicio);
  // The copies start at 1 on every start: a big job's copies would multiply the next one.
  if (u.tela == telaTexto) return;
  if (cabe(cbxFiltro, u.filtro) && (lerRegistros || !labels::FiltroTodos(u.tela, u.filtro))) {
    cbxFiltro->setCurrentIndex(u.filtro);
    cbxFiltroChange();
  }
}

}  // namespace app
