#include "PrecoAlterado.h"

#include <stdexcept>

namespace data {

FonteSql::Vista VistaPrecoAlterado(std::function<UltimasEtiquetas()> ultimas,
                                   bool incluirNuncaImpressos) {
  return [ultimas = std::move(ultimas), incluirNuncaImpressos](Tabela& t) {
    const UltimasEtiquetas u = ultimas();
    const int cod = t.IndiceCampo("COD"), preco = t.IndiceCampo("PRECO"),
              barras = t.IndiceCampo("CODIGO_BARRA"), nome = t.IndiceCampo("PRODUTO_NOME"),
              marca = t.IndiceCampo(FonteSql::kCampoMarca);
    if (cod < 0 || preco < 0 || barras < 0 || nome < 0 || marca < 0)
      throw std::invalid_argument("The product list lacks a column the changed-price list compares");
    // The two columns go before the tick, which stays last.
    const auto antes = static_cast<std::size_t>(marca);
    t.InserirColuna(antes, Campo{kCampoEtiqueta, TipoCampo::Texto, 120, 0, false});
    t.InserirColuna(antes + 1, Campo{kCampoImpressaEm, TipoCampo::Texto, 16, 0, false});
    const auto cEtiqueta = antes, cImpressa = antes + 1, cMarca = antes + 2;
    std::vector<std::uint32_t> linhas;
    for (std::size_t l = 0; l < t.Linhas(); ++l) {
      const auto produto = static_cast<std::int32_t>(t.Numero(l, static_cast<std::size_t>(cod)));
      const auto codigo = t.Texto(l, static_cast<std::size_t>(barras));
      const UltimaEtiqueta* e = u.Achar(produto, codigo);
      bool mostrar;
      if (e != nullptr) {
        mostrar = e->preco.decimilesimos != t.Numero(l, static_cast<std::size_t>(preco)) ||
                  e->nome != t.Texto(l, static_cast<std::size_t>(nome));
      } else {
        e = u.MaisRecente(produto);
        mostrar = e != nullptr || incluirNuncaImpressos;
      }
      if (!mostrar) continue;
      if (e != nullptr) {
        t.DefinirTexto(l, cEtiqueta, TextoDaEtiqueta(*e));
        t.DefinirTexto(l, cImpressa, DataHora(e->quando));
      }
      t.DefinirTexto(l, cMarca, "T");
      linhas.push_back(static_cast<std::uint32_t>(l));
    }
    return linhas;
  };
}

}  // namespace data
