/*
 * ModeloGrade shows a FonteGrade as a Qt table through a fixed span of ColunaVisao. Each view
 * column maps by field name to a source column, or is the tick column when its field is
 * kCampoMarca. Reads format integers, decimals and prices as text, and writes parse the typed text
 * back. Failed writes are reported through aoErrar instead of being thrown. Inserts, deletions and
 * ticks call the source between Qt's begin/end notifications. DelegadoMarca paints the tick column
 * as a centred check box and toggles it on a left release or Space.
 */
#include "ModeloGrade.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

#include <algorithm>
#include <stdexcept>

#include "settings/Conversao.h"
#include "labels/Textos.h"

namespace app {

namespace {

// An n of 0 or less gives 1.
std::int64_t Potencia10(int n) {
  std::int64_t p = 1;
  while (n-- > 0) p *= 10;
  return p;
}

QString Digitos(std::uint64_t v) { return QString::number(static_cast<qulonglong>(v)); }

// A decimal as a plain number, as the clerk types it: a decimal comma, no grouping, no trailing
// zeros.
QString FormatarDecimal(std::int64_t valor, int escala) {
  const bool negativo = valor < 0;
  // Negating in unsigned arithmetic gives even the most negative value a magnitude.
  const std::uint64_t absoluto =
      negativo ? std::uint64_t(0) - static_cast<std::uint64_t>(valor) : static_cast<std::uint64_t>(valor);
  const auto divisor = static_cast<std::uint64_t>(Potencia10(escala));
  QString s = Digitos(absoluto / divisor);
  if (escala > 0) {
    // -12340 at scale 3: "12" and "340", trimmed to "34", gives "-12,34"; 5 at scale 3 gives
    // "0,005"; 3000 at scale 3 gives "3".
    QString fracao = Digitos(absoluto % divisor).rightJustified(escala, u'0');
    while (fracao.endsWith(u'0')) fracao.chop(1);
    if (!fracao.isEmpty()) s += u',' + fracao;
  }
  return negativo ? u'-' + s : s;
}

}  // namespace

QString FormatarMoeda(std::int64_t valor, int escala) {
  // To ten-thousandths, the scale prices are written from; a finer scale is rounded to cents here.
  std::int64_t decimilesimos = valor;
  // At scale 6, 1235000 gives 123 cents with a remainder of 5000, which is half of 10000, so 124
  // cents, or 12400 ten-thousandths. At scale 2, 1290 becomes 129000.
  if (escala > 4) {
    const std::int64_t d = Potencia10(escala - 2);
    std::int64_t centavos = valor / d;
    const std::int64_t resto = valor % d;
    if ((resto < 0 ? -resto : resto) * 2 >= d) centavos += valor < 0 ? -1 : 1;
    decimilesimos = centavos * 100;
  } else {
    decimilesimos = valor * Potencia10(4 - escala);
  }
  return QString::fromStdString(labels::FormatarPreco({decimilesimos}));
}

std::int64_t LerDecimal(const QString& texto, int escala) {
  const auto erro = [&] {
    return std::invalid_argument("'" + texto.toStdString() + "' is not a valid floating point value");
  };
  QString t = texto.trimmed();
  // "1.234,50" as written on a label: with a decimal comma, dots only group the thousands.
  if (t.contains(u',')) t.remove(u'.');
  int i = 0;
  bool negativo = false;
  if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) negativo = t[i++] == u'-';
  std::int64_t inteiro = 0, fracao = 0;
  int casas = 0, digitos = 0;
  bool arredondaCima = false, ponto = false;
  for (; i < t.size(); ++i) {
    const QChar c = t[i];
    if (c == u'.' || c == u',') {
      // A second separator of either kind throws, so "1.2.3" is rejected.
      if (ponto) throw erro();
      ponto = true;
      continue;
    }
    if (!c.isDigit() || c.digitValue() < 0) throw erro();
    ++digitos;
    const int d = c.digitValue();
    if (!ponto) {
      // Caps the integer part, so inteiro times 10^escala plus the fraction stays within int64.
      if (inteiro > (INT64_MAX / 10 - 9) / Potencia10(escala)) throw erro();
      inteiro = inteiro * 10 + d;
    } else if (casas < escala) {
      fracao = fracao * 10 + d;
      ++casas;
    } else if (casas == escala) {
      arredondaCima = d >= 5;  // half away from zero on the first dropped digit
      ++casas;
    }
  }
  // A lone sign or separator, and empty text, throw here.
  if (digitos == 0) throw erro();
  // The fraction is scaled up to the full scale: "1,5" at scale 3 is 1000 + 5 × 100 = 1500. The
  // round-up adds to the magnitude before the sign is applied.
  std::int64_t v = inteiro * Potencia10(escala) + fracao * Potencia10(escala - std::min(casas, escala));
  if (arredondaCima) ++v;
  return negativo ? -v : v;
}

