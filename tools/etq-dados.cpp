// Opens the record sources as the tool does at start-up, with "dbxconnections.ini" beside this
// program, and lists the products and customers it reads.
#include <cstdio>
#include <exception>

#include "data/DmEtiquetas.h"

// Any std::exception thrown while opening or reading ends the run with its message on stderr and
// exit status 1. Otherwise main falls off the end and returns 0.
int main() {
  try {
    data::ConexaoFirebird dm;
    // dm is declared first, so it is destroyed after dmEtiquetas, which was built on it.
    data::TDm_Etiquetas dmEtiquetas(dm);
    // Called before any Cds lookup, so the sources are read only after this step.
    dmEtiquetas.DataModuleCreate();
    auto& prod = dmEtiquetas.Cds(data::Cds::GridProdAll);
    std::printf("%s: %zu rows\n", prod.Nome().c_str(), prod.RecordCount());
    // Each listing walks its source the same way: First to start, Next to advance, until Eof.
    // %-40s pads the name to 40 columns so the fields line up.
    for (prod.First(); !prod.Eof(); prod.Next())
      std::printf("%6d  %-40s %12s  %-16s %s\n", prod.AsInteger("COD"), prod.AsString("PRODUTO_NOME").c_str(),
                  prod.AsString("PRECO").c_str(), prod.AsString("CODIGO_BARRA").c_str(),
                  prod.AsString("FORNECEDOR").c_str());
    auto& cli = dmEtiquetas.Cds(data::Cds::GridClienteAll);
    std::printf("\n%s: %zu rows\n", cli.Nome().c_str(), cli.RecordCount());
    for (cli.First(); !cli.Eof(); cli.Next())
      std::printf("%6d  %-40s %s, %s - %s/%s\n", cli.AsInteger("ENT_ID"), cli.AsString("NOME").c_str(),
                  cli.AsString("ENDERECO").c_str(), cli.AsString("NUMERO").c_str(),
                  cli.AsString("CIDADE").c_str(), cli.AsString("ESTADO").c_str());
    const auto v = dmEtiquetas.AplicarFiltro(0, 1, "000123", "");
    // fonte is the source AplicarFiltro picked. Its name is printed so the listing shows which
    // source answered the filter.
    std::printf("\nInvoice 000123 (%s): %zu rows\n", v.fonte->Nome().c_str(), v.fonte->RecordCount());
    for (v.fonte->First(); !v.fonte->Eof(); v.fonte->Next())
      std::printf("%6d  %-40s qty %s  %s\n", v.fonte->AsInteger("COD"), v.fonte->AsString("PRODUTO_NOME").c_str(),
                  v.fonte->AsString("QTD").c_str(), v.fonte->AsString("FORNECEDOR").c_str());
  } catch (const std::exception& e) {
    // Exit status 1 tells a calling script that the listing failed.
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
}
