/*
 * TMvkETQPpla overrides the base commands that PPLA has and leaves the rest to TMvkETQClass. Its
 * private helpers turn caller coordinates into four-digit PPLA fields. Its single piece of state,
 * fImprimirReverso, lasts as long as the driver object.
 */
#pragma once
// The PPLA command language, spoken by both printers the shop uses.

#include "MvkETQClass.h"

namespace etq {

class TMvkETQPpla : public TMvkETQClass {
public:
  explicit TMvkETQPpla(TMvkETQ* owner);

  std::string ComandoAbertura() override;
  std::string ComandoGuilhotina() override;
  std::string ComandoSistemaMedida() override;
  std::string ComandoTemperatura() override;
  std::string ComandoPaginaDeCodigo() override;
  std::string ComandoDensidadePontos() override;
  std::string ComandoVelocidade() override;
  std::string TratarComandoAntesDeEnviar(const std::string& aCmd) override;
  std::string ComandoLimparMemoria() override;
  std::string ComandoCopias(int NumCopias) override;
  std::string ComandoImprimir() override;
  std::string ComandoAvancarEtiqueta(int aAvancoEtq) override;
  // Checks the advance range and shifts it before the base version builds the end block.
  std::string ComandosFinalizarEtiqueta(int NumCopias, int aAvancoEtq) override;
  std::string ComandoImprimirTexto(TMvkETQOrientacao aOrientacao, const std::string& aFonte,
                                   int aMultHorizontal, int aMultVertical, int aVertical,
                                   int aHorizontal, const std::string& aTexto, int aSubFonte,
                                   bool aImprimirReverso) override;
  std::string ConverterTipoBarras(TMvkTipoCodBarra TipoBarras) override;
  std::string ComandoImprimirBarras(TMvkETQOrientacao aOrientacao, const std::string& aTipoBarras,
                                    int aBarraLarga, int aBarraFina, int aVertical,
                                    int aHorizontal, const std::string& aTexto, int aAlturaBarras,
                                    TMvkETQBarraExibeCodigo aExibeCodigo) override;

private:
  // Converts a caller measure to PPLA units. Linha and Coluna range-check and format the result,
  // while bar heights use it directly.
  int ConverterUnidadePpla(int valor) const;
  std::string Linha(int aVertical) const;
  std::string Coluna(int aHorizontal) const;

  // The reverse attribute last emitted; it carries over between labels.
  bool fImprimirReverso = false;
};

}  // namespace etq
