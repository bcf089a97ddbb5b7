/*
 * Turns the screen's filter choices into queries on record sources that all share one Firebird
 * connection. Each source is a FonteSql kept in fontes_ at the index of its Cds value. Cds()
 * reaches a source by that value, and Fonte() maps the label layer's ids onto it. A filter either
 * reopens a parameterised source (Close, FetchParams, set the parameters, Open) or rereads an
 * all-rows source and filters it locally. It then returns that source with the grid view that
 * should show it. The product code or invoice typed is kept for FiltroCodigo and FiltroNota until
 * the next AplicarFiltro clears it.
 */
#include "DmEtiquetas.h"

#include "data/PrecoAlterado.h"
#include "settings/Conversao.h"
#include "labels/Formatos.h"

namespace data {

TDm_Etiquetas::TDm_Etiquetas(ConexaoFirebird& dm) {
  // One source per definition, stored at the slot of its Cds value and named after its stem plus
  // "_CadCds", so every Cds a definition uses must fall inside fontes_.
  for (const auto& d : kDefinicoes)
    fontes_[static_cast<std::size_t>(d.cds)] = std::make_unique<FonteSql>(
        dm, std::string(d.stem) + "_CadCds", TextoComando(d.cds), d.declaraParametros);
}

void TDm_Etiquetas::DataModuleCreate() {
  for (const auto cds : kOrdemAbertura) Cds(cds).Open();
}

labels::FonteRegistros& TDm_Etiquetas::Fonte(labels::IdFonte id) {
  switch (id) {
    case labels::IdFonte::ProdCod: return Cds(data::Cds::ProdCod);
    case labels::IdFonte::ProdNota: return Cds(data::Cds::ProdNota);
    case labels::IdFonte::GridProdAll: return Cds(data::Cds::GridProdAll);
    case labels::IdFonte::ClienteCod: return Cds(data::Cds::ClienteCod);
    case labels::IdFonte::GridClienteDtCad: return Cds(data::Cds::GridClienteDtCad);
    case labels::IdFonte::GridClienteDiaMes: return Cds(data::Cds::GridClienteDiaMes);
    case labels::IdFonte::GridClienteAll: return Cds(data::Cds::GridClienteAll);
  }
  // Reached only by an IdFonte value outside the listed ones, such as one cast from an
  // out-of-range integer.
  throw std::invalid_argument("Unknown record source");
}

Vinculo TDm_Etiquetas::FiltrarPorNome(data::Cds cds, int vista, const char* campo,
                                      const std::string& texto, bool qualquerParte) {
  auto& f = Cds(cds);
  // The rows are read again first and the old filter is dropped before the new expression is set.
  // The filter is switched on last, so it applies to the fresh rows.
  f.LerNovamente();
  f.SetFiltered(false);
  f.SetFiltroDobrado(true);
  f.SetFilter(ExpressaoLike(campo, texto, qualquerParte));
  f.SetFiltered(true);
  return {&f, vista};
}

Vinculo TDm_Etiquetas::PorData(data::Cds cds, const std::string& textoData) {
  // Characters 1-2 are the day and 4-5 the month, both checked before the source is touched: a
  // date no calendar has would only find nothing.
  const auto parte = [&](std::size_t inicio) {
    // For "15/03", parte(0) gives "15" and parte(3) gives "03". A text too short to reach the
    // start gives an empty string rather than letting substr throw.
    return inicio < textoData.size() ? textoData.substr(inicio, 2) : std::string();
  };
  const int dia = settings::CampoInteiro("Dia", parte(0));
  const int mes = settings::CampoInteiro("Mês", parte(3));
  settings::ConferirDiaMes("Dia/mês", dia, mes);
  auto& f = Cds(cds);
  f.Close();
  // The parameters are set while the source is closed, after FetchParams, so the Open runs the
  // query with the new values.
  f.FetchParams();
  f.ParamByName("DIA").valor = ValorParametro::Int(dia);
  f.ParamByName("MES").valor = ValorParametro::Int(mes);
  f.Open();
  return {&f, 2};
}

Vinculo TDm_Etiquetas::AplicarFiltro(int tela, int filtro, const std::string& textoFiltro,
                                     const std::string& textoData, bool qualquerParte) {
  // Cleared on every call, so any filter other than product code or invoice leaves FiltroCodigo at
  // 0 and FiltroNota empty.
  filtroCodigo_ = 0;
  filtroNota_.clear();
  if (tela == labels::telaProdutos) {
    switch (filtro) {
      case labels::kFiltroProdCodigo: {  // Código: converted before the source is touched, so a typo keeps its rows
        filtroCodigo_ = settings::CampoInteiro("Código", textoFiltro);
        auto& f = Cds(data::Cds::ProdCod);
        f.Close();
        f.FetchParams();
        f.ParamByName("COD").valor = ValorParametro::Int(filtroCodigo_);
        f.Open();
        return {&f, 1};
      }
      case labels::kFiltroProdNota: {  // Nota: as typed
        filtroNota_ = textoFiltro;
        auto& f = Cds(data::Cds::ProdNota);
        f.Close();
        f.FetchParams();
        f.ParamByName("NOTA").valor = ValorParametro::Str(filtroNota_);
        f.Open();
        return {&f, 3};
      }
      case labels::kFiltroProdDescricao: return FiltrarPorNome(data::Cds::GridProdAll, 1, "PRODUTO_NOME", textoFiltro, qualquerParte);
      case labels::kFiltroProdBarras: return FiltrarPorNome(data::Cds::GridProdAll, 1, "CODIGO_BARRA", textoFiltro, qualquerParte);
      case labels::kFiltroProdFornecedor: return FiltrarPorNome(data::Cds::GridProdAll, 1, "FORNECEDOR", textoFiltro, qualquerParte);
      case labels::kFiltroProdTodos: return {&Cds(data::Cds::GridProdAll), 1};  // already read by the filter change
      case labels::kFiltroProdAlterados: {
        if (!historico_) throw EBancoDados("O histórico de impressões não está disponível.");
        auto& f = Cds(data::Cds::GridProdAll);
        // Read once, the view worked out as the rows arrive.
        f.Close();
        // Filtering is off and the price-change view is installed while the source is closed, so
        // the Open reads every row through that view.
        f.SetFiltered(false);
        f.SetVista(VistaPrecoAlterado(historico_, incluirNuncaImpressos_));
        f.Open();
        return {&f, 1};
      }
    }
  } else if (tela == labels::telaClientes) {
    switch (filtro) {
      case labels::kFiltroCliCodigo: {  // Código: closed first, so a typo leaves it closed
        auto& f = Cds(data::Cds::ClienteCod);
        f.Close();
        f.FetchParams();
        // Converted after Close, unlike the product code: a text that is not a number throws with
        // the source already closed.
        f.ParamByName("ID").valor = ValorParametro::Int(settings::CampoInteiro("Código", textoFiltro));
        f.Open();
        return {&f, 2};
      }
      case labels::kFiltroCliDataCadastro: return PorData(data::Cds::GridClienteDtCad, textoData);
      case labels::kFiltroCliNascimento: return PorData(data::Cds::GridClienteDiaMes, textoData);
      case labels::kFiltroCliNome: return FiltrarPorNome(data::Cds::GridClienteAll, 2, "NOME", textoFiltro, qualquerParte);
      case labels::kFiltroCliTodos: return {&Cds(data::Cds::GridClienteAll), 2};
    }
  }
  // A screen or filter index not handled above gives no source and view 0.
  return {};
}

Vinculo TDm_Etiquetas::LerTodos(int tela) {
  // Only screen 0 (products) and screen 1 (customers) are handled; any other value returns an
  // empty Vinculo without touching a source.
  if (tela != 0 && tela != 1) return {};
  auto& f = Cds(tela == 0 ? data::Cds::GridProdAll : data::Cds::GridClienteAll);
  f.LerNovamente();
  return {&f, tela == 0 ? 1 : 2};
}

}  // namespace data
