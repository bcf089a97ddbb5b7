#include "Simulacao.h"

#include <memory>

#include "TrabalhoEtiquetas.h"

namespace labels {

namespace {

// A source walked as it is, but never read again: the ticks stay for the real print.
class FonteSemReabrir final : public FonteRepassada {
public:
  using FonteRepassada::FonteRepassada;
  void Reabrir() override {}
  void Reabrir(std::int32_t) override {}
  void Reabrir(const std::string&) override {}
};

class FontesSemReabrir final : public FontesRepassadas {
public:
  using FontesRepassadas::FontesRepassadas;

private:
  std::unique_ptr<FonteRegistros> Embrulhar(FonteRegistros& f) override {
    return std::make_unique<FonteSemReabrir>(f);
  }
};

// The job's inputs, with the activation redirected to the dry run's component.
class EntradasSimuladas final : public EntradasRepassadas {
public:
  EntradasSimuladas(EntradasTrabalho& e, const AtivarSimulacao& ativar, etq::TMvkETQ& etq)
      : EntradasRepassadas(e), ativar_(ativar), etq_(etq) {}
  void AtivarImpressora() override { ativar_(etq_, kPortaMemoria); }

private:
  const AtivarSimulacao& ativar_;
  etq::TMvkETQ& etq_;
};

class Coleta final : public AcompanhamentoTrabalho {
public:
  Coleta(std::string& fluxo, const AoSimular& carreira, const etq::Cancelamento* parada)
      : fluxo_(fluxo), carreira_(carreira), parada_(parada) {}
  bool Cancelado() const override { return parada_ != nullptr && parada_->Pedido(); }
  // Listed with the row, and the element left out: the check names every such record.
  bool AvisoDosDados(const std::string& aviso, bool) override {
    atual_.avisos.push_back(aviso);
    return true;
  }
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
  const etq::Cancelamento* parada_;
  CarreiraSimulada atual_;
};

}  // namespace

void PortaEmMemoria(etq::TMvkETQ& etq, std::string& fluxo) {
  etq.Device().DefinirFabricaExtra([&fluxo](const std::string& nome) -> std::unique_ptr<etq::Porta> {
    if (nome != kPortaMemoria) return nullptr;
    return std::make_unique<PortaMemoria>(fluxo);
  });
}

ResumoTrabalho SimularTrabalho(EntradasTrabalho& entradas, ProvedorFontes& fontes,
                     const AtivarSimulacao& ativar, const AoSimular& carreira,
                     const etq::Cancelamento* parada) {
  std::string fluxo;
  etq::TMvkETQ etq;  // no log file: nothing of a dry run is recorded as printed
  PortaEmMemoria(etq, fluxo);
  EntradasSimuladas simuladas(entradas, ativar, etq);
  FontesSemReabrir semReabrir(fontes);
  Coleta coleta(fluxo, carreira, parada);
  TrabalhoEtiquetas trabalho(simuladas, semReabrir, etq, [](int) {}, &coleta);
  trabalho.bEtqCarreirasClick();
  return trabalho.Resumo();
}

}  // namespace labels
