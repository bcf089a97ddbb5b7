#include "TrabalhoEtiquetas.h"

#include <optional>
#include <utility>

#include "CatalogoFormatos.h"
#include "Conferencia.h"
#include "settings/Conversao.h"
#include "Formatos.h"
#include "Textos.h"

namespace labels {

namespace {

constexpr int kPausaMs = 1000;
// The longest text element the printer takes, in its own bytes.
constexpr std::size_t kMaximoTexto = 255;

// Ends a count that passed its ceiling.
struct AcimaDoTeto {};

const std::string kMarca = "TARCALC_STATUSINSERCAO";
const std::string kQtd = "QTD";
const std::string kBairro = "BAIRRO";
const std::string kCep = "CEP";

std::optional<IdFonte> FonteProdutos(int filtro) {
  switch (filtro) {
    case kFiltroProdCodigo: return IdFonte::ProdCod;
    case kFiltroProdNota: return IdFonte::ProdNota;
    case kFiltroProdDescricao: case kFiltroProdBarras: case kFiltroProdFornecedor:
    case kFiltroProdTodos: case kFiltroProdAlterados: return IdFonte::GridProdAll;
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

FonteProduto FonteDoProduto(IdFonte id) {
  if (id == IdFonte::ProdNota) return FonteProduto::Nota;
  if (id == IdFonte::GridProdAll) return FonteProduto::Grade;
  return FonteProduto::Codigo;
}

// The printer's type letter of a symbology sent by its letter.
const char* LetraDe(Simbologia s) {
  switch (s) {
    case Simbologia::Code128: return "E";
    case Simbologia::Intercalado2de5: return "D";
    case Simbologia::Code39: return "A";
    default: return "F";
  }
}

}  // namespace

TrabalhoEtiquetas::TrabalhoEtiquetas(EntradasTrabalho& entradas, ProvedorFontes& fontes,
                                     etq::TMvkETQ& etq, Pausa pausa,
                                     AcompanhamentoTrabalho* acompanhamento)
    : fEntradas(entradas), fFontes(fontes), fEtq(etq), fPausa(std::move(pausa)),
      fAcompanhamento(acompanhamento) {}

std::string NomeDoRegistro(int posicao, const FonteRegistros* r, IdFonte id) {
  if (r == nullptr) return "Texto livre";
  try {
    if (EhProduto(id)) return "Produto " + std::to_string(r->AsInteger("COD"));
    return "Cliente " + std::to_string(r->AsInteger("ENT_ID"));
  } catch (const std::exception&) {
    return "Registro " + std::to_string(posicao + 1);  // a source without the code column
  }
}

bool EhEan8(std::string_view codigo) {
  if (codigo.size() != 8) return false;
  int soma = 0;
  for (std::size_t i = 0; i < 8; ++i) {
    if (codigo[i] < '0' || codigo[i] > '9') return false;
    if (i < 7) soma += (codigo[i] - '0') * (i % 2 == 0 ? 3 : 1);
  }
  return (10 - soma % 10) % 10 == codigo[7] - '0';
}

void TrabalhoEtiquetas::Comecar() {
  fResumo = {};
  fEtiquetasNaCarreira = 0;
  fPosicao = -1;
  fAtual = {};
  fEmCurso.clear();
  fRetomar = fEntradas.Retomar();
  fRetomadaAlcancada = false;
  fColunaLivre = -1;
  fPrimeiraCarreira = true;
}

void TrabalhoEtiquetas::bEtqCarreirasClick() {
  Comecar();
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
    // Only the oldest record still open can have labels out: every later one began in the row
    // that did not go.
    for (const EmCurso& e : fEmCurso) {
      const Interrupcao& r = e.registro;
      if (r.impressas >= r.total && r.total > 0 && r.posicao >= 0 && fAcompanhamento != nullptr)
        fAcompanhamento->RegistroConcluido(r.posicao);
      else if (r.impressas > 0 && r.impressas < r.total && !fResumo.parcial)
        fResumo.parcial = r;
    }
    // Stopped before it came to the record it was to finish: that one is still half out.
    if (!fResumo.parcial && fRetomar && !fRetomadaAlcancada) fResumo.parcial = fRetomar;
    throw;
  }
  fEtq.Desativar();
}

ResumoTrabalho TrabalhoEtiquetas::Contar(std::int64_t teto) {
  Comecar();
  fTeto = teto;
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

const Formato* TrabalhoEtiquetas::FormatoEscolhido() const {
  return fEntradas.Formatos().Achar(fEntradas.IndiceTela(), fEntradas.IndiceEtq());
}

void TrabalhoEtiquetas::ImprimirPerfil(Perfil perfil) {
  // A shop's format may be drawn for one printer only: said before anything is walked.
  if (const Formato* f = FormatoEscolhido(); f != nullptr && f->DoPerfil(perfil) == nullptr)
    throw EFormato("O formato \"" + f->nome.substr(1) + "\" não tem etiqueta para a impressora " +
                   std::string(NomePerfil(perfil)) + "; escolha outro formato, ou outra "
                   "impressora, ou acrescente essa impressora ao arquivo do formato (" +
                   DescricaoOrigem(*f) + ")");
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
    // Between records nothing is half placed: a stop asked for now ends the walk here, also
    // over records that give no row (the check before printing walks them all).
    if (fAcompanhamento != nullptr && fAcompanhamento->Cancelado()) throw etq::Cancelado();
    ++fPosicao;
    if (r.AsString(kMarca) != "T") {
      ++fResumo.naoMarcados;
    } else {
      ++fResumo.registros;
      NovoRegistro(&r, id);
      if (EhProduto(id)) EtiquetasProduto(perfil, id, r);
      else EtiquetasCliente(perfil, id, r);
      RegistroColocado();
    }
    r.Next();
  }
  FecharCarreira();
  // Reading the source again shows current data and clears the ticks just printed.
  if (fApenasContar) return;
  if (id == IdFonte::ProdNota) r.Reabrir(fFontes.FiltroNota());
  else if (id == IdFonte::ProdCod && perfil == Perfil::Argox) r.Reabrir(fFontes.FiltroCodigo());
  else r.Reabrir();
}

void TrabalhoEtiquetas::EtiquetasProduto(Perfil perfil, IdFonte id, const FonteRegistros& r) {
  const Formato* f = FormatoEscolhido();
  if (f == nullptr) return;
  const auto escolha = f->Etiqueta(perfil, FonteDoProduto(id), fEntradas.IndiceCampos());
  if (!escolha) return;
  const Tabela& etiqueta = *escolha->tabela;
  auto ean = etq::TMvkTipoCodBarra::barEAN13;
  if (const Elemento* barras = etiqueta.BarrasPorComprimento()) {
    // The symbol follows the code's length: a code of any other length gets no label at all.
    const std::size_t tamanho = Comprimento(Montar(*barras, 0, 0, &r, id));
    if (tamanho == 8) ean = etq::TMvkTipoCodBarra::barEAN8;
    if (tamanho != 13 && tamanho != 8) {
      ++fResumo.codigoBarrasInvalido;
      return;
    }
  }
  const auto copias = [&]() -> std::int32_t {
    switch (escolha->copias) {
      case RegraCopias::Quantidade: return Quantidade(r, id);
      case RegraCopias::UmaPorItem: return Quantidade(r, id) < 1 ? 0 : 1;
      case RegraCopias::Digitadas: break;
    }
    return CopiasDigitadas();
  };
  if (f->colunas == 1) {
    Unica(copias(), [&] { Colocar(*f, etiqueta, 0, 0, &r, id, ean); });
    return;
  }
  Colunas(f->colunas, copias,
          [&](int coluna, int inicio) { Colocar(*f, etiqueta, coluna, inicio, &r, id, ean); });
}

void TrabalhoEtiquetas::EtiquetasCliente(Perfil perfil, IdFonte id, const FonteRegistros& r) {
  const Formato* f = FormatoEscolhido();
  // Every customer format prints the district and the postal code, caption first.
  if (fAcompanhamento != nullptr && !fApenasContar && f != nullptr)
    if (const auto aviso = AvisoEndereco(r.AsString(kBairro), r.AsString(kCep)))
      fAcompanhamento->AvisoDosDados(NomeDoRegistro(fPosicao, &r, id) + ": " + *aviso, false);
  const auto escolha = f != nullptr ? f->Etiqueta(perfil, FonteProduto::Codigo, 0) : std::nullopt;
  if (!escolha) return;
  const Tabela& etiqueta = *escolha->tabela;
  if (f->colunas == 1) {
    Unica(CopiasDigitadas(), [&] { Colocar(*f, etiqueta, 0, 0, &r, id); });
    return;
  }
  Colunas(
      f->colunas, [&] { return CopiasDigitadas(); },
      [&](int coluna, int inicio) { Colocar(*f, etiqueta, coluna, inicio, &r, id); });
}

void TrabalhoEtiquetas::TextoLivre(Perfil perfil) {
  const Formato* f = FormatoEscolhido();
  const auto escolha = f != nullptr ? f->Etiqueta(perfil, FonteProduto::Codigo, 0) : std::nullopt;
  if (!escolha) return;
  const Tabela& etiqueta = *escolha->tabela;
  const IdFonte nenhuma = IdFonte::ProdCod;  // free text reads no record
  NovoRegistro(nullptr, nenhuma);
  if (f->colunas == 1) {
    Unica(CopiasDigitadas(), [&] { Colocar(*f, etiqueta, 0, 0, nullptr, nenhuma); });
    return;
  }
  Colunas(
      f->colunas, [&] { return CopiasDigitadas(); },
      [&](int coluna, int inicio) { Colocar(*f, etiqueta, coluna, inicio, nullptr, nenhuma); });
  FecharCarreira();
}

// The labels of one record across rows of `colunas` labels, the first row from the chosen start
// column. The counters are kept exactly as the shop's labels have always been counted: the
// last, partly filled row is printed once, when k and the closing sum a first meet.
template <class FCopias, class FColocar>
void TrabalhoEtiquetas::Colunas(int colunas, const FCopias& copiasDoRegistro,
                                const FColocar& colocar) {
  const int s = fEntradas.IndiceIgnorar();
  if (s < 0 || s >= colunas) return;
  const std::int32_t total = copiasDoRegistro();
  // A record the previous run stopped in prints only the labels that did not go out then.
  const std::int64_t feitas = JaImpressas(total);
  if (fRetomar && fRetomar->posicao == fPosicao) fRetomadaAlcancada = true;
  fAtual.registro.total = total;
  fAtual.registro.impressas = feitas;
  const auto copias = [&] { return static_cast<std::int32_t>(copiasDoRegistro() - feitas); };
  const auto colocarUma = [&](int c) {
    colocar(c, s);
    ++fEtiquetasNaCarreira;
    if (!fApenasContar) ++fEmCurso.back().naCarreira;
  };
  const std::int32_t n = copias();
  if (n <= 0) ++fResumo.semCopias;
  if (fEntradas.ContinuarCarreira()) {
    // One run of labels through the job: only its first row starts at the chosen column, and a
    // row is printed when full or when the job ends (FecharCarreira).
    for (std::int32_t vez = 0; vez < n; ++vez) {
      if (fColunaLivre < 0) fColunaLivre = fPrimeiraCarreira ? s : 0;
      fPrimeiraCarreira = false;
      colocarUma(fColunaLivre);
      if (++fColunaLivre == colunas) {
        fColunaLivre = -1;
        ImprimirLinha();
      }
    }
    return;
  }
  // 64 bits: the closing sum grows by n + 1 on every pass and would overflow 32 bits for large n.
  std::int64_t k = 1;
  std::int64_t a = 0;
  for (std::int32_t vez = 0; vez < n; ++vez) {
    for (int c = s; c < colunas; ++c) {
      if (copias() >= k) {
        colocarUma(c);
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
        colocarUma(c);
        ++k;
      }
    }
  }
}

void TrabalhoEtiquetas::FecharCarreira() {
  // Continuing rows: the last row of the job goes out however full it is.
  if (fColunaLivre > 0) {
    fColunaLivre = -1;
    ImprimirLinha();
  }
}

std::int64_t TrabalhoEtiquetas::JaImpressas(std::int32_t copias) const {
  if (!fRetomar || fRetomar->posicao != fPosicao || fRetomar->total != copias ||
      fRetomar->impressas <= 0 || fRetomar->impressas >= copias)
    return 0;
  return fRetomar->chave == Chave(fRegistroAtual, fIdAtual) ? fRetomar->impressas : 0;
}

// A single label printed `copias` times by the printer; fewer than one prints nothing, as the
// multi-column formats do (the printer would print one).
template <class FColocar>
void TrabalhoEtiquetas::Unica(int copias, const FColocar& colocar) {
  if (copias < 1) {
    ++fResumo.semCopias;
    return;
  }
  colocar();
  ImprimirUnica(copias);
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
  fEtq.Imprimir(copias, settings::CampoInteiro("Avanço", fEntradas.TextoAvanco()));
  ++fResumo.carreiras;
  fResumo.etiquetas += etiquetas;
  fEtiquetasNaCarreira = 0;
  std::vector<int> concluidos;
  std::erase_if(fEmCurso, [&](EmCurso& e) {
    e.registro.impressas += e.naCarreira;
    e.naCarreira = 0;
    if (e.colocado && e.registro.posicao >= 0) concluidos.push_back(e.registro.posicao);
    return e.colocado;
  });
  if (fAcompanhamento != nullptr) {
    for (const int p : concluidos) fAcompanhamento->RegistroConcluido(p);
    fAcompanhamento->CarreiraImpressa(fResumo);
  }
  fPausa(kPausaMs);
}

void TrabalhoEtiquetas::NovoRegistro(const FonteRegistros* r, IdFonte id) {
  fRegistroAtual = r;
  fIdAtual = id;
  fAtual = {};
  fAtual.registro.posicao = r != nullptr ? fPosicao : -1;
  // What a stop reports; a count never stops midway.
  if (fApenasContar) return;
  fAtual.registro.chave = Chave(r, id);
  fAtual.registro.nome = NomeDoRegistro(fPosicao, r, id);
}

void TrabalhoEtiquetas::RegistroColocado() {
  // A record that yielded no label (no copies, a bar code the format cannot print) is not done:
  // it keeps its tick. One with nothing left in the unsent row is done already.
  if (fApenasContar || fEmCurso.empty() || fEmCurso.back().colocado ||
      fEmCurso.back().registro.posicao != fPosicao)
    return;
  if (fEmCurso.back().naCarreira > 0) {
    fEmCurso.back().colocado = true;
    return;
  }
  fEmCurso.pop_back();
  if (fAcompanhamento != nullptr) fAcompanhamento->RegistroConcluido(fPosicao);
}

// The job's choices and the record's own data: a record the clerk edited, or a job with another
// screen, filter, format or copies, is a different one and starts afresh.
std::string TrabalhoEtiquetas::Chave(const FonteRegistros* r, IdFonte id) const {
  std::string c = std::to_string(fEntradas.IndiceTela()) + "/" +
                  std::to_string(fEntradas.IndiceFiltro()) + "/" +
                  std::to_string(fEntradas.IndiceEtq()) + "/" + fEntradas.TextoCopias();
  const auto mais = [&c](const std::string& v) { c += '\x1f' + v; };
  if (r == nullptr) {
    for (int linha = 1; linha <= 5; ++linha) mais(fEntradas.TextoCampo(linha));
  } else if (EhProduto(id)) {
    for (const char* campo : {"COD", "PRODUTO_NOME", "CODIGO_BARRA", "REFERENCIA"})
      mais(r->AsString(campo));
  } else {
    for (const char* campo : {"NOME", "ENDERECO", "NUMERO", "COMPLEMENTO", "CEP"})
      mais(r->AsString(campo));
  }
  return c;
}

std::int32_t TrabalhoEtiquetas::CopiasDigitadas() const {
  return settings::CampoInteiro("Cópias", fEntradas.TextoCopias());
}

void TrabalhoEtiquetas::Colocar(const Formato& f, const Tabela& etiqueta, int coluna, int inicio,
                                const FonteRegistros* r, IdFonte id, etq::TMvkTipoCodBarra ean) {
  if (fApenasContar) return;
  if (fEmCurso.empty() || fEmCurso.back().colocado ||
      fEmCurso.back().registro.posicao != fAtual.registro.posicao)
    fEmCurso.push_back(fAtual);
  if (fAcompanhamento != nullptr)
    fAcompanhamento->EtiquetaColocada(coluna, r != nullptr ? fPosicao : -1, r, id);
  for (const Elemento& e : etiqueta.elementos) {
    if (!e.seVazio.empty() && !Bruto(e.seVazio, r).empty()) continue;
    if (!e.sePreenchido.empty() && Bruto(e.sePreenchido, r).empty()) continue;
    const int h = f.Horizontal(e, coluna);
    if (e.tipo == TipoElemento::Linha) {
      fEtq.ImprimirLinha(e.vertical, h, e.largura, e.altura);
      continue;
    }
    if (e.tipo == TipoElemento::Caixa) {
      fEtq.ImprimirCaixa(e.vertical, h, e.largura, e.altura, e.espessura, e.espessura);
      continue;
    }
    const std::string texto = Montar(e, coluna, inicio, r, id);
    if (!DadoAceito(e, texto, r, id)) continue;
    if (e.tipo == TipoElemento::Texto) {
      fEtq.ImprimirTexto(e.orientacao, e.fonte, e.multiplicadorH, e.multiplicadorV, e.vertical, h,
                         texto, 0, false);
    } else if (e.simbologia == Simbologia::Ean13ouEan8) {
      fEtq.ImprimirBarras(e.orientacao, ean, e.larga, e.fina, e.vertical, h, texto, e.altura,
                          e.exibe);
    } else {
      // An EAN-8 product code goes out as EAN-8, so that the label scans as that product;
      // as EAN-13 data the printer would pad or refuse it.
      const std::string letra =
          e.simbologia == Simbologia::Ean13 && EhEan8(texto) ? "G" : LetraDe(e.simbologia);
      fEtq.ImprimirBarras(e.orientacao, letra, std::to_string(e.larga), std::to_string(e.fina),
                          e.vertical, h, texto, e.altura, e.exibe);
    }
  }
}

namespace {

// A text from the data as a warning quotes it: a control byte as "?", so a terminal or a log that
// shows the warning takes none of them as a command or a line break. `controle` tells whether
// there was any.
std::string Visivel(const std::string& texto, bool* controle = nullptr) {
  std::string r = texto;
  for (char& c : r)
    if (static_cast<unsigned char>(c) < 32 || c == 127) {
      c = '?';
      if (controle != nullptr) *controle = true;
    }
  return r;
}

}  // namespace

int TrabalhoEtiquetas::Quantidade(const FonteRegistros& r, IdFonte id) const {
  try {
    return r.AsInteger(kQtd);
  } catch (const settings::EConversao& e) {
    // A quantity no label count can be: the record is named, so the clerk can find and fix it.
    throw settings::EConversao(NomeDoRegistro(fPosicao, &r, id) + ": a quantidade da nota não é um número de "
                     "etiquetas (até 2.147.483.647); corrija o item da nota no sistema\n" + e.what());
  }
}

bool TrabalhoEtiquetas::DadoAceito(const Elemento& e, const std::string& texto,
                                   const FonteRegistros* r, IdFonte id) {
  if (e.tipo == TipoElemento::Texto) {
    // Prepared, a character gives at most three bytes ("EUR"): short texts need no preparing.
    if (texto.size() <= kMaximoTexto / 3 || fEtq.PrepararTexto(texto).size() <= kMaximoTexto)
      return true;
    const std::string aviso =
        NomeDoRegistro(fPosicao, r, id) + ": texto \"" + Visivel(Copy(texto, 1, 30)) + "…\" tem " +
        std::to_string(Comprimento(texto)) + " caracteres; a impressora aceita até " +
        std::to_string(kMaximoTexto) + "\nTamanho máximo para o texto 255 caracteres";
    if (fAcompanhamento != nullptr && fAcompanhamento->AvisoDosDados(aviso, true)) return false;
    throw etq::EMvkETQ(aviso);
  }
  // Control bytes print as blanks (the component sees to it); the check before printing says so.
  if (fAcompanhamento == nullptr) return true;
  bool controle = false;
  const std::string visivel = Visivel(texto, &controle);
  if (controle)
    fAcompanhamento->AvisoDosDados(NomeDoRegistro(fPosicao, r, id) + ": código de barras \"" +
                                       visivel + "\" tem caracteres de controle (\"?\"), "
                                       "impressos como espaços",
                                   false);
  // As EAN-13 data a UPC-A gets another check digit from the printer.
  if (e.simbologia == Simbologia::Ean13)
    if (const auto upc = AvisoUpcA(texto)) fAcompanhamento->AvisoDosDados(NomeDoRegistro(fPosicao, r, id) + ": " + *upc, false);
  return true;
}

std::string TrabalhoEtiquetas::Montar(const Elemento& e, int coluna, int inicio,
                                      const FonteRegistros* r, IdFonte) const {
  std::string s = e.legenda.empty() ? std::string()
                                    : e.legenda[static_cast<std::size_t>(inicio)][static_cast<std::size_t>(coluna)];
  for (const Parte& p : e.conteudo.Partes()) s += Valor(p, r);
  return s;
}

std::string TrabalhoEtiquetas::Bruto(const std::string& campo, const FonteRegistros* r) const {
  if (campo.size() == 6 && campo.starts_with("LINHA") && campo[5] >= '1' && campo[5] <= '5')
    return fEntradas.TextoCampo(campo[5] - '0');
  return r != nullptr ? r->AsString(campo) : std::string();
}

std::string TrabalhoEtiquetas::Valor(const Parte& p, const FonteRegistros* r) const {
  if (p.campo.empty()) return p.texto;
  std::string v;
  if (r != nullptr && p.campo == "COD") v = std::to_string(r->AsInteger(p.campo));
  else if (r != nullptr && p.campo == "PRECO") v = FormatarPreco(r->AsCurrency(p.campo));
  else v = Bruto(p.campo, r);
  if (p.corte > 0) v = Copy(v, 1, p.corte);
  if (p.semAcento) v = RemoveAcento(v);
  return v;
}

}  // namespace labels
