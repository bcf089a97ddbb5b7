/*
 * TMvkETQClass is the base that concrete drivers derive from, overriding the virtual Comando
 * methods their language has. Callers set the public settings and then ask for command text one
 * piece at a time or as whole label blocks. TMvkETQCor keeps a packed colour integer and its three
 * byte channels in step. TMvkETQDimensoes groups label size and margins. Each driver keeps its
 * owner pointer plus a model string and a copy limit, which a subclass may replace in its
 * constructor.
 */
#pragma once
// Base of every printer command driver: holds the printer settings, assembles the label start
// and end blocks from single commands that a concrete language overrides, checks copies,
// converts units and normalises line breaks. Commands are single-byte text; drivers never send.

#include <cstdint>
#include <string>

#include "MvkETQTypes.h"

namespace etq {

class TMvkETQ;

// The packed colour holds red in the lowest byte, green in the next and blue in the third. For
// example, SetColor(0xFF8040) gives R 0x40, G 0x80 and B 0xFF.
class TMvkETQCor {
public:
  TMvkETQCor() { Clear(); }
  void Clear() { SetColor(0); Opacidade = 0; }
  int Color() const { return fColor; }
  // c is stored as given, including any bits above the third byte, which R, G and B never see.
  void SetColor(int c) {
    fColor = c;
    fR = static_cast<std::uint8_t>(c & 0xFF);
    fG = static_cast<std::uint8_t>((c >> 8) & 0xFF);
    fB = static_cast<std::uint8_t>((c >> 16) & 0xFF);
  }
  std::uint8_t R() const { return fR; }
  std::uint8_t G() const { return fG; }
  std::uint8_t B() const { return fB; }
  // Each channel setter rebuilds the packed value from the three bytes alone, so any bits above
  // the third byte that SetColor stored are lost.
  void SetR(std::uint8_t v) { fR = v; Recombinar(); }
  void SetG(std::uint8_t v) { fG = v; Recombinar(); }
  void SetB(std::uint8_t v) { fB = v; Recombinar(); }
  std::uint8_t Opacidade = 0;

private:
  // Example: B 0xFF, G 0x80 and R 0x40 give 255*65536 + 128*256 + 64 = 16744512, which is 0xFF8040
  // again.
  void Recombinar() { fColor = fB * 65536 + fG * 256 + fR; }
  int fColor = 0;
  std::uint8_t fR = 0, fG = 0, fB = 0;
};

// The constructor and Clear are the only code here that sets these fields, and both set every
// field to -1. A driver therefore sees -1 until a caller assigns a value.
struct TMvkETQDimensoes {
  TMvkETQDimensoes() { Clear(); }
  void Clear() { Largura = Altura = EspacoEsquerda = EspacoEntreEtiquetas = -1; }
  int Largura, Altura, EspacoEsquerda, EspacoEntreEtiquetas;
};

// Floating-point measure conversion between units at a resolution.
double ConverterMedida(TMvkETQUnidade origem, TMvkETQUnidade destino, TMvkETQDPI dpi, double valor);

// Line-break normalisation shared by the drivers: CR LF and lone CR become LF, then LF becomes
// `quebra`. A text of blanks and control characters only is returned unchanged.
std::string NormalizarQuebras(const std::string& cmd, const std::string& quebra);

class TMvkETQClass {
public:
  explicit TMvkETQClass(TMvkETQ* owner);
  virtual ~TMvkETQClass() = default;
  TMvkETQClass(const TMvkETQClass&) = delete;
  TMvkETQClass& operator=(const TMvkETQClass&) = delete;

  // Settings: plain values, checked only when a command is built.
  bool LimparMemoria = true;
  TMvkETQOrigem Origem = TMvkETQOrigem::ogNone;
  TMvkETQDeteccaoEtiqueta DeteccaoEtiqueta = TMvkETQDeteccaoEtiqueta::mdeGap;
  TMvkETQBackFeed BackFeed = TMvkETQBackFeed::bfNone;
  bool Guilhotina = false;
  TMvkETQPaginaCodigo PaginaDeCodigo = TMvkETQPaginaCodigo::pceNone;
  // The base default is tenths of a millimetre; the PPLA driver replaces it with millimetres in
  // its constructor.
  TMvkETQUnidade Unidade = TMvkETQUnidade::etqDecimoDeMilimetros;
  int Temperatura = 10;
  // With the default of -1, the PPLA driver adds no speed command, since it skips any value of 0
  // or less.
  int Velocidade = -1;
  TMvkETQDPI DPI = TMvkETQDPI::dpi203;
  int Avanco = 0;
  TMvkETQCor CorFrente;
  TMvkETQCor CorFundo;
  TMvkETQDimensoes Dimensoes;

