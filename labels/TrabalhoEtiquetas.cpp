#include "TrabalhoEtiquetas.h"

#include <optional>
#include <utility>

#include "Conversao.h"
#include "Formatos.h"
#include "Textos.h"

namespace labels {

namespace {

constexpr int kPausaMs = 1000;

// Ends a count that passed its ceiling.
struct AcimaDoTeto {};

const std::string& NomeCampo(Campo c) {
  static const std::string nomes[] = {
      "", "COD", "PRECO", "PRECO", "PRODUTO_NOME", "CODIGO_BARRA", "REFERENCIA", "FORNECEDOR",
      "NOME", "ENDERECO", "COMPLEMENTO", "NUMERO", "BAIRRO", "CEP", "CIDADE", "ESTADO"};
  return nomes[static_cast<std::size_t>(c)];
}
const std::string kMarca = "TARCALC_STATUSINSERCAO";
const std::string kQtd = "QTD";
const std::string kCodigoBarra = "CODIGO_BARRA";
const std::string kComplemento = "COMPLEMENTO";

std::optional<IdFonte> FonteProdutos(int filtro) {
  switch (filtro) {
    case kFiltroProdCodigo: return IdFonte::ProdCod;
    case kFiltroProdNota: return IdFonte::ProdNota;
    case kFiltroProdDescricao: case kFiltroProdBarras: case kFiltroProdFornecedor:
    case kFiltroProdTodos: return IdFonte::GridProdAll;
    default: return std::nullopt;
  }
}

std::optional<IdFonte> FonteClientes(int filtro) {
  switch (filtro) {
    case kFiltroCliCodigo: return IdFonte::ClienteCod;
    case kFiltroCliDataCadastro: return IdFonte::GridClienteDtCad;
    case kFiltroCliNascimento: return IdFonte::GridClienteDiaMes;
    case kFiltroCliNome: case kFiltroCliTodos: return IdFonte::GridClienteAll;
    default: return std::nullopt;
  }
}

bool EhProduto(IdFonte id) {
  return id == IdFonte::ProdCod || id == IdFonte::ProdNota || id == IdFonte::GridProdAll;
}

}  // namespace

TrabalhoEtiquetas::TrabalhoEtiquetas(EntradasTrabalho& entradas, ProvedorFontes& fontes,
                                     etq::TMvkETQ& etq, Pausa pausa,
                                     AcompanhamentoTrabalho* acompanhamento)
    : fEntradas(entradas), fFontes(fontes), fEtq(etq), fPausa(std::move(pausa)),
      fAcompanhamento(acompanhamento) {}

void TrabalhoEtiquetas::bEtqCarreirasClick() {
  fResumo = {};
  fEtiquetasNaCarreira = 0;
  fPosicao = -1;
  fNaCarreira.clear();
  fColocados.clear();
  try {
    fEntradas.AtivarImpressora();
    if (fEntradas.IndiceImpressora() == 0) ImprimirPerfil(Perfil::Argox);
    if (fEntradas.IndiceImpressora() == 1) ImprimirPerfil(Perfil::Elgin);
  } catch (...) {
    // Elements of the row that failed must not come out at the head of a later label, and a
    // component left active would refuse the corrected port until the program restarts.
    try {
      fEtq.DescartarEtiqueta();
      fEtq.Desativar();
    } catch (...) {
      // The first error is the one the user has to see.
    }
    fResumo.cancelado = fAcompanhamento != nullptr && fAcompanhamento->Cancelado();
    throw;
  }
  fEtq.Desativar();
}

ResumoTrabalho TrabalhoEtiquetas::Contar(std::int64_t teto) {
  fResumo = {};
  fEtiquetasNaCarreira = 0;
  fTeto = teto;
  fPosicao = -1;
  fNaCarreira.clear();
  fColocados.clear();
  fApenasContar = true;
  struct Volta {
    bool& b;
    ~Volta() { b = false; }
  } volta{fApenasContar};
  try {
    if (fEntradas.IndiceImpressora() == 0) ImprimirPerfil(Perfil::Argox);
    if (fEntradas.IndiceImpressora() == 1) ImprimirPerfil(Perfil::Elgin);
  } catch (const AcimaDoTeto&) {
  }
  return fResumo;
}

ResumoTrabalho ContarTrabalho(EntradasTrabalho& entradas, ProvedorFontes& fontes,
                              std::int64_t teto) {
  etq::TMvkETQ semImpressora;
  return TrabalhoEtiquetas(entradas, fontes, semImpressora, [](int) {}).Contar(teto);
}

void TrabalhoEtiquetas::ImprimirPerfil(Perfil perfil) {
  switch (fEntradas.IndiceTela()) {
    case telaProdutos:
      if (const auto id = FonteProdutos(fEntradas.IndiceFiltro())) Percorrer(perfil, *id);
      break;
    case telaClientes:
      if (const auto id = FonteClientes(fEntradas.IndiceFiltro())) Percorrer(perfil, *id);
      break;
    case telaTexto:
      TextoLivre(perfil);
      break;
    default:
      break;
  }
}

void TrabalhoEtiquetas::Percorrer(Perfil perfil, IdFonte id) {
  FonteRegistros& r = fFontes.Fonte(id);
  r.First();
  while (!r.Eof()) {
    ++fPosicao;
    if (r.AsString(kMarca) != "T") {
      ++fResumo.naoMarcados;
    } else {
      ++fResumo.registros;
      fColocouAlgo = false;
      if (EhProduto(id)) EtiquetasProduto(perfil, id, r);
      else EtiquetasCliente(perfil, id, r);
      RegistroColocado();
    }
    r.Next();
  }
  // Reading the source again shows current data and clears the ticks just printed.
  if (fApenasContar) return;
  if (id == IdFonte::ProdNota) r.Reabrir(fFontes.FiltroNota());
  else if (id == IdFonte::ProdCod && perfil == Perfil::Argox) r.Reabrir(fFontes.FiltroCodigo());
  else r.Reabrir();
}

void TrabalhoEtiquetas::EtiquetasProduto(Perfil perfil, IdFonte id, const FonteRegistros& r) {
  const int formato = fEntradas.IndiceEtq();
  const Formato* f = FormatoDaTela(telaProdutos, formato);
  if (f != nullptr && f->gondola) {
    EtiquetasGondola(perfil, id, formato, r);
    return;
  }
  const Etiqueta etiqueta = EtiquetaProduto(perfil, id, formato, fEntradas.IndiceCampos());
  if (etiqueta.empty()) return;
  const auto colocar = [&](int coluna, int inicio) { Colocar(etiqueta, coluna, inicio, &r, id); };
  const int colunas = f->colunas;
  // Invoice items carry their own quantity; the typed copies are not read for them.
  if (id == IdFonte::ProdNota) Colunas(colunas, [&] { return r.AsInteger(kQtd); }, colocar);
  else Colunas(colunas, [&] { return CopiasDigitadas(); }, colocar);
}

void TrabalhoEtiquetas::EtiquetasGondola(Perfil perfil, IdFonte id, int formato,
                                         const FonteRegistros& r) {
  const Etiqueta etiqueta = EtiquetaGondola(perfil, id, formato);
  if (perfil == Perfil::Elgin && id == IdFonte::GridProdAll) {
    // The grid tables print EAN symbols only: other codes get no shelf label at all.
    if (Comprimento(r.AsString(kCodigoBarra)) == 13) {
      Colocar(etiqueta, 0, 0, &r, id, etq::TMvkTipoCodBarra::barEAN13);
      ImprimirUnica(CopiasDigitadas());
    }
    if (Comprimento(r.AsString(kCodigoBarra)) == 8) {
      Colocar(etiqueta, 0, 0, &r, id, etq::TMvkTipoCodBarra::barEAN8);
      ImprimirUnica(CopiasDigitadas());
    }
    const std::size_t tamanho = Comprimento(r.AsString(kCodigoBarra));
    if (tamanho != 13 && tamanho != 8) ++fResumo.codigoBarrasInvalido;
    return;
  }
  Colocar(etiqueta, 0, 0, &r, id);
  if (id != IdFonte::ProdNota) ImprimirUnica(CopiasDigitadas());
  else if (perfil == Perfil::Argox) ImprimirUnica(1);  // one shelf label per invoice item
  else ImprimirUnica(r.AsInteger(kQtd));
}

void TrabalhoEtiquetas::EtiquetasCliente(Perfil perfil, IdFonte id, const FonteRegistros& r) {
  const Formato* f = FormatoDaTela(telaClientes, fEntradas.IndiceEtq());
  switch (f != nullptr ? f->colunas : 0) {
    case 1:
      Colocar(EtiquetaClienteSimples(perfil), 0, 0, &r, id);
      ImprimirUnica(CopiasDigitadas());
      break;
    case 2: {
      const EtiquetaCliente etiqueta = EtiquetaCliente2Colunas(perfil);
      Colunas(
          f->colunas, [&] { return CopiasDigitadas(); },
          [&](int coluna, int inicio) {
            Colocar(etiqueta.comum, coluna, inicio, &r, id);
            const bool semComplemento = r.AsString(kComplemento).empty();
            Colocar(semComplemento ? etiqueta.semComplemento : etiqueta.comComplemento, coluna,
                    inicio, &r, id);
          });
      break;
    }
    default:
      break;
  }
}

void TrabalhoEtiquetas::TextoLivre(Perfil perfil) {
  const int formato = fEntradas.IndiceEtq();
  const Etiqueta etiqueta = EtiquetaTextoLivre(perfil, formato);
  if (etiqueta.empty()) return;
  const IdFonte nenhuma = IdFonte::ProdCod;  // free text reads no record
  const int colunas = FormatoDaTela(telaTexto, formato)->colunas;
  if (colunas == 1) {
    Colocar(etiqueta, 0, 0, nullptr, nenhuma);
    ImprimirUnica(CopiasDigitadas());
    return;
  }
  Colunas(
      colunas, [&] { return CopiasDigitadas(); },
      [&](int coluna, int inicio) { Colocar(etiqueta, coluna, inicio, nullptr, nenhuma); });
}

// The labels of one record across rows of `colunas` labels, the first row from the chosen start
// column. The counters are kept exactly as the shop's labels have always been counted: the
// last, partly filled row is printed once, when k and the closing sum a first meet.
template <class FCopias, class FColocar>
void TrabalhoEtiquetas::Colunas(int colunas, const FCopias& copias, const FColocar& colocar) {
  const int s = fEntradas.IndiceIgnorar();
  if (s < 0 || s >= colunas) return;
  // 64 bits: the closing sum grows by n + 1 on every pass and would overflow 32 bits for large n.
  std::int64_t k = 1;
  std::int64_t a = 0;
  const std::int32_t n = copias();
  if (n <= 0) ++fResumo.semCopias;
  for (std::int32_t vez = 0; vez < n; ++vez) {
    for (int c = s; c < colunas; ++c) {
      if (copias() >= k) {
        colocar(c, s);
        ++fEtiquetasNaCarreira;
        ++k;
      }
    }
    if (copias() >= k) {
      ImprimirLinha();
    } else {
      a += std::int64_t{copias()} + 1;
      if (k == a) ImprimirLinha();
    }
    for (int c = 0; c < s; ++c) {
      if (copias() >= k) {
        colocar(c, s);
        ++fEtiquetasNaCarreira;
        ++k;
      }
    }
  }
}

void TrabalhoEtiquetas::ImprimirLinha() { Enviar(1, 0); }

void TrabalhoEtiquetas::ImprimirUnica(int copias) {
  // The copies are converted by the caller, before the advance, as the user expects the errors.
  // The printer repeats the one label placed `copias` times (at least once).
  Enviar(copias, copias > 1 ? copias : 1);
}

void TrabalhoEtiquetas::Enviar(int copias, int etiquetasDaCarreira) {
  // The row boundary: a stop asked for now leaves this row unsent, discarded with the buffer.
  const std::int64_t etiquetas = fEtiquetasNaCarreira + etiquetasDaCarreira;
  if (fApenasContar) {
    ++fResumo.carreiras;
    fResumo.etiquetas += etiquetas;
    fEtiquetasNaCarreira = 0;
    if (fTeto > 0 && fResumo.etiquetas > fTeto) throw AcimaDoTeto{};
    return;
  }
  if (fAcompanhamento != nullptr && fAcompanhamento->Cancelado()) throw etq::Cancelado();
  fEtq.Imprimir(copias, CampoInteiro("Avanço", fEntradas.TextoAvanco()));
  ++fResumo.carreiras;
  fResumo.etiquetas += etiquetas;
  fEtiquetasNaCarreira = 0;
  fNaCarreira.clear();
  if (fAcompanhamento != nullptr) {
    for (const int p : fColocados) fAcompanhamento->RegistroConcluido(p);
    fAcompanhamento->CarreiraImpressa(fResumo);
  }
  fColocados.clear();
  fPausa(kPausaMs);
}

void TrabalhoEtiquetas::RegistroColocado() {
  // A record that yielded no label (no copies, a bar code the format cannot print) is not done:
  // it keeps its tick. One with nothing left in the unsent row is done already.
  if (!fColocouAlgo) return;
  if (fNaCarreira.count(fPosicao) != 0) {
    fColocados.push_back(fPosicao);
  } else if (fAcompanhamento != nullptr) {
    fAcompanhamento->RegistroConcluido(fPosicao);
  }
}

std::int32_t TrabalhoEtiquetas::CopiasDigitadas() const {
  return CampoInteiro("Cópias", fEntradas.TextoCopias());
}

void TrabalhoEtiquetas::Colocar(Etiqueta etiqueta, int coluna, int inicio, const FonteRegistros* r,
                                IdFonte id, etq::TMvkTipoCodBarra ean) {
  if (r != nullptr) {
    fNaCarreira.insert(fPosicao);
    fColocouAlgo = true;
  }
  if (fApenasContar) return;
  if (fAcompanhamento != nullptr)
    fAcompanhamento->EtiquetaColocada(coluna, r != nullptr ? fPosicao : -1, r, id);
  for (const Elemento& e : etiqueta) {
    const int h = e.horizontal[static_cast<std::size_t>(coluna)];
    const std::string texto = Montar(e.conteudo, coluna, inicio, r, id);
    if (e.tipo == TipoElemento::Texto) {
      fEtq.ImprimirTexto(e.orientacao, e.fonte, e.multiplicadorH, e.multiplicadorV, e.vertical, h,
                         texto, 0, false);
    } else if (e.barras.PorComprimento()) {
      fEtq.ImprimirBarras(e.orientacao, ean, e.barras.larguraLarga, e.barras.larguraFina,
                          e.vertical, h, texto, e.barras.altura, e.barras.exibe);
    } else {
      fEtq.ImprimirBarras(e.orientacao, std::string(e.barras.tipo), std::string(e.barras.larga),
                          std::string(e.barras.fina), e.vertical, h, texto, e.barras.altura,
                          e.barras.exibe);
    }
  }
}

std::string TrabalhoEtiquetas::Montar(const Conteudo& c, int coluna, int inicio,
                                      const FonteRegistros* r, IdFonte id) const {
  std::string s(c.legenda != nullptr ? c.legenda->texto[inicio][coluna] : c.prefixo);
  s += Valor(c.primeira, r, id);
  s += c.meio;
  if (c.segunda.campo != Campo::Nenhum) s += Valor(c.segunda, r, id);
  return s;
}

std::string TrabalhoEtiquetas::Valor(const Parte& p, const FonteRegistros* r, IdFonte id) const {
  std::string v;
  switch (p.campo) {
    case Campo::Nenhum: break;
    case Campo::COD: v = std::to_string(r->AsInteger(NomeCampo(p.campo))); break;
    case Campo::PRECO: v = FormatarPreco(r->AsCurrency(NomeCampo(p.campo))); break;
    case Campo::PrecoGondola:
      v = id == IdFonte::ProdCod ? FormatarPrecoMilhar(r->AsCurrency(NomeCampo(p.campo)))
                                 : "R$ " + FormatarPreco(r->AsCurrency(NomeCampo(p.campo)));
      break;
    case Campo::edtCampo1: case Campo::edtCampo2: case Campo::edtCampo3: case Campo::edtCampo4:
    case Campo::edtCampo5:
      v = fEntradas.TextoCampo(static_cast<int>(p.campo) - static_cast<int>(Campo::edtCampo1) + 1);
      break;
    default: v = r->AsString(NomeCampo(p.campo)); break;
  }
  if (p.corte > 0) v = Copy(v, 1, p.corte);
  if (p.semAcento) v = RemoveAcento(v);
  return v;
}

}  // namespace labels
