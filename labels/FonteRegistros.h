#pragma once
// What the print job needs from the window and from the record sources, as interfaces: the job
// reads its inputs when it needs them and walks records without knowing where they live.

#include <cstdint>
#include <functional>
#include <string>

namespace labels {

// Money as the database holds it: ten-thousandths of a real (12.3450 is 123450).
struct Moeda {
  std::int64_t decimilesimos = 0;
  friend bool operator==(Moeda, Moeda) = default;
};

// One record source being walked: a query's rows held in memory, with a tick column.
class FonteRegistros {
public:
  virtual ~FonteRegistros() = default;
  virtual void First() = 0;
  virtual void Next() = 0;
  virtual bool Eof() const = 0;
  // Fields of the current record by name. A NULL reads as "" / 0 / 0.00.
  virtual std::string AsString(const std::string& campo) const = 0;       // UTF-8
  virtual std::int32_t AsInteger(const std::string& campo) const = 0;
  virtual Moeda AsCurrency(const std::string& campo) const = 0;
  // Close and open again, with the parameters it holds, or with its first parameter set first.
  virtual void Reabrir() = 0;
  virtual void Reabrir(std::int32_t primeiroParametro) = 0;
  virtual void Reabrir(const std::string& primeiroParametro) = 0;
};

// The record sources the job walks, by the stem of their names.
enum class IdFonte {
  ProdCod, ProdNota, GridProdAll, ClienteCod, GridClienteDtCad, GridClienteDiaMes, GridClienteAll
};

class ProvedorFontes {
public:
  virtual ~ProvedorFontes() = default;
  virtual FonteRegistros& Fonte(IdFonte id) = 0;
  // The product code and invoice number of the filter last applied.
  virtual std::int32_t FiltroCodigo() const = 0;
  virtual std::string FiltroNota() const = 0;
};

// The job's inputs as the window holds them, read at the moment the job needs each one.
class EntradasTrabalho {
public:
  virtual ~EntradasTrabalho() = default;
  virtual int IndiceImpressora() const = 0;  // cbxImpressora
  virtual int IndiceTela() const = 0;        // cbxTela
  virtual int IndiceFiltro() const = 0;      // cbxFiltro
  virtual int IndiceEtq() const = 0;         // cbxEtq
  virtual int IndiceCampos() const = 0;      // cbxCampos
  virtual int IndiceIgnorar() const = 0;     // cbxIgnorar
  virtual std::string TextoCopias() const = 0;        // eCopias
  virtual std::string TextoAvanco() const = 0;        // eAvanco
  virtual std::string TextoCampo(int linha) const = 0;  // edtCampo1..5, linha 1 to 5
  // Applies the printer settings to the component and activates it.
  virtual void AtivarImpressora() = 0;
};

// The pause after every printed row; tests and benchmarks pass one that does not sleep.
using Pausa = std::function<void(int milissegundos)>;

}  // namespace labels