  const std::string& ModeloStr() const { return fpModeloStr; }
  TMvkETQ* Owner() const { return fpOwner; }

  // Drivers may override this conversion; the PPLA driver calls it only for measures given in
  // dots.
  virtual int ConverterValorUnidade(TMvkETQUnidade destino, int valor) const;
  virtual std::string ComandoAbertura();
  virtual std::string ComandoBackFeed();
  virtual std::string ComandoSensorEtiqueta();
  virtual std::string ComandoGuilhotina();
  virtual std::string ComandoTamanhoEtiqueta();
  virtual std::string ComandoSistemaMedida();
  virtual std::string ComandoTemperatura();
  virtual std::string ComandoPaginaDeCodigo();
  virtual std::string ComandoDensidadePontos();
  virtual std::string ComandoOrigemCoordenadas();
  virtual std::string ComandoVelocidade();
  virtual std::string LetraNivelCorrecaoQRCode(int nivel);
  // Receives a finished command before it is sent; the PPLA version turns every line break into
  // CR.
  virtual std::string TratarComandoAntesDeEnviar(const std::string& aCmd);
  virtual std::string ComandoLimparMemoria();
  virtual std::string ComandoCopias(int NumCopias);
  virtual std::string ComandoImprimir();
  virtual std::string ComandoAvancarEtiqueta(int aAvancoEtq);
  virtual std::string ComandosIniciarEtiqueta();
  // The PPLA override checks the advance and adds 220 before calling this base version.
  virtual std::string ComandosFinalizarEtiqueta(int NumCopias, int aAvancoEtq);
  virtual std::string ComandoImprimirTexto(TMvkETQOrientacao aOrientacao, const std::string& aFonte,
                                           int aMultHorizontal, int aMultVertical, int aVertical,
                                           int aHorizontal, const std::string& aTexto,
                                           int aSubFonte, bool aImprimirReverso);
  virtual std::string ConverterTipoBarras(TMvkTipoCodBarra TipoBarras);
  virtual std::string ComandoImprimirBarras(TMvkETQOrientacao aOrientacao,
                                            const std::string& aTipoBarras, int aBarraLarga,
                                            int aBarraFina, int aVertical, int aHorizontal,
                                            const std::string& aTexto, int aAlturaBarras,
                                            TMvkETQBarraExibeCodigo aExibeCodigo);
  virtual std::string ComandoImprimirQRCode(int aVertical, int aHorizontal,
                                            const std::string& aTexto, int aLarguraModulo,
                                            int aErrorLevel, int aTipo);
  virtual std::string ComandoImprimirLinha(int aVertical, int aHorizontal, int aLargura,
                                           int aAltura);
  virtual std::string ComandoImprimirCaixa(int aVertical, int aHorizontal, int aLargura,
                                           int aAltura, int aEspVertical, int aEspHorizontal,
                                           int aCanto);
  virtual std::string ComandoImprimirImagem(int aMultImagem, int aVertical, int aHorizontal,
                                            const std::string& aNomeImagem);
  virtual std::string ComandoCarregarImagem(const std::string& aStream,
                                            const std::string& aNomeImagem, bool aFlipped,
                                            const std::string& aTipo);
  virtual std::string ComandoApagarImagem(const std::string& NomeImagem);
  virtual std::string ComandoGravaRFIDHexaDecimal(const std::string& aValue);
  virtual std::string ComandoGravaRFIDASCII(const std::string& aValue);

  static void AcrescentarComando(const std::string& cmd, std::string& bloco);
  void ValidarNumCopias(int n) const;
  // Declared noreturn, so a command a driver does not support can end with this call and needs no
  // return value after it.
  [[noreturn]] void ErroNaoImplementado(const std::string& nome) const;

protected:
  // This model name remains for any driver that does not set its own; the PPLA driver sets "PPLA".
  std::string fpModeloStr = "Não Definida";
  TMvkETQ* fpOwner = nullptr;
  // The PPLA driver raises this to 9999, the largest count its four-digit Q command can hold.
  int fpLimiteCopias = 999;
};

}  // namespace etq
