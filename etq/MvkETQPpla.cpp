/*
 * Builds PPLA command text for TMvkETQPpla. Each override checks its inputs, converts measures
 * through ConverterUnidadePpla and writes fixed-width digit fields. Every check throws EMvkETQ
 * before any text is returned. The only state kept between calls is the reverse-print flag that
 * ComandoImprimirTexto updates.
 */
#include "MvkETQPpla.h"

#include <algorithm>

namespace etq {

namespace {
// This byte prefixes the PPLA system commands built here: label start, cutter, unit, code page,
// memory clear and feed.
constexpr char STX = '\x02';

// A checked, non-negative value as `largura` digits with leading zeros.
std::string Digitos(int valor, int largura) {
  // Example: Digitos(42, 4) gives "0042". Digits beyond the width are dropped, so Digitos(12345,
  // 4) gives "2345". Zero or a negative value gives all zeros.
  std::string r(static_cast<std::size_t>(largura), '0');
  for (int i = largura - 1; i >= 0 && valor > 0; --i, valor /= 10)
    r[static_cast<std::size_t>(i)] = static_cast<char>('0' + valor % 10);
  return r;
}

// The rotation digit comes from the enum ordinal: orNormal gives '1', or270 '2', or180 '3' and
// or90 '4'.
char Rotacao(TMvkETQOrientacao o) { return static_cast<char>('1' + static_cast<int>(o)); }

char Fonte(const std::string& fonte) {
  // Only the first character counts; an empty name selects font '0'.
  const char c = fonte.empty() ? '0' : fonte[0];
  if (c < '0' || c > '9') throw EMvkETQ("Fonte deve ser de 0 a 9");
  return c;
}

char Multiplicador(int valor) {
  if (valor < 0 || valor > 24) throw EMvkETQ("Informe um valor entre 0 e 24");
  // Values 0 to 9 become '0' to '9', and 10 to 24 become 'A' to 'O' (10 + 55 is 'A'). So 12 gives
  // 'C'.
  return static_cast<char>(valor < 10 ? '0' + valor : valor + 55);
}

std::string SubFonte(int subFonte, char fonte) {
  if (subFonte < 0 || subFonte > 999) throw EMvkETQ("Subfonte deve ser de 0 a 999");
  // The range is checked for every font, but only font '9' uses the value; any other font gets
  // "000".
  return fonte == '9' ? Digitos(subFonte, 3) : "000";
}

char TipoBarras(const std::string& tipo, TMvkETQBarraExibeCodigo exibe) {
  // An empty type is read as 'a'. becNAO forces lowercase and the other two values force
  // uppercase, so "e" with becSIM becomes 'E'. The check then accepts A to T in either case.
  char c = tipo.empty() ? 'a' : tipo[0];
  if (exibe == TMvkETQBarraExibeCodigo::becNAO) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  } else if (c >= 'a' && c <= 'z') {
    c = static_cast<char>(c - 'a' + 'A');
  }
  if (!((c >= 'A' && c <= 'T') || (c >= 'a' && c <= 't')))
    throw EMvkETQ("Tipo Cod.Barras deve ser de \"A\" a \"T\"");
  return c;
}
}  // namespace

TMvkETQPpla::TMvkETQPpla(TMvkETQ* owner) : TMvkETQClass(owner) {
  fpModeloStr = "PPLA";
  fpLimiteCopias = 9999;
  // This unit replaces the base default of tenths of a millimetre. The copy limit of 9999 matches
  // the four digits that ComandoCopias writes.
  Unidade = TMvkETQUnidade::etqMilimetros;
}

// Metric units become tenths of a millimetre and inches become hundredths of an inch, matching the
// 'm' or 'n' that ComandoSistemaMedida sends. For example, 25 mm gives 250. Dots pass through
// whole millimetres first, so any fraction below a millimetre is lost. A value outside the enum is
// returned unchanged.
int TMvkETQPpla::ConverterUnidadePpla(int valor) const {
  switch (Unidade) {
    case TMvkETQUnidade::etqDecimoDeMilimetros: return valor;
    case TMvkETQUnidade::etqMilimetros: return valor * 10;
    case TMvkETQUnidade::etqPolegadas: return valor * 100;
    case TMvkETQUnidade::etqDots:
      return ConverterValorUnidade(TMvkETQUnidade::etqMilimetros, valor) * 10;
  }
  return valor;
}

