#include "Verificacao.h"

#include <algorithm>

#include "labels/Formatos.h"
#include "labels/MensagensTrabalho.h"
#include "labels/Simulacao.h"
#include "render/LeitorPpla.h"

namespace render {

namespace {

labels::AtivarSimulacao Ativacao(const settings::Configuracao& configuracao) {
  return [configuracao](etq::TMvkETQ& etq, const std::string& porta) {
    settings::Configuracao c = configuracao;
    c.porta = porta;
    settings::AtivarImpressora(etq, c);
  };
}

OpcoesTrabalho Opcoes(labels::EntradasTrabalho& e, const settings::Configuracao& c) {
  return OpcoesDoTrabalho(e.IndiceImpressora(), e.IndiceTela(), e.IndiceEtq(), c.dpi);
}

int Quantidade(const std::string& fluxo) {
  int q = 1;
  PercorrerFluxoPpla(
      fluxo, UnidadePpla::Metrica, [&q](Formulario& f) { q = f.quantidade; }, [](Problema) {});
  return q;
}

LinhaSimulada Linha(labels::CarreiraSimulada& c) {
  LinhaSimulada l;
  l.quantidade = Quantidade(c.fluxo);
  l.fluxo = std::move(c.fluxo);
  l.registros = std::move(c.registros);
  l.avisos = std::move(c.avisos);
  return l;
}

// The warnings of row `carreira` (from 1): its records' data first, then what the printer
// would refuse or cut; `juntar` keeps each once.
template <class Juntar>
void AvisosDaLinha(const LinhaSimulada& l, int carreira, const OpcoesTrabalho& o, Juntar juntar) {
  for (const auto& a : l.avisos) juntar(a);
  for (auto& a : AvisosDaCarreira(l.fluxo, l.registros, carreira, o)) juntar(std::move(a));
}

// The free-text lines go into every column of a row, and a line may leave its label in the last
// column only: a row with every column filled is checked besides the job's own, so that one copy
// and two give the same warnings.
std::optional<LinhaSimulada> LinhaCheia(labels::EntradasTrabalho& e, labels::ProvedorFontes& fontes,
                                        const settings::Configuracao& configuracao,
                                        const etq::Cancelamento* parada) {
  if (e.IndiceTela() != labels::telaTexto) return std::nullopt;
  const labels::Formato* f = labels::FormatoDaTela(labels::telaTexto, e.IndiceEtq());
  if (f == nullptr || f->colunas < 2) return std::nullopt;
  class Cheia final : public labels::EntradasRepassadas {
  public:
    Cheia(labels::EntradasTrabalho& e, int colunas) : EntradasRepassadas(e), colunas_(colunas) {}
    std::string TextoCopias() const override { return std::to_string(colunas_); }
    int IndiceIgnorar() const override { return 0; }

  private:
    int colunas_;
  } cheia(e, f->colunas);
  std::optional<LinhaSimulada> linha;
  try {
    labels::SimularTrabalho(
        cheia, fontes, Ativacao(configuracao),
        [&](labels::CarreiraSimulada& c) {
          if (!linha) linha = Linha(c);
        },
        parada);
  } catch (const etq::Cancelado&) {
    throw;
  } catch (const std::exception&) {
    return std::nullopt;  // the job's own run says what is wrong
  }
  return linha;
}

}  // namespace

TrabalhoSimulado SimularImpressao(labels::EntradasTrabalho& entradas, labels::ProvedorFontes& fontes,
                                  const settings::Configuracao& configuracao, const etq::Cancelamento* parada) {
  TrabalhoSimulado s;
  s.opcoes = Opcoes(entradas, configuracao);
  labels::SimularTrabalho(
      entradas, fontes, Ativacao(configuracao),
      [&s](labels::CarreiraSimulada& c) { s.linhas.push_back(Linha(c)); }, parada);
  if (!s.linhas.empty()) s.linhaCheia = LinhaCheia(entradas, fontes, configuracao, parada);
  return s;
}

bool VerificacaoDasLinhas::Continuar(std::size_t quantas) {
  const std::size_t antes = avisos_.size();
  const auto juntar = [this](std::string a) {
    if (vistos_.insert(a).second) avisos_.push_back(std::move(a));
  };
  const auto& linhas = trabalho_.linhas;
  const std::size_t fim = std::min(linhas.size(), proxima_ + quantas);
  for (; proxima_ < fim; ++proxima_)
    AvisosDaLinha(linhas[proxima_], static_cast<int>(proxima_) + 1, trabalho_.opcoes, juntar);
  if (!pronta_ && proxima_ == linhas.size()) {
    pronta_ = true;
    if (trabalho_.linhaCheia) AvisosDaLinha(*trabalho_.linhaCheia, 1, trabalho_.opcoes, juntar);
  }
  return avisos_.size() > antes;
}

Verificacao VerificarTrabalho(labels::EntradasTrabalho& entradas, labels::ProvedorFontes& fontes,
                              const settings::Configuracao& configuracao, const AoAvisar& aoAvisar,
                              const etq::Cancelamento* parada) {
  const OpcoesTrabalho opcoes = Opcoes(entradas, configuracao);
  Verificacao v;
  std::set<std::string> vistos;
  const auto juntar = [&](std::string a) {
    if (!vistos.insert(a).second) return;
    if (aoAvisar) aoAvisar(a);
    v.avisos.push_back(std::move(a));
  };
  // Row by row, as the job makes them: a long job is never held whole.
  int carreira = 0;
  v.previsto = labels::SimularTrabalho(
      entradas, fontes, Ativacao(configuracao),
      [&](labels::CarreiraSimulada& c) { AvisosDaLinha(Linha(c), ++carreira, opcoes, juntar); }, parada);
  if (carreira > 0)
    if (const auto cheia = LinhaCheia(entradas, fontes, configuracao, parada))
      AvisosDaLinha(*cheia, 1, opcoes, juntar);
  return v;
}

std::string ResumoDaPrevia(const std::vector<LinhaSimulada>& linhas) {
  // A row prints its copies of every filled column: the labels are what the clerk counts.
  std::int64_t copias = 0, etiquetas = 0;
  for (const auto& l : linhas) {
    copias += l.quantidade;
    const auto colunas = std::count_if(l.registros.begin(), l.registros.end(),
                                       [](const std::string& r) { return !r.empty(); });
    etiquetas += static_cast<std::int64_t>(l.quantidade) * std::max<std::int64_t>(1, colunas);
  }
  const auto n = static_cast<std::int64_t>(linhas.size());
  std::string texto = labels::Plural(n, "carreira", "carreiras");
  if (copias != n) texto += " (" + labels::Milhares(copias) + " com as cópias)";
  return texto + ", " + labels::Plural(etiquetas, "etiqueta", "etiquetas") + ". Nada foi enviado à impressora.";
}

}  // namespace render
