// Any bytes as a PPLA stream into the renderer and the check before printing: they report
// problems, never crash, every bar code drawn has runs that add up to its width (a matrix, a
// module per place), and no element's box has a negative size.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "render/Avisos.h"
#include "render/Barras.h"
#include "render/Renderizador.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  static render::AmbienteGrafico ambiente;  // lives until the process ends
  // Font lookup fills fontconfig's caches once; done here, it is not taken for a leak of the
  // first input.
  render::Renderizar("\x02L\r1911012000100010Aa0\rE\r", render::OpcoesRender{});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* d, size_t n) {
  const std::string_view fluxo(reinterpret_cast<const char*>(d), n);
  const auto lido = render::LerFluxoPpla(fluxo);
  for (const auto& f : lido.formularios)
    for (const auto& r : f.registros) {
      const auto* b = std::get_if<render::RegistroBarras>(&r.conteudo);
      if (!b) continue;
      const auto s = render::CodificarBarras(b->tipo, b->larga, b->fina, r.dados, b->tipoW);
      if (!s.erro.empty()) continue;
      if (s.linhas > 0) {
        // Two-dimensional: a module per place of the matrix, and no runs.
        if (s.matriz.size() != static_cast<std::size_t>(s.linhas) * s.colunas || !s.pontos.empty())
          std::abort();
        continue;
      }
      int soma = 0;
      for (int p : s.pontos) soma += p;
      if (soma != s.largura || s.pontos.size() != s.modulos.size()) std::abort();
    }
  render::OpcoesRender o;
  o.geometria = render::GeometriaDaFolha(render::Folha::Tres33x22);
  const auto r = render::Renderizar(fluxo, o);
  if (r.formularios.size() != lido.formularios.size()) std::abort();
  // However long a text or large its font, no box wraps round to a negative size.
  for (const auto& f : r.formularios)
    for (const auto& e : f.elementos)
      if (e.caixa.largura < 0 || e.caixa.altura < 0) std::abort();
  // The check before printing measures the same stream without drawing: never more warnings
  // than elements.
  render::OpcoesTrabalho t;
  t.render = o;
  std::size_t elementos = 0;
  for (const auto& f : r.formularios) elementos += f.elementos.size();
  if (render::AvisosDoFluxo(fluxo, t).size() > elementos) std::abort();
  return 0;
}