std::string TMvkETQPpla::Linha(int aVertical) const {
  const int v = ConverterUnidadePpla(aVertical);
  // The range is checked after conversion, so in millimetres the largest position is 999 (9990).
  if (v < 0 || v > 9999) throw EMvkETQ("Vertical deve ser de 0 a 9999");
  return Digitos(v, 4);
}

std::string TMvkETQPpla::Coluna(int aHorizontal) const {
  const int h = ConverterUnidadePpla(aHorizontal);
  if (h < 0 || h > 9999) throw EMvkETQ("Horizontal deve ser de 0 a 9999");
  return Digitos(h, 4);
}

std::string TMvkETQPpla::ComandoAbertura() { return {STX, 'L'}; }

std::string TMvkETQPpla::ComandoGuilhotina() { return {STX, 'V', Guilhotina ? '1' : '0'}; }

std::string TMvkETQPpla::ComandoSistemaMedida() {
  return {STX, Unidade == TMvkETQUnidade::etqPolegadas ? 'n' : 'm'};
}

std::string TMvkETQPpla::ComandoTemperatura() {
  if (Temperatura < 0 || Temperatura > 20) throw EMvkETQ("Temperatura deve ser de 0 a 20");
  // A temperature of 0 sends no command; 10 gives "H10".
  if (Temperatura == 0) return {};
  return "H" + Digitos(Temperatura, 2);
}

std::string TMvkETQPpla::ComandoPaginaDeCodigo() {
  switch (PaginaDeCodigo) {
    case TMvkETQPaginaCodigo::pceNone: return {};
    case TMvkETQPaginaCodigo::pce437: return std::string{STX} + "KI<0";
    // Every code page other than pceNone and pce437 gets the same KI<2 command.
    default: return std::string{STX} + "KI<2";
  }
}

std::string TMvkETQPpla::ComandoDensidadePontos() { return "D11"; }

std::string TMvkETQPpla::ComandoVelocidade() {
  // Only the upper bound throws. A value of 0 or the default -1 sends nothing, and 1 to 4 give PA
  // to PD, so 3 gives "PC".
  if (Velocidade > 4) throw EMvkETQ("Velocidade deve ser de 1 a 4 ");
  if (Velocidade <= 0) return {};
  return {'P', static_cast<char>('A' + Velocidade - 1)};
}

std::string TMvkETQPpla::TratarComandoAntesDeEnviar(const std::string& aCmd) {
  return NormalizarQuebras(aCmd, "\r");
}

std::string TMvkETQPpla::ComandoLimparMemoria() { return {STX, 'Q'}; }

std::string TMvkETQPpla::ComandoCopias(int NumCopias) {
  // The base version is called and its text discarded. For example, 12 copies give "Q0012".
  TMvkETQClass::ComandoCopias(NumCopias);
  return "Q" + Digitos(NumCopias, 4);
}

std::string TMvkETQPpla::ComandoImprimir() { return "E"; }

std::string TMvkETQPpla::ComandoAvancarEtiqueta(int aAvancoEtq) {
  if (aAvancoEtq <= 0) return {};
  // The field has three digits, so any value above 999 loses its leading digits.
  return std::string{STX} + "f" + Digitos(aAvancoEtq, 3);
}

std::string TMvkETQPpla::ComandosFinalizarEtiqueta(int NumCopias, int aAvancoEtq) {
  if (aAvancoEtq < 0 || aAvancoEtq > 779)
    throw EMvkETQ("Avanço de Etiquetas deve ser de 0 a 779");
  // The caller's range of 0 to 779 becomes 220 to 999, which fits the three digits of
  // ComandoAvancarEtiqueta. An advance of 0 becomes 220.
  return TMvkETQClass::ComandosFinalizarEtiqueta(NumCopias, aAvancoEtq + 220);
}

