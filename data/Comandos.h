#pragma once
// The nine record sources of the label tool and their command texts.

#include <string>
#include <string_view>

namespace data {

// The record sources, by the stem of their names ("GridProdAll" for GridProdAll_CadCds).
enum class Cds {
  GridProdAll, ProdCod, ProdNota, GridClienteAll, ClienteCod, GridClienteDtCad,
  GridClienteDiaMes, Prod, Cliente
};

struct DefinicaoCds {
  Cds cds;
  std::string_view stem;
  // Prod_CadCds declares no parameter of its own, so its query always runs with COD unset.
  bool declaraParametros;
};

inline constexpr DefinicaoCds kDefinicoes[] = {
    {Cds::GridProdAll, "GridProdAll", true},
    {Cds::ProdCod, "ProdCod", true},
    {Cds::ProdNota, "ProdNota", true},
    {Cds::GridClienteAll, "GridClienteAll", true},
    {Cds::ClienteCod, "ClienteCod", true},
    {Cds::GridClienteDtCad, "GridClienteDtCad", true},
    {Cds::GridClienteDiaMes, "GridClienteDiaMes", true},
    {Cds::Prod, "Prod", false},
    {Cds::Cliente, "Cliente", true},
};

// Opened in this order when the data module is created; ProdNota waits for its first filter.
inline constexpr Cds kOrdemAbertura[] = {
    Cds::GridProdAll, Cds::Prod, Cds::ProdCod, Cds::GridClienteDiaMes,
    Cds::GridClienteAll, Cds::Cliente, Cds::ClienteCod, Cds::GridClienteDtCad,
};

// The command text of a source's query, lines joined by CR LF, ":NAME" marking parameters.
std::string TextoComando(Cds cds);

}  // namespace data