ModeloGrade::ModeloGrade(std::span<const ColunaVisao> colunas, QObject* pai)
    : QAbstractTableModel(pai), colunas_(colunas) {}

// The reset brackets the swap, so views drop the old source's rows before asking the new one.
void ModeloGrade::Vincular(FonteGrade* fonte) {
  beginResetModel();
  fonte_ = fonte;
  endResetModel();
}

// An empty reset makes the views ask rowCount and data again after the source was re-read.
void ModeloGrade::Recarregar() {
  beginResetModel();
  endResetModel();
}

int ModeloGrade::rowCount(const QModelIndex& pai) const {
  // No source, or an inactive one, shows no rows. The other methods rely on this, since they check
  // the row against rowCount before touching fonte_.
  if (pai.isValid() || !fonte_ || !fonte_->Ativa()) return 0;
  return static_cast<int>(fonte_->Linhas());
}

int ModeloGrade::columnCount(const QModelIndex& pai) const {
  return pai.isValid() ? 0 : static_cast<int>(colunas_.size());
}

// -1 when the source lacks the field: such cells show nothing and are not editable.
int ModeloGrade::ColunaFonte(int colunaVisao) const {
  if (!fonte_ || colunaVisao < 0 || colunaVisao >= static_cast<int>(colunas_.size())) return -1;
  return fonte_->Coluna(colunas_[static_cast<std::size_t>(colunaVisao)].campo);
}

bool ModeloGrade::EhMarca(int colunaVisao) const {
  return std::string_view(colunas_[static_cast<std::size_t>(colunaVisao)].campo) == kCampoMarca;
}

QVariant ModeloGrade::data(const QModelIndex& indice, int papel) const {
  if (!indice.isValid() || indice.row() >= rowCount()) return {};
  // A cell narrower than its text shows the whole text when pointed at.
  if (papel == Qt::ToolTipRole && !EhMarca(indice.column())) papel = Qt::DisplayRole;
  const auto linha = static_cast<std::size_t>(indice.row());
  if (EhMarca(indice.column())) {
    // The tick column answers only the check state; its text stays empty, and the delegate draws
    // the box.
    if (papel == Qt::CheckStateRole) return fonte_->Marcado(linha) ? Qt::Checked : Qt::Unchecked;
    return {};
  }
  if (papel != Qt::DisplayRole && papel != Qt::EditRole && papel != Qt::TextAlignmentRole) return {};
  const int c = ColunaFonte(indice.column());
  if (c < 0) return {};
  const InfoColuna info = fonte_->Info(c);
  if (papel == Qt::TextAlignmentRole)
    return info.tipo == TipoColuna::Texto ? QVariant() : QVariant(Qt::AlignRight | Qt::AlignVCenter);
  // Null shows as empty text. Leaving an empty cell empty in the editor writes null again
  // (setData's empty branch).
  if (fonte_->Nulo(linha, c)) return QString();
  switch (info.tipo) {
    case TipoColuna::Inteiro:
      return QString::number(static_cast<qlonglong>(fonte_->Numero(linha, c)));
    case TipoColuna::Decimal: {
      const auto v = fonte_->Numero(linha, c);
      const char* campo = colunas_[static_cast<std::size_t>(indice.column())].campo;
      // Only the display role of a price is formatted as currency; the edit role gets the plain
      // decimal, so the editor opens with text LerDecimal reads back.
      if (papel == Qt::DisplayRole && fonte_->Moeda(campo)) return FormatarMoeda(v, info.escala);
      return FormatarDecimal(v, info.escala);
    }
    case TipoColuna::Texto:
      return QString::fromStdString(fonte_->Texto(linha, c));
  }
  return {};
}

