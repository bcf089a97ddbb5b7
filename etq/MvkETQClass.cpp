/*
 * Holds the driver behaviour shared by every label printer model: unit conversion, line-break
 * normalisation and default command builders. The per-setting builders return empty strings, which
 * AcrescentarComando skips, so a model emits only the commands it overrides. The element builders
 * throw EMvkETQ unless overridden. ComandosIniciarEtiqueta and ComandosFinalizarEtiqueta join the
 * builders' output in a fixed order with CR LF, and TratarComandoAntesDeEnviar turns every break
 * into LF before sending.
 */
#include "MvkETQClass.h"

#include <cmath>

namespace etq {

namespace {
constexpr const char* kCRLF = "\r\n";

// DPI setting to dots per inch; any value other than 300 or 600 counts as 203.
double Resolucao(TMvkETQDPI dpi) {
  switch (dpi) {
    case TMvkETQDPI::dpi300: return 300.0;
    case TMvkETQDPI::dpi600: return 600.0;
    default: return 203.0;
  }
}

// True for an empty string or one made only of spaces and control bytes, so NormalizarQuebras
// returns such commands byte for byte.
bool SoBrancosEControles(const std::string& s) {
  for (unsigned char c : s)
    if (c > 32) return false;
  return true;
}

}  // namespace

// Worked case at 203 dpi: dotsPorMm = 203 / 25.4 ≈ 7.99, so 10 mm becomes about 79.9 dots and 1
// inch becomes 25.4 mm.
double ConverterMedida(TMvkETQUnidade origem, TMvkETQUnidade destino, TMvkETQDPI dpi,
                       double valor) {
  using U = TMvkETQUnidade;
  const double res = Resolucao(dpi);
  const double dotsPorMm = res / 2.54 / 10;
  if (origem == destino) return valor;
  switch (destino) {
    case U::etqMilimetros:
      switch (origem) {
        case U::etqPolegadas: return valor * 10 * 2.54;
        case U::etqDots: return valor / dotsPorMm;
        case U::etqDecimoDeMilimetros: return valor / 10;
        default: break;
      }
      break;
    case U::etqPolegadas:
      switch (origem) {
        case U::etqMilimetros: return valor / 10 / 2.54;
        case U::etqDots: return valor / res;
        case U::etqDecimoDeMilimetros: return valor / 100 / 2.54;
        default: break;
      }
      break;
    case U::etqDots:
      switch (origem) {
        case U::etqMilimetros: return valor * dotsPorMm;
        case U::etqPolegadas: return valor * res;
        case U::etqDecimoDeMilimetros: return (valor / 10) * dotsPorMm;
        default: break;
      }
      break;
    // Tenths go through millimetres: 2 inches becomes 50.8 mm, then 508.
    case U::etqDecimoDeMilimetros:
      // No driver asks for tenths as a target; keep the value meaningful all the same.
      return ConverterMedida(origem, U::etqMilimetros, dpi, valor) * 10;
  }
  // Any pair not matched above comes back unconverted.
  return valor;
}

// Example with quebra "\n": "A\r\nB\rC\nD" becomes "A\nB\nC\nD"; "\n\r" counts as two breaks.
std::string NormalizarQuebras(const std::string& cmd, const std::string& quebra) {
  if (SoBrancosEControles(cmd)) return cmd;
  // One pass doing what the three replacements (CR LF -> LF, CR -> LF, LF -> target) do.
  std::string r;
  r.reserve(cmd.size());
  for (std::size_t i = 0; i < cmd.size(); ++i) {
    const char c = cmd[i];
    if (c == '\r' || c == '\n') {
      // A CR followed by LF is one break, so the LF is skipped rather than emitted twice.
      if (c == '\r' && i + 1 < cmd.size() && cmd[i + 1] == '\n') ++i;
      r += quebra;
    } else {
      r += c;
    }
  }
  return r;
}

// Refuses to exist without an owner; foreground starts opaque black, background transparent white.
TMvkETQClass::TMvkETQClass(TMvkETQ* owner) {
  if (owner == nullptr) throw EMvkETQ("Essa Classe deve ser instanciada por TMvkETQ");
  CorFrente.SetColor(0);
  CorFrente.Opacidade = 255;
  CorFundo.SetColor(0xFFFFFF);
  CorFundo.Opacidade = 0;
  fpOwner = owner;
}

// Converts from the configured Unidade and rounds to the nearest integer: 10 mm at 203 dpi is
// 79.92, which gives 80.
int TMvkETQClass::ConverterValorUnidade(TMvkETQUnidade destino, int valor) const {
  if (destino == Unidade) return valor;
  return static_cast<int>(std::nearbyint(ConverterMedida(Unidade, destino, DPI, valor)));
}

// Empty defaults mean "no command for this model"; AcrescentarComando drops them.
std::string TMvkETQClass::ComandoAbertura() { return {}; }
std::string TMvkETQClass::ComandoBackFeed() { return {}; }
std::string TMvkETQClass::ComandoSensorEtiqueta() { return {}; }
std::string TMvkETQClass::ComandoGuilhotina() { return {}; }
std::string TMvkETQClass::ComandoTamanhoEtiqueta() { return {}; }
std::string TMvkETQClass::ComandoSistemaMedida() { return {}; }
std::string TMvkETQClass::ComandoTemperatura() { return {}; }
std::string TMvkETQClass::ComandoPaginaDeCodigo() { return {}; }
std::string TMvkETQClass::ComandoDensidadePontos() { return {}; }
std::string TMvkETQClass::ComandoOrigemCoordenadas() { return {}; }
std::string TMvkETQClass::ComandoVelocidade() { return {}; }

// 1, 2 and 3 map to M, Q and H; 0 and any other value fall back to L.
std::string TMvkETQClass::LetraNivelCorrecaoQRCode(int nivel) {
  switch (nivel) {
    case 1: return "M";
    case 2: return "Q";
    case 3: return "H";
    default: return "L";
  }
}

std::string TMvkETQClass::TratarComandoAntesDeEnviar(const std::string& aCmd) {
  return NormalizarQuebras(aCmd, "\n");
}

std::string TMvkETQClass::ComandoLimparMemoria() { return {}; }

// Validates the count even though the base version emits nothing, so a bad count fails here.
std::string TMvkETQClass::ComandoCopias(int NumCopias) {
  ValidarNumCopias(NumCopias);
  return {};
}

std::string TMvkETQClass::ComandoImprimir() { return {}; }
std::string TMvkETQClass::ComandoAvancarEtiqueta(int) { return {}; }

// Commands leave in this order; memory clearing is added only when LimparMemoria is set, and the
// code page only when it is not pceNone.
std::string TMvkETQClass::ComandosIniciarEtiqueta() {
  std::string bloco;
  AcrescentarComando(ComandoBackFeed(), bloco);
  AcrescentarComando(ComandoAbertura(), bloco);
  AcrescentarComando(ComandoSensorEtiqueta(), bloco);
  AcrescentarComando(ComandoGuilhotina(), bloco);
  AcrescentarComando(ComandoTamanhoEtiqueta(), bloco);
  AcrescentarComando(ComandoSistemaMedida(), bloco);
  if (LimparMemoria) AcrescentarComando(ComandoLimparMemoria(), bloco);
  AcrescentarComando(ComandoTemperatura(), bloco);
  AcrescentarComando(ComandoDensidadePontos(), bloco);
  AcrescentarComando(ComandoOrigemCoordenadas(), bloco);
  AcrescentarComando(ComandoVelocidade(), bloco);
  if (PaginaDeCodigo != TMvkETQPaginaCodigo::pceNone)
    AcrescentarComando(ComandoPaginaDeCodigo(), bloco);
  return bloco;
}

// A zero or negative count becomes 1, and a zero or negative advance takes the Avanco setting: (0,
// 0) with Avanco 5 gives 1 copy and advance 5.
std::string TMvkETQClass::ComandosFinalizarEtiqueta(int NumCopias, int aAvancoEtq) {
  if (NumCopias <= 0) NumCopias = 1;
  if (aAvancoEtq <= 0) aAvancoEtq = Avanco;
  std::string bloco;
  AcrescentarComando(ComandoCopias(NumCopias), bloco);
  AcrescentarComando(ComandoImprimir(), bloco);
  AcrescentarComando(ComandoAvancarEtiqueta(aAvancoEtq), bloco);
  return bloco;
}

// Each element builder below throws EMvkETQ naming itself and the model until a driver overrides
// it.
std::string TMvkETQClass::ComandoImprimirTexto(TMvkETQOrientacao, const std::string&, int, int,
                                               int, int, const std::string&, int, bool) {
  ErroNaoImplementado("ComandoImprimirTexto");
}

// Default barcode code is the enum's underlying number as text.
std::string TMvkETQClass::ConverterTipoBarras(TMvkTipoCodBarra TipoBarras) {
  return std::to_string(static_cast<int>(TipoBarras));
}

std::string TMvkETQClass::ComandoImprimirBarras(TMvkETQOrientacao, const std::string&, int, int,
                                                int, int, const std::string&, int,
                                                TMvkETQBarraExibeCodigo) {
  ErroNaoImplementado("ComandoImprimirBarras");
}

std::string TMvkETQClass::ComandoImprimirQRCode(int, int, const std::string&, int, int, int) {
  ErroNaoImplementado("ComandoImprimirQRCode");
}
std::string TMvkETQClass::ComandoImprimirLinha(int, int, int, int) {
  ErroNaoImplementado("ComandoImprimirLinha");
}
std::string TMvkETQClass::ComandoImprimirCaixa(int, int, int, int, int, int, int) {
  ErroNaoImplementado("ComandoImprimirCaixa");
}
std::string TMvkETQClass::ComandoImprimirImagem(int, int, int, const std::string&) {
  ErroNaoImplementado("ComandoImprimirImagem");
}
std::string TMvkETQClass::ComandoCarregarImagem(const std::string&, const std::string&, bool,
                                                const std::string&) {
  ErroNaoImplementado("ComandoCarregarImagem");
}
std::string TMvkETQClass::ComandoApagarImagem(const std::string&) {
  ErroNaoImplementado("ComandoApagarImagem");
}
std::string TMvkETQClass::ComandoGravaRFIDHexaDecimal(const std::string&) {
  ErroNaoImplementado("ComandoGravaRFIDHexaDecimal");
}
std::string TMvkETQClass::ComandoGravaRFIDASCII(const std::string&) {
  ErroNaoImplementado("ComandoGravaRFIDASCII");
}

// CR LF goes only between commands, never first or last: adding "A" then "B" gives "A\r\nB".
void TMvkETQClass::AcrescentarComando(const std::string& cmd, std::string& bloco) {
  if (cmd.empty()) return;
  if (!bloco.empty()) bloco += kCRLF;
  bloco += cmd;
}

// Accepts 1 through fpLimiteCopias inclusive.
void TMvkETQClass::ValidarNumCopias(int n) const {
  if (n <= 0 || n > fpLimiteCopias)
    throw EMvkETQ("NumCopias deve ser de 1 a " + std::to_string(fpLimiteCopias));
}

void TMvkETQClass::ErroNaoImplementado(const std::string& nome) const {
  throw EMvkETQ("Metodo: " + nome + " não implementada em: " + fpModeloStr);
}

}  // namespace etq