std::string TMvkETQPpla::ComandoImprimirTexto(TMvkETQOrientacao aOrientacao,
                                              const std::string& aFonte, int aMultHorizontal,
                                              int aMultVertical, int aVertical, int aHorizontal,
                                              const std::string& aTexto, int aSubFonte,
                                              bool aImprimirReverso) {
  // Every check runs before fImprimirReverso changes, so a thrown error leaves the reverse state
  // as it was.
  if (aTexto.size() > 255) throw EMvkETQ("Tamanho máximo para o texto 255 caracteres");
  const char fonte = Fonte(aFonte);
  const char multH = Multiplicador(aMultHorizontal);
  const char multV = Multiplicador(aMultVertical);
  const std::string sub = SubFonte(aSubFonte, fonte);
  const std::string linha = Linha(aVertical);
  const std::string coluna = Coluna(aHorizontal);

  std::string cmd;
  // The attribute command is added only when the request differs from the state last emitted. Its
  // CR LF is turned into CR later by TratarComandoAntesDeEnviar.
  if (aImprimirReverso != fImprimirReverso) {
    fImprimirReverso = aImprimirReverso;
    cmd = aImprimirReverso ? "A5\r\n" : "A1\r\n";
  }
  // The 15 fixed characters are rotation, font, two multipliers, three subfont digits, four row
  // digits and four column digits.
  cmd.reserve(cmd.size() + 15 + aTexto.size());
  cmd += Rotacao(aOrientacao);
  cmd += fonte;
  cmd += multH;
  cmd += multV;
  cmd += sub;
  cmd += linha;
  cmd += coluna;
  cmd += aTexto;
  return cmd;
}

std::string TMvkETQPpla::ConverterTipoBarras(TMvkTipoCodBarra TipoBarras) {
  using B = TMvkTipoCodBarra;
  switch (TipoBarras) {
    case B::barEAN13: return "F";
    case B::barEAN8: return "G";
    case B::barINTERLEAVED: return "D";
    case B::barCODE128: return "E";
    case B::barCODE39: return "A";
    case B::barCODE93: return "O";
    case B::barUPCA: return "B";
    case B::barCODABAR: return "I";
    case B::barMSI: return "K";
    // barSTANDARD, barCODE11 and any other value have no PPLA letter here and give an empty
    // string.
    default: return {};
  }
}

std::string TMvkETQPpla::ComandoImprimirBarras(TMvkETQOrientacao aOrientacao,
                                               const std::string& aTipoBarras, int aBarraLarga,
                                               int aBarraFina, int aVertical, int aHorizontal,
                                               const std::string& aTexto, int aAlturaBarras,
                                               TMvkETQBarraExibeCodigo aExibeCodigo) {
  const char tipo = TipoBarras(aTipoBarras, aExibeCodigo);
  const char larga = Multiplicador(aBarraLarga);
  const char fina = Multiplicador(aBarraFina);
  const int altura = ConverterUnidadePpla(aAlturaBarras);
  // The height is checked in converted units and written as three digits, so in millimetres the
  // largest height is 99 (990).
  if (altura < 0 || altura > 999) throw EMvkETQ("Altura Barras deve ser de 0 a 999");
  const std::string linha = Linha(aVertical);
  const std::string coluna = Coluna(aHorizontal);

  std::string cmd;
  cmd.reserve(15 + std::min<std::size_t>(aTexto.size(), 255));
  cmd += Rotacao(aOrientacao);
  cmd += tipo;
  cmd += larga;
  cmd += fina;
  cmd += Digitos(altura, 3);
  cmd += linha;
  cmd += coluna;
  // Text over 255 characters is cut off here, where ComandoImprimirTexto would reject it.
  cmd.append(aTexto, 0, 255);
  return cmd;
}

}  // namespace etq