bool ModeloGrade::setData(const QModelIndex& indice, const QVariant& valor, int papel) {
  if (!indice.isValid() || indice.row() >= rowCount()) return false;
  const auto linha = static_cast<std::size_t>(indice.row());
  try {
    if (EhMarca(indice.column())) {
      if (papel != Qt::CheckStateRole) return false;
      fonte_->Marcar(linha, valor.toInt() == Qt::Checked);
    } else {
      if (papel != Qt::EditRole) return false;
      const int c = ColunaFonte(indice.column());
      if (c < 0) return false;
      const InfoColuna info = fonte_->Info(c);
      const QString texto = valor.toString();
      // Empty text means null for every column type.
      if (texto.isEmpty()) {
        fonte_->DefinirNulo(linha, c);
      } else if (info.tipo == TipoColuna::Inteiro) {
        fonte_->DefinirNumero(linha, c, settings::CampoInteiro(Titulo(indice.column()), texto.toStdString()));
      } else if (info.tipo == TipoColuna::Decimal) {
        try {
          fonte_->DefinirNumero(linha, c, LerDecimal(texto, info.escala));
        } catch (const std::invalid_argument& e) {
          // The column and the way to write it first; the conversion's own words after.
          const bool moeda = fonte_->Moeda(colunas_[static_cast<std::size_t>(indice.column())].campo);
          // Rethrown with the column title and an example; the outer catch passes it to aoErrar.
          throw std::invalid_argument(Titulo(indice.column()) + ": '" + texto.toStdString() + "' não é " +
                                      (moeda ? "um preço; digite-o como 1.234,50 ou 12,90"
                                             : "um número; digite-o como 12 ou 12,5") +
                                      "\n" + e.what());
        }
      } else {
        fonte_->DefinirTexto(linha, c, texto.toStdString());
      }
    }
  } catch (const std::exception& e) {
    // No exception leaves setData; on failure it returns false and emits no dataChanged.
    if (aoErrar) aoErrar(e.what());
    return false;
  }
  // Announces the whole row. In GradeRegistros, any dataChanged also ends the just-inserted state
  // that CancelarInsercao depends on.
  emit dataChanged(index(indice.row(), 0), index(indice.row(), columnCount() - 1));
  return true;
}

std::string ModeloGrade::Titulo(int colunaVisao) const {
  return colunas_[static_cast<std::size_t>(colunaVisao)].titulo;
}

QVariant ModeloGrade::headerData(int secao, Qt::Orientation orientacao, int papel) const {
  if (orientacao == Qt::Horizontal && papel == Qt::ToolTipRole && secao >= 0 &&
      secao < static_cast<int>(colunas_.size()) && EhMarca(secao))
    return QString("Marcar ou desmarcar todos os registros mostrados");
  if (orientacao != Qt::Horizontal || papel != Qt::DisplayRole || secao < 0 ||
      secao >= static_cast<int>(colunas_.size()))
    return QAbstractTableModel::headerData(secao, orientacao, papel);
  return QString::fromUtf8(colunas_[static_cast<std::size_t>(secao)].titulo);
}

Qt::ItemFlags ModeloGrade::flags(const QModelIndex& indice) const {
  if (!indice.isValid()) return Qt::NoItemFlags;
  const auto base = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (EhMarca(indice.column())) return base | Qt::ItemIsUserCheckable;
  // A cell is editable only where the source has its field.
  return ColunaFonte(indice.column()) < 0 ? base : base | Qt::ItemIsEditable;
}

bool ModeloGrade::InserirLinha(int linha) {
  if (!fonte_ || !fonte_->Ativa()) return false;
  const int n = rowCount();
  // An index of -1 or out of range appends: with 5 rows, -1 inserts at 5.
  if (linha < 0 || linha > n) linha = n;
  beginInsertRows({}, linha, linha);
  fonte_->InserirLinha(static_cast<std::size_t>(linha));
  endInsertRows();
  return true;
}

bool ModeloGrade::ExcluirLinha(int linha) {
  // Also rejects every index when there is no source, since rowCount is then 0.
  if (linha < 0 || linha >= rowCount()) return false;
  beginRemoveRows({}, linha, linha);
  fonte_->ExcluirLinha(static_cast<std::size_t>(linha));
  endRemoveRows();
  return true;
}

