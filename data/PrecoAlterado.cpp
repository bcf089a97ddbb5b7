/*
 * Returns a view that runs over the full product table each time it is read. It fetches the
 * signatures of the last labels from the history and keeps the rows whose product has a label that
 * no longer matches, plus, when asked, the rows with no label. It inserts two text columns before
 * the marca column and fills them from the changed products' last labels. The view's result is the
 * kept row indices, in table order.
 */
#include "PrecoAlterado.h"

#include <stdexcept>

namespace data {

FonteSql::Vista VistaPrecoAlterado(std::function<Historico&()> historico, bool incluirNuncaImpressos) {
  return [historico = std::move(historico), incluirNuncaImpressos](Tabela& t) {
    Historico& h = historico();
    const UltimasEtiquetas assinaturas = h.Assinaturas();
    const int cod = t.IndiceCampo("COD"), preco = t.IndiceCampo("PRECO"),
              barras = t.IndiceCampo("CODIGO_BARRA"), nome = t.IndiceCampo("PRODUTO_NOME"),
              marca = t.IndiceCampo(FonteSql::kCampoMarca);
    // A missing column gives -1, which the casts below would turn into a huge index.
    if (cod < 0 || preco < 0 || barras < 0 || nome < 0 || marca < 0)
      throw std::invalid_argument("The product list lacks a column the changed-price list compares");
    const auto c = [](int i) { return static_cast<std::size_t>(i); };
    std::vector<std::uint32_t> linhas;
    std::vector<std::int32_t> alterados;
    for (std::size_t l = 0; l < t.Linhas(); ++l) {
      const auto produto = static_cast<std::int32_t>(t.Numero(l, c(cod)));
      if (assinaturas.Tem(produto)) {
        const auto a = Assinatura(t.Texto(l, c(barras)), labels::Moeda{t.Numero(l, c(preco))}, t.Texto(l, c(nome)));
        if (assinaturas.Diz(produto, a)) continue;
        alterados.push_back(produto);
      } else if (!incluirNuncaImpressos) {
        continue;
      }
      // Only products that had a label go into alterados, the list whose last labels are fetched
      // below.
      linhas.push_back(static_cast<std::uint32_t>(l));
    }
    // What the stale labels say, read for them only; the two columns go before the tick.
    const UltimasEtiquetas ultimas = h.Ultimas(alterados);
    const auto antes = c(marca);
    t.InserirColuna(antes, Campo{kCampoEtiqueta, TipoCampo::Texto, 120, 0, false});
    t.InserirColuna(antes + 1, Campo{kCampoImpressaEm, TipoCampo::Texto, 16, 0, false});
    for (const std::uint32_t l : linhas) {
      const auto produto = static_cast<std::int32_t>(t.Numero(l, c(cod)));
      const UltimaEtiqueta* e = ultimas.Achar(produto, t.Texto(l, c(barras)));
      if (e == nullptr) e = ultimas.MaisRecente(produto);
      if (e != nullptr) {
        t.DefinirTexto(l, antes, TextoDaEtiqueta(*e));
        t.DefinirTexto(l, antes + 1, DataHora(e->quando));
      }
      // After the two insertions the marca column sits at antes + 2; it is ticked even when no
      // last label was found.
      t.DefinirTexto(l, antes + 2, "T");
    }
    return linhas;
  };
}

}  // namespace data
