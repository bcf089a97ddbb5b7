#include "MvkETQ.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string_view>
#include <thread>

#include "TextoDaImpressora.h"
#include "MvkETQPpla.h"
#include "platform/ChamadasDeArquivo.h"
#include "platform/HoraLocal.h"

namespace etq {

namespace {

// The print log holds customers' names and addresses: it is written only into a regular file of
// the user's own that nobody else can change, judged on the descriptor opened. Never through a
// link: one planted in the log's folder would have the records appended to whatever it names. A
// file another user left there (in a folder others can write, as /tmp or a shared one) or one
// others may write could be read by them, or held open by them to read every later record.
// `registrar`: opened for a record, so a missing file is made (0600) and one read by others is
// narrowed; otherwise only judged. `recusa` says why a file there cannot serve ("pertence ao
// usuário nobody"), empty when it can or when nothing is there.
platform::Arquivo AbrirLog(const std::filesystem::path& caminho, bool registrar, std::string& recusa) {
  recusa.clear();
  std::error_code erro;
  platform::Arquivo log = platform::AbrirParaAcrescentar(
      caminho, registrar ? std::optional<unsigned>(0600) : std::nullopt, erro);
  std::optional<platform::EstadoArquivo> estado;
  if (log.Aberto()) {
    estado = platform::Estado(log);
    if (!estado) return {};
  } else if (erro == std::errc::too_many_symbolic_link_levels) {
    recusa = "é um link";
    return {};
  } else {
    // Only to name the cause: nothing is opened through it.
    estado = platform::EstadoDoNome(caminho);
    if (!estado) return {};  // nothing there, or its folder missing
  }
  if (estado->tipo == platform::TipoArquivo::Link) {
    recusa = "é um link";
  } else if (estado->tipo != platform::TipoArquivo::Comum) {
    recusa = "não é um arquivo comum";
  } else if (!platform::DoUsuario(*estado)) {
    recusa = "pertence ao usuário " + platform::NomeDoDono(*estado);
  } else if ((estado->modo & 022) != 0) {
    char modo[8];
    std::snprintf(modo, sizeof modo, "%04o", estado->modo & 07777);
    recusa = std::string("pode ser alterado por outros usuários (permissões ") + modo + ")";
  } else if (!log.Aberto()) {
    recusa = "não pode ser gravado (" + erro.message() + ")";
  }
  if (!recusa.empty()) return {};
  // Read by others only: narrowed to its owner, as a new log is made.
  if (registrar) platform::TornarPrivado(log, *estado);
  return log;
}

std::string Absoluto(const std::filesystem::path& caminho) {
  std::error_code ec;
  const auto a = std::filesystem::absolute(caminho, ec);
  return (ec ? caminho : a).string();
}

}  // namespace

namespace {

// Bytes 0xC0..0xFF of Windows-1252 folded to ASCII.
constexpr std::string_view kDobras = "AAAAAAACEEEEIIIIDNOOOOOx0UUUUYbBaaaaaaaceeeeiiiionooooo/0uuuuyby";
static_assert(kDobras.size() == 64);

std::string Agora(const char* formato) {
  const auto agora = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(agora);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(agora.time_since_epoch())
                      .count() % 1000;
  const std::tm tm = platform::HoraLocal(t);
  char buf[64];
  const std::size_t n = std::strftime(buf, sizeof buf, formato, &tm);
  std::snprintf(buf + n, sizeof buf - n, ":%03d", static_cast<int>(ms));
  return buf;
}

std::string BoolStr(bool b) { return b ? "True" : "False"; }

bool EhControle(unsigned char c) { return c < 32 || c == 127; }

// A control byte inside an element would end its record on the wire, or start a command of its
// own, and let the rest of the data be read as printer commands (STX then "Q9999" prints 9,999
// copies): every one becomes a blank.
std::string SemControles(std::string s) {
  for (char& c : s)
    if (EhControle(static_cast<unsigned char>(c))) c = ' ';
  return s;
}

// The log's name for a control byte ("[STX]"), or "" for a byte that is none of the named ones.
const char* NomeDoControle(unsigned char c) {
  switch (c) {
    case 0: return "[NUL]";
    case 1: return "[SOH]";
    case 2: return "[STX]";
    case 3: return "[ETX]";
    case 5: return "[ENQ]";
    case 6: return "[ACK]";
    case 8: return "[BS]";
    case 9: return "[TAB]";
    case 10: return "[LF]";
    case 12: return "[FF]";
    case 13: return "[CR]";
    case 17: return "[WAK]";
    case 21: return "[NAK]";
    case 27: return "[ESC]";
    case 28: return "[FS]";
    case 29: return "[GS]";
    default: return "";
  }
}

void AcrescentarTraduzido(std::string& r, unsigned char c) {
  if (const char* nome = NomeDoControle(c); *nome != '\0') {
    r += nome;
  } else {
    r += '[';
    r += std::to_string(c);
    r += ']';
  }
}

// Windows-1252 punctuation (0x80..0x9F) in its plain form; null where the byte has none.
const char* PontuacaoSimples(unsigned char c) {
  switch (c) {
    case 0x80: return "EUR";
    case 0x82: case 0x91: case 0x92: return "'";
    case 0x84: case 0x93: case 0x94: return "\"";
    case 0x85: return "...";
    case 0x8B: return "<";
    case 0x9B: return ">";
    case 0x95: return "*";
    case 0x96: case 0x97: return "-";
    default: return nullptr;
  }
}

std::unique_ptr<TMvkETQClass> CriarDriver(TMvkETQModelo modelo, TMvkETQ* dono) {
  if (modelo == TMvkETQModelo::etqPpla) return std::make_unique<TMvkETQPpla>(dono);
  // The other command languages are not part of this program: their models keep the base
  // driver, whose element operations say they are not implemented.
  return std::make_unique<TMvkETQClass>(dono);
}

int LarguraDeTexto(const std::string& s) {
  const bool digitos = !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
  if (digitos) {
    // Longer digit strings than an int holds are out of every valid range anyway.
    return s.size() > 9 ? 1000000000 : std::stoi(s);
  }
  const char c = s.empty() ? 'A' : s[0];
  const int maiuscula = (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : static_cast<unsigned char>(c);
  return maiuscula - 55;
}

}  // namespace

std::string TraduzirControles(const std::string& bytes) {
  std::string r;
  r.reserve(bytes.size() + bytes.size() / 4);
  for (unsigned char c : bytes) {
    if (c >= 32 && c <= 126) r += static_cast<char>(c);
    else AcrescentarTraduzido(r, c);
  }
  return r;
}

std::string TraduzirSoControles(const std::string& texto) {
  std::string r;
  r.reserve(texto.size());
  for (unsigned char c : texto) {
    if (EhControle(c)) AcrescentarTraduzido(r, c);
    else r += static_cast<char>(c);
  }
  return r;
}

std::string DobrarAcentos(const std::string& cp1252) {
  std::string r;
  r.reserve(cp1252.size());
  for (const char ch : cp1252) {
    auto c = static_cast<unsigned char>(ch);
    if (const char* simples = PontuacaoSimples(c)) {
      r += simples;
      continue;
    }
    if (c >= 0xC0) c = static_cast<unsigned char>(kDobras[c - 0xC0]);
    if (!(c == 8 || (c >= 32 && c <= 126))) c = ' ';
    r += static_cast<char>(c);
  }
  return r;
}

TMvkETQ::TMvkETQ() : fsETQ(CriarDriver(TMvkETQModelo::etqNenhum, this)) {
  fsDevice.SetPorta("LPT1");
  fsDevice.DeadLockTimeOut = 1000;
  fsDevice.HardwareUSB = TMvkHardwareType::htLabelPrinter;
}

TMvkETQ::~TMvkETQ() {
  try {
    Desativar();
  } catch (...) {
    // Closing a port never reports; nothing to do while the component goes away.
  }
}

void TMvkETQ::SetModelo(TMvkETQModelo valor) {
  GravarLog("- SetModelo. " + NomeMembro(valor));
  if (valor == fsModelo) return;
  const int temperatura = fsETQ->Temperatura;
  const bool limpar = fsETQ->LimparMemoria;
  const int avanco = fsETQ->Avanco;
  const TMvkETQUnidade unidade = fsETQ->Unidade;
  const TMvkETQDPI dpi = fsETQ->DPI;
  const int velocidade = fsETQ->Velocidade;
  if (fsAtivo) throw EMvkETQ("Não é possível mudar o Modelo com MvkETQ Ativo");
  auto novo = CriarDriver(valor, this);
  novo->Temperatura = temperatura;
  novo->LimparMemoria = limpar;
  novo->Avanco = avanco;
  novo->Unidade = unidade;
  novo->DPI = dpi;
  novo->Velocidade = velocidade;
  fsETQ = std::move(novo);
  fsModelo = valor;
}

void TMvkETQ::ReiniciarEstadoEtiqueta() {
  fsEtqInicializada = false;
  fsEtqFinalizada = false;
  fsCopias = 1;
  fsAvancoEtq = 0;
}

void TMvkETQ::Ativar() {
  if (fsAtivo) return;
  const std::string tracos(80, '-');
  GravarLog("\r\n" + tracos + "\r\nATIVAR - " + Agora("%d/%m/%y %H:%M:%S") +
            " - Modelo: " + ModeloStr() + " - Porta: " + TraduzirSoControles(Porta()) +
            " - Device: " + TraduzirSoControles(fsDevice.DeviceToString(false)) + "\r\n" + tracos +
            "\r\n");
  // The log is full of customers' names: no port may write over it.
  auto& protegidos = fsDevice.ArquivosProtegidos;
  for (const std::string& log : {fsArqLOG, fsArqLOG + ".1"})
    if (!fsArqLOG.empty() &&
        std::none_of(protegidos.begin(), protegidos.end(),
                     [&](const ArquivoProtegido& p) { return p.caminho == log; }))
      protegidos.push_back({log, "o log de impressão"});
  TMvkHardwareType tipo = TMvkHardwareType::htLabelPrinter;
  int protocolo = 0;
  fsDevice.DetectarTipoEProtocoloDispositivoUSB(tipo, protocolo);
  if (tipo != TMvkHardwareType::htUnknown && tipo != TMvkHardwareType::htLabelPrinter)
    throw EMvkETQ("Porta: " + Porta() + " não está conectada a uma Impressora de Etiquetas");
  if (protocolo > 0) SetModelo(static_cast<TMvkETQModelo>(protocolo));
  fsDevice.Ativar();  // an empty port is "Porta não definida": nothing would reach a printer
  fsAtivo = true;
  ReiniciarEstadoEtiqueta();
}

void TMvkETQ::Desativar() {
  if (!fsAtivo) return;
  GravarLog("DESATIVAR");
  fsDevice.Desativar();
  fsAtivo = false;
}

void TMvkETQ::IniciarEtiqueta() {
  GravarLog("- IniciarEtiqueta");
  if (!fsAtivo) Ativar();
  const std::string inicio = fsETQ->ComandosIniciarEtiqueta();
  if (!fsEtqInicializada && !fsEtqFinalizada) {
    fsListaCmd.Insert(0, inicio);
  } else {
    if (fsEtqFinalizada) fsListaCmd.Add(fsETQ->ComandosFinalizarEtiqueta(fsCopias, fsAvancoEtq));
    fsListaCmd.Add(inicio);
  }
  fsEtqInicializada = true;
  fsEtqFinalizada = false;
  fsCopias = 1;
  fsAvancoEtq = 0;
}

void TMvkETQ::FinalizarEtiqueta(int Copias, int AvancoEtq) {
  if (Registrando())
    GravarLog("- FinalizarEtiqueta: Copias:" + std::to_string(Copias) +
              ", AvancoEtq:" + std::to_string(AvancoEtq));
  if (!fsEtqInicializada) IniciarEtiqueta();
  fsEtqInicializada = false;
  fsEtqFinalizada = true;
  fsCopias = Copias;
  fsAvancoEtq = AvancoEtq;
}

void TMvkETQ::Imprimir(int Copias, int AvancoEtq) {
  if (Registrando())
    GravarLog("- Imprimir. Copias:" + std::to_string(Copias) +
              ", AvancoEtq:" + std::to_string(AvancoEtq));
  if (!fsAtivo) Ativar();

  // Whatever happens from here, nothing of this label is left for the next Imprimir.
  struct Limpeza {
    TMvkETQ& c;
    ~Limpeza() {
      c.fsListaCmd.Clear();
      c.ReiniciarEstadoEtiqueta();
    }
  } limpeza{*this};

  if (!fsEtqInicializada && !fsEtqFinalizada) IniciarEtiqueta();
  if (!fsEtqFinalizada) {
    FinalizarEtiqueta(Copias, AvancoEtq);
  } else {
    if (Copias > 1) fsCopias = Copias;
    if (AvancoEtq > 0) fsAvancoEtq = AvancoEtq;
  }
  fsListaCmd.Add(fsETQ->ComandosFinalizarEtiqueta(fsCopias, fsAvancoEtq));
  if (fsETQ->LimparMemoria) fsListaCmd.Add(fsETQ->ComandoLimparMemoria());

  std::string fluxo;
  std::size_t tamanho = 0;
  for (const auto& s : fsListaCmd.Itens()) tamanho += s.size() + 2;
  fluxo.reserve(tamanho);
  for (const auto& s : fsListaCmd.Itens()) {
    fluxo += s;
    fluxo += "\r\n";
  }
  fluxo = fsETQ->TratarComandoAntesDeEnviar(fluxo);
  if (Registrando()) GravarLog(fluxo, true);
  fsDevice.EnviaString(fluxo);
}

void TMvkETQ::DescartarEtiqueta() {
  GravarLog("- DescartarEtiqueta");
  fsListaCmd.Clear();
  ReiniciarEstadoEtiqueta();
}

std::string TMvkETQ::PrepararTexto(const std::string& Texto) const {
  const std::string ansi = SemControles(Utf8ParaCp1252(Texto));
  switch (fsETQ->PaginaDeCodigo) {
    case TMvkETQPaginaCodigo::pceNone: return DobrarAcentos(ansi);
    case TMvkETQPaginaCodigo::pce437: return Cp1252Para(ansi, "CP437");
    case TMvkETQPaginaCodigo::pce850: return Cp1252Para(ansi, "CP850");
    case TMvkETQPaginaCodigo::pce852: return Cp1252Para(ansi, "CP852");
    case TMvkETQPaginaCodigo::pce860: return Cp1252Para(ansi, "CP860");
    case TMvkETQPaginaCodigo::pce1250: return Cp1252Para(ansi, "CP1250");
    case TMvkETQPaginaCodigo::pce1252: return ansi;
  }
  return ansi;
}

void TMvkETQ::ImprimirTexto(TMvkETQOrientacao Orientacao, int Fonte, int MultiplicadorH,
                            int MultiplicadorV, int Vertical, int Horizontal,
                            const std::string& Texto, int SubFonte, bool ImprimirReverso) {
  // 10 and up become "A", "B", ...; a negative font keeps its sign, which the driver refuses.
  const std::string fonte = Fonte < 0    ? std::to_string(Fonte)
                            : Fonte <= 9 ? std::string(1, static_cast<char>('0' + Fonte))
                            : Fonte <= 200 ? std::string(1, static_cast<char>(Fonte + 55))
                                           : std::string("?");
  ImprimirTexto(Orientacao, fonte, MultiplicadorH, MultiplicadorV, Vertical, Horizontal, Texto,
                SubFonte, ImprimirReverso);
}

void TMvkETQ::ImprimirTexto(TMvkETQOrientacao Orientacao, const std::string& Fonte,
                            int MultiplicadorH, int MultiplicadorV, int Vertical, int Horizontal,
                            const std::string& Texto, int SubFonte, bool ImprimirReverso) {
  if (Registrando())
    GravarLog("- ImprimirTexto:  Orientacao:" + NomeMembro(Orientacao) + ", Fonte:" + Fonte +
            ", MultiplicadorH:" + std::to_string(MultiplicadorH) +
            ", MultiplicadorV:" + std::to_string(MultiplicadorV) +
            ", Vertical:" + std::to_string(Vertical) + ", Horizontal:" + std::to_string(Horizontal) +
            ", Texto:" + TraduzirSoControles(Texto) + ", SubFonte:" + std::to_string(SubFonte) +
            ", ImprimirReverso:" + BoolStr(ImprimirReverso));
  fsListaCmd.Add(fsETQ->ComandoImprimirTexto(Orientacao, Fonte, MultiplicadorH, MultiplicadorV,
                                             Vertical, Horizontal + MargemEsquerda,
                                             PrepararTexto(Texto), SubFonte, ImprimirReverso));
}

void TMvkETQ::ImprimirBarras(TMvkETQOrientacao Orientacao, TMvkTipoCodBarra TipoBarras,
                             int LarguraBarraLarga, int LarguraBarraFina, int Vertical,
                             int Horizontal, const std::string& Texto, int AlturaCodBarras,
                             TMvkETQBarraExibeCodigo ExibeCodigo) {
  const std::string letra = fsETQ->ConverterTipoBarras(TipoBarras);
  if (letra.empty())
    throw EMvkETQ("Código " + NomeMembro(TipoBarras) + "não suportado por: " + ModeloStr());
  ImprimirBarras(Orientacao, letra, LarguraBarraLarga, LarguraBarraFina, Vertical, Horizontal,
                 Texto, AlturaCodBarras, ExibeCodigo);
}

void TMvkETQ::ImprimirBarras(TMvkETQOrientacao Orientacao, const std::string& TipoBarras,
                             const std::string& LarguraBarraLarga,
                             const std::string& LarguraBarraFina, int Vertical, int Horizontal,
                             const std::string& Texto, int AlturaCodBarras,
                             TMvkETQBarraExibeCodigo ExibeCodigo) {
  ImprimirBarras(Orientacao, TipoBarras, LarguraDeTexto(LarguraBarraLarga),
                 LarguraDeTexto(LarguraBarraFina), Vertical, Horizontal, Texto, AlturaCodBarras,
                 ExibeCodigo);
}

void TMvkETQ::ImprimirBarras(TMvkETQOrientacao Orientacao, const std::string& TipoBarras,
                             int LarguraBarraLarga, int LarguraBarraFina, int Vertical,
                             int Horizontal, const std::string& Texto, int AlturaCodBarras,
                             TMvkETQBarraExibeCodigo ExibeCodigo) {
  if (Registrando())
    GravarLog("- ImprimirBarras:  Orientacao:" + NomeMembro(Orientacao) + ", TipoBarras:" +
            TipoBarras + ", LarguraBarraLarga:" + std::to_string(LarguraBarraLarga) +
            ", LarguraBarraFina:" + std::to_string(LarguraBarraFina) +
            ", Vertical:" + std::to_string(Vertical) + ", Horizontal:" + std::to_string(Horizontal) +
            ", Texto:" + TraduzirSoControles(Texto) +
            ", AlturaCodBarras:" + std::to_string(AlturaCodBarras) +
            ", ExibeCodigo:" + NomeMembro(ExibeCodigo));
  // Bar code data is not prepared; it only takes the stream's single-byte form.
  fsListaCmd.Add(fsETQ->ComandoImprimirBarras(
      Orientacao, TipoBarras, LarguraBarraLarga, LarguraBarraFina, Vertical,
      Horizontal + MargemEsquerda, SemControles(Utf8ParaCp1252(PrimeirosCaracteres(Texto, 255))),
      AlturaCodBarras, ExibeCodigo));
}

void TMvkETQ::ImprimirLinha(int Vertical, int Horizontal, int Largura, int Altura) {
  GravarLog("- ImprimirLinha:  Vertical:" + std::to_string(Vertical) +
            ", Horizontal:" + std::to_string(Horizontal) + ", Largura:" + std::to_string(Largura) +
            ", Altura:" + std::to_string(Altura));
  fsListaCmd.Add(fsETQ->ComandoImprimirLinha(Vertical, Horizontal + MargemEsquerda, Largura, Altura));
}

void TMvkETQ::ImprimirCaixa(int Vertical, int Horizontal, int Largura, int Altura,
                            int EspessuraVertical, int EspessuraHorizontal, int Canto) {
  GravarLog("- ImprimirCaixa:  Vertical:" + std::to_string(Vertical) +
            ", Horizontal:" + std::to_string(Horizontal) + ", Largura:" + std::to_string(Largura) +
            ", Altura:" + std::to_string(Altura) +
            ", EspessuraVertical:" + std::to_string(EspessuraVertical) +
            ", EspessuraHorizontal:" + std::to_string(EspessuraHorizontal) +
            ", Canto:" + std::to_string(Canto));
  fsListaCmd.Add(fsETQ->ComandoImprimirCaixa(Vertical, Horizontal + MargemEsquerda, Largura,
                                             Altura, EspessuraVertical, EspessuraHorizontal,
                                             Canto));
}

void TMvkETQ::ImprimirQRCode(int Vertical, int Horizontal, const std::string& Texto,
                             int LarguraModulo, int ErrorLevel, int Tipo) {
  Tipo = Tipo < 1 ? 1 : (Tipo > 2 ? 2 : Tipo);
  if (LarguraModulo < 1) LarguraModulo = 1;
  GravarLog("- ImprimirQRCode:  Vertical:" + std::to_string(Vertical) +
            ", Horizontal:" + std::to_string(Horizontal) + ", Texto:" + TraduzirSoControles(Texto) +
            ", LarguraModulo:" + std::to_string(LarguraModulo) +
            ", ErrorLevel:" + std::to_string(ErrorLevel) + ", Tipo:" + std::to_string(Tipo));
  fsListaCmd.Add(fsETQ->ComandoImprimirQRCode(Vertical, Horizontal + MargemEsquerda,
                                              SemControles(Utf8ParaCp1252(Texto)), LarguraModulo,
                                              ErrorLevel, Tipo));
}

void TMvkETQ::DefinirDimensoes(int Largura, int Altura, int EspacoEntreEtiquetas,
                               int EspacoEsquerda) {
  auto& d = fsETQ->Dimensoes;
  d.Largura = Largura;
  d.Altura = Altura;
  d.EspacoEntreEtiquetas = EspacoEntreEtiquetas;
  d.EspacoEsquerda = EspacoEsquerda;
}

std::string RecusaDoLog(const std::filesystem::path& caminho) {
  std::string recusa;
  AbrirLog(caminho, false, recusa);
  return recusa;
}

std::string AvisoLogRecusado(const std::filesystem::path& recusado, const std::string& recusa,
                             const std::filesystem::path& destino) {
  const std::string nome = Absoluto(recusado);
  return "O registro de impressão não usa '" + nome + "', que " + recusa + ": " +
         (destino.empty() ? std::string("os registros não são gravados")
                          : "os registros vão para '" + Absoluto(destino) + "'") +
         ". Para registrar de novo em '" + nome +
         "', apague-o ou renomeie-o; o programa cria um novo, só seu.";
}

platform::Arquivo TMvkETQ::AbrirLogDoUsuario() {
  std::string recusa;
  platform::Arquivo log = AbrirLog(platform::CaminhoUtf8(fsArqLOG), true, recusa);
  if (recusa.empty()) return log;
  // Found not ours after the log's place was chosen: said once, and the records move to the
  // reserve for the rest of the run.
  const bool reserva = !fsArqLOGReserva.empty() && fsArqLOGReserva != fsArqLOG;
  if (fsArqLOG != fsLogRecusado && OnAvisoLog)
    OnAvisoLog(AvisoLogRecusado(platform::CaminhoUtf8(fsArqLOG), recusa,
                                reserva ? platform::CaminhoUtf8(fsArqLOGReserva) : std::filesystem::path()));
  fsLogRecusado = fsArqLOG;
  if (!reserva) return {};
  fsArqLOG = fsArqLOGReserva;
  return AbrirLogDoUsuario();
}

void TMvkETQ::GravarLog(const std::string& aString, bool Traduz) {
  const std::string texto = Traduz ? TraduzirControles(aString) : aString;
  if (OnGravarLog) {
    bool tratado = false;
    OnGravarLog(texto, tratado);
    if (tratado) return;
  }
  if (fsArqLOG.empty()) return;
  const std::string registro = "-- " + Agora("%d/%m %H:%M:%S") + " " + texto + "\r\n";
  const std::string bytes = Utf8ParaCp1252(registro);
  // The log never stops a print: any failure below only loses the record.
  platform::Arquivo log = AbrirLogDoUsuario();
  if (!log.Aberto()) return;
  // Another program may have moved the file while we waited for the lock: follow the name.
  if (TravarLog(log)) {
    const std::filesystem::path caminho = platform::CaminhoUtf8(fsArqLOG);
    const auto aberto = platform::Estado(log);
    const auto nome = platform::EstadoDoNome(caminho);
    if (aberto && aberto->tamanho + bytes.size() > static_cast<std::uint64_t>(kLimiteLog) &&
        aberto->tamanho > 0 && nome && nome->MesmoArquivo(*aberto)) {
      std::filesystem::path antigo = caminho;
      antigo += ".1";
      if (!platform::Renomear(caminho, antigo)) {
        log = AbrirLogDoUsuario();
        if (!log.Aberto()) return;
        TravarLog(log);
      }
    }
  }
  [[maybe_unused]] const auto erro = platform::Escrever(log, bytes);
}

bool TMvkETQ::TravarLog(const platform::Arquivo& log) {
  // Another program holding the lock (a backup, an editor) never holds the print: the wait has a
  // bound and ends at a stop request. Past it the record goes out without the lock (appends stay
  // whole), and later records do not wait again until the lock is had once more.
  const auto trava = platform::TravarArquivo(
      log, std::chrono::milliseconds(kEsperaLogMs),
      [this] { return fsLogSemTrava || (fsCancelamento != nullptr && fsCancelamento->Pedido()); });
  if (trava == platform::Trava::SemSuporte) return false;
  fsLogSemTrava = trava == platform::Trava::Ocupada;
  return !fsLogSemTrava;
}

}  // namespace etq