void ModeloGrade::MarcarLinhas(const std::vector<int>& linhas, bool marcado) {
  if (!fonte_ || linhas.empty()) return;
  // Rows {7, 2, 5} give one dataChanged for rows 2 to 7 of column 0. Out-of-range rows are
  // skipped, and if all are out of range, nothing is emitted.
  int primeira = rowCount(), ultima = -1;
  for (const int l : linhas) {
    if (l < 0 || l >= rowCount()) continue;
    fonte_->Marcar(static_cast<std::size_t>(l), marcado);
    primeira = std::min(primeira, l);
    ultima = std::max(ultima, l);
  }
  if (ultima >= 0) emit dataChanged(index(primeira, 0), index(ultima, 0), {Qt::CheckStateRole});
}

void ModeloGrade::MarcarTodos(bool marcado) {
  const int n = rowCount();
  // With no rows, and so with no source, this returns before touching fonte_.
  if (n == 0) return;
  for (int l = 0; l < n; ++l) fonte_->Marcar(static_cast<std::size_t>(l), marcado);
  emit dataChanged(index(0, 0), index(n - 1, 0), {Qt::CheckStateRole});
}

int ModeloGrade::Marcados() const {
  int n = 0;
  for (int l = 0, fim = rowCount(); l < fim; ++l) n += fonte_->Marcado(static_cast<std::size_t>(l)) ? 1 : 0;
  return n;
}

int ModeloGrade::Alteradas() const {
  return fonte_ && fonte_->Ativa() ? static_cast<int>(fonte_->Alteradas()) : 0;
}

// ---- the tick column ----

namespace {
QRect AreaMarca(const QStyleOptionViewItem& opcao, const QWidget* w) {
  QStyleOptionButton b;
  const QStyle* estilo = w ? w->style() : QApplication::style();
  const QRect r = estilo->subElementRect(QStyle::SE_CheckBoxIndicator, &b, w);
  // The indicator's size comes from the style, centred in the cell and mirrored for right-to-left.
  return QStyle::alignedRect(opcao.direction, Qt::AlignCenter, r.size(), opcao.rect);
}
}  // namespace

void DelegadoMarca::paint(QPainter* p, const QStyleOptionViewItem& opcao, const QModelIndex& indice) const {
  QStyleOptionViewItem fundo = opcao;
  initStyleOption(&fundo, indice);
  // The background is drawn without its own indicator and text, so only the box drawn after it
  // shows.
  fundo.features &= ~QStyleOptionViewItem::HasCheckIndicator;
  fundo.text.clear();
  const QWidget* w = opcao.widget;
  const QStyle* estilo = w ? w->style() : QApplication::style();
  estilo->drawControl(QStyle::CE_ItemViewItem, &fundo, p, w);

  QStyleOptionButton caixa;
  caixa.rect = AreaMarca(opcao, w);
  caixa.state = QStyle::State_Enabled |
                (indice.data(Qt::CheckStateRole).toInt() == Qt::Checked ? QStyle::State_On : QStyle::State_Off);
  estilo->drawPrimitive(QStyle::PE_IndicatorCheckBox, &caixa, p, w);
}

bool DelegadoMarca::editorEvent(QEvent* evento, QAbstractItemModel* modelo, const QStyleOptionViewItem&,
                                const QModelIndex& indice) {
  // Cells that are not checkable pass every event on untouched.
  if (!(indice.flags() & Qt::ItemIsUserCheckable)) return false;
  bool alternar = false;
  if (evento->type() == QEvent::MouseButtonRelease)
    alternar = static_cast<QMouseEvent*>(evento)->button() == Qt::LeftButton;
  else if (evento->type() == QEvent::MouseButtonDblClick)
    return true;  // the press and release of a double click already toggled it
  else if (evento->type() == QEvent::KeyPress)
    alternar = static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Space;
  if (!alternar) return false;
  const bool marcado = indice.data(Qt::CheckStateRole).toInt() == Qt::Checked;
  // Toggles from the current state through setData, so the source write and the dataChanged follow
  // the same path as a ticked box clicked by hand.
  return modelo->setData(indice, marcado ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
}

}  // namespace app
