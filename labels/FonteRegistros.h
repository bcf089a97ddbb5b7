#pragma once
// What the print job needs from the window and from the record sources, as interfaces: the job
// reads its inputs when it needs them and walks records without knowing where they live.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace labels {

class CatalogoFormatos;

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

// A record the job stopped in the middle of: only `impressas` of its `total` labels reached the
// port. "Imprimir" again with the same job prints only the rest of it.
struct Interrupcao {
  int posicao = -1;            // in the walk (First to Eof, ticked or not); -1 for free text
  std::string chave;           // the job's choices and the record's data, to know them again
  std::string nome;            // as the clerk finds it: "Produto 2", "Texto livre"
  std::int64_t impressas = 0;  // labels of it that reached the port
  std::int64_t total = 0;      // labels it was to have
  friend bool operator==(const Interrupcao&, const Interrupcao&) = default;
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
  // "Continuar na mesma carreira": a record's labels fill the free columns of the row the
  // previous record left, instead of starting a row of their own.
  virtual bool ContinuarCarreira() const { return false; }
  // Where the previous run of this job stopped; the job checks that it is still the same job
  // and record before it prints only the rest.
  virtual std::optional<Interrupcao> Retomar() const { return std::nullopt; }
  // The formats IndiceEtq counts in: the built-ins unless the front end read the shop's too.
  virtual const CatalogoFormatos& Formatos() const;
};

// Wrappers that pass every call on to another object: each user overrides only what it changes.

class FonteRepassada : public FonteRegistros {
public:
  explicit FonteRepassada(FonteRegistros& f) : f_(f) {}
  void First() override { f_.First(); }
  void Next() override { f_.Next(); }
  bool Eof() const override { return f_.Eof(); }
  std::string AsString(const std::string& c) const override { return f_.AsString(c); }
  std::int32_t AsInteger(const std::string& c) const override { return f_.AsInteger(c); }
  Moeda AsCurrency(const std::string& c) const override { return f_.AsCurrency(c); }
  void Reabrir() override { f_.Reabrir(); }
  void Reabrir(std::int32_t p) override { f_.Reabrir(p); }
  void Reabrir(const std::string& p) override { f_.Reabrir(p); }

protected:
  FonteRegistros& Repassada() const { return f_; }

private:
  FonteRegistros& f_;
};

// Hands out the sources of another provider, each wrapped once, on first use, by `Embrulhar`.
class FontesRepassadas : public ProvedorFontes {
public:
  explicit FontesRepassadas(ProvedorFontes& p) : p_(p) {}
  FonteRegistros& Fonte(IdFonte id) override {
    auto& f = fontes_[id];
    if (!f) f = Embrulhar(p_.Fonte(id));
    return *f;
  }
  std::int32_t FiltroCodigo() const override { return p_.FiltroCodigo(); }
  std::string FiltroNota() const override { return p_.FiltroNota(); }

protected:
  virtual std::unique_ptr<FonteRegistros> Embrulhar(FonteRegistros& f) {
    return std::make_unique<FonteRepassada>(f);
  }

private:
  ProvedorFontes& p_;
  std::map<IdFonte, std::unique_ptr<FonteRegistros>> fontes_;
};

class EntradasRepassadas : public EntradasTrabalho {
public:
  explicit EntradasRepassadas(EntradasTrabalho& e) : e_(e) {}
  int IndiceImpressora() const override { return e_.IndiceImpressora(); }
  int IndiceTela() const override { return e_.IndiceTela(); }
  int IndiceFiltro() const override { return e_.IndiceFiltro(); }
  int IndiceEtq() const override { return e_.IndiceEtq(); }
  int IndiceCampos() const override { return e_.IndiceCampos(); }
  int IndiceIgnorar() const override { return e_.IndiceIgnorar(); }
  std::string TextoCopias() const override { return e_.TextoCopias(); }
  std::string TextoAvanco() const override { return e_.TextoAvanco(); }
  std::string TextoCampo(int linha) const override { return e_.TextoCampo(linha); }
  void AtivarImpressora() override { e_.AtivarImpressora(); }
  bool ContinuarCarreira() const override { return e_.ContinuarCarreira(); }
  std::optional<Interrupcao> Retomar() const override { return e_.Retomar(); }
  const CatalogoFormatos& Formatos() const override { return e_.Formatos(); }

private:
  EntradasTrabalho& e_;
};

// The pause after every printed row; tests and benchmarks pass one that does not sleep.
using Pausa = std::function<void(int milissegundos)>;

}  // namespace labels
