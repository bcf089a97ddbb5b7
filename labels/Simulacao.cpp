#include "Simulacao.h"

#include <map>
#include <memory>

#include "TrabalhoEtiquetas.h"

namespace labels {

namespace {

constexpr const char* kPortaMemoria = "MEMORIA:";

// The dry run's port: keeps the bytes of the row being sent.
class PortaMemoria final : public etq::Porta {
public:
  explicit PortaMemoria(std::string& fluxo) : fluxo_(fluxo) {}
  void Abrir() override {}
  void Escrever(const std::string& bytes) override { fluxo_ += bytes; }
  void Fechar() override {}

private:
  std::string& fluxo_;
};

// A source walked as it is, but never read again: the ticks stay for the real print.
class FonteSemReabrir final : public FonteRegistros {
public:
  explicit FonteSemReabrir(FonteRegistros& f) : f_(f) {}
  void First() override { f_.First(); }
  void Next() override { f_.Next(); }
  bool Eof() const override { return f_.Eof(); }
  std::string AsString(const std::string& c) const override { return f_.AsString(c); }
  std::int32_t AsInteger(const std::string& c) const override { return f_.AsInteger(c); }
  Moeda AsCurrency(const std::string& c) const override { return f_.AsCurrency(c); }
  void Reabrir() override {}
  void Reabrir(std::int32_t) override {}
  void Reabrir(const std::string&) override {}

private:
  FonteRegistros& f_;
};

class FontesSemReabrir final : public ProvedorFontes {
public:
  explicit FontesSemReabrir(ProvedorFontes& p) : p_(p) {}
  FonteRegistros& Fonte(IdFonte id) override {
    auto& f = fontes_[id];
    if (!f) f = std::make_unique<FonteSemReabrir>(p_.Fonte(id));
    return *f;
  }
  std::int32_t FiltroCodigo() const override { return p_.FiltroCodigo(); }
  std::string FiltroNota() const override { return p_.FiltroNota(); }

private:
  ProvedorFontes& p_;
  std::map<IdFonte, std::unique_ptr<FonteSemReabrir>> fontes_;
};

// The job's inputs, with the activation redirected to the dry run's component.
class EntradasSimuladas final : public EntradasTrabalho {
public:
  EntradasSimuladas(EntradasTrabalho& e, const AtivarSimulacao& ativar, etq::TMvkETQ& etq)
      : e_(e), ativar_(ativar), etq_(etq) {}
  int IndiceImpressora() const override { return e_.IndiceImpressora(); }
  int IndiceTela() const override { return e_.IndiceTela(); }
  int IndiceFiltro() const override { return e_.IndiceFiltro(); }
  int IndiceEtq() const override { return e_.IndiceEtq(); }
  int IndiceCampos() const override { return e_.IndiceCampos(); }
  int IndiceIgnorar() const override { return e_.IndiceIgnorar(); }
  std::string TextoCopias() const override { return e_.TextoCopias(); }
  std::string TextoAvanco() const override { return e_.TextoAvanco(); }
  std::string TextoCampo(int linha) const override { return e_.TextoCampo(linha); }
  void AtivarImpressora() override { ativar_(etq_, kPortaMemoria); }

private:
  EntradasTrabalho& e_;
  const AtivarSimulacao& ativar_;
  etq::TMvkETQ& etq_;
};

bool EhProduto(IdFonte id) {
  return id == IdFonte::ProdCod || id == IdFonte::ProdNota || id == IdFonte::GridProdAll;
}

// The record as the clerk finds it in the grid: by its code.
std::string NomeDoRegistro(int posicao, const FonteRegistros* r, IdFonte id) {
  if (r == nullptr) return "Texto livre";
  try {
    if (EhProduto(id)) return "Produto " + std::to_string(r->AsInteger("COD"));
    return "Cliente " + std::to_string(r->AsInteger("ENT_ID"));
  } catch (const std::exception&) {
    return "Registro " + std::to_string(posicao + 1);  // a source without the code column
  }
}

class Coleta final : public AcompanhamentoTrabalho {
public:
  Coleta(std::string& fluxo, const AoSimular& carreira) : fluxo_(fluxo), carreira_(carreira) {}
  void EtiquetaColocada(int coluna, int posicao, const FonteRegistros* r, IdFonte id) override {
    if (coluna < 0) return;
    auto& nomes = atual_.registros;
    if (nomes.size() <= static_cast<std::size_t>(coluna)) nomes.resize(coluna + 1);
    if (nomes[coluna].empty()) nomes[coluna] = NomeDoRegistro(posicao, r, id);
  }
  void CarreiraImpressa(const ResumoTrabalho&) override {
    atual_.fluxo = std::move(fluxo_);
    fluxo_.clear();
    carreira_(atual_);
    atual_ = {};
  }

private:
  std::string& fluxo_;
  const AoSimular& carreira_;
  CarreiraSimulada atual_;
};

}  // namespace

void SimularTrabalho(EntradasTrabalho& entradas, ProvedorFontes& fontes,
                     const AtivarSimulacao& ativar, const AoSimular& carreira) {
  std::string fluxo;
  etq::TMvkETQ etq;  // no log file: nothing of a dry run is recorded as printed
  etq.Device().DefinirFabricaExtra([&fluxo](const std::string& nome) -> std::unique_ptr<etq::Porta> {
    if (nome != kPortaMemoria) return nullptr;
    return std::make_unique<PortaMemoria>(fluxo);
  });
  EntradasSimuladas simuladas(entradas, ativar, etq);
  FontesSemReabrir semReabrir(fontes);
  Coleta coleta(fluxo, carreira);
  TrabalhoEtiquetas(simuladas, semReabrir, etq, [](int) {}, &coleta).bEtqCarreirasClick();
}

}  // namespace labels
