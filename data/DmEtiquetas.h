#pragma once
// The record-source data module: the nine sources on one connection, their opening at start-up,
// and the data half of the apply-filter action. Views are the grid's: 1 products, 2 customers,
// 3 invoice products.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "data/Comandos.h"
#include "data/ConexaoFirebird.h"
#include "data/FonteSql.h"
#include "data/Historico.h"
#include "labels/FonteRegistros.h"

namespace data {

// Which source a view must show after an action; no source when the action shows nothing.
struct Vinculo {
  FonteSql* fonte = nullptr;
  int vista = 0;
};

class TDm_Etiquetas final : public labels::ProvedorFontes {
public:
  explicit TDm_Etiquetas(ConexaoFirebird& dm);

  // Opens the sources in start-up order; the first failure stops the rest and is thrown for
  // the caller to show. The sources already open stay open.
  void DataModuleCreate();

  FonteSql& Cds(data::Cds cds) { return *fontes_[static_cast<std::size_t>(cds)]; }

  // Apply filter, data part, by screen (0 products, 1 customers) and filter index. `textoFiltro`
  // is edtfiltro's text, `textoData` edtdata's ("dd/mm"). Clears FiltroCodigo and FiltroNota
  // first. Conversion errors are settings::EConversao, database errors EBancoDados. The text
  // filters match without case or accents, from the start of the field or, with
  // `qualquerParte`, anywhere in it.
  Vinculo AplicarFiltro(int tela, int filtro, const std::string& textoFiltro,
                        const std::string& textoData, bool qualquerParte = false);
  // The print history "Preço alterado" compares with, ready to read (made or upgraded); without
  // it that filter fails with a message. `incluirNuncaImpressos` adds the products never printed.
  void SetHistorico(std::function<Historico&()> historico) { historico_ = std::move(historico); }
  void SetIncluirNuncaImpressos(bool incluir) { incluirNuncaImpressos_ = incluir; }

  // The filter change to " Todos": the screen's all-rows source read again with its filter off.
  Vinculo LerTodos(int tela);

  // labels::ProvedorFontes
  labels::FonteRegistros& Fonte(labels::IdFonte id) override;
  std::int32_t FiltroCodigo() const override { return filtroCodigo_; }
  std::string FiltroNota() const override { return filtroNota_; }

private:
  Vinculo FiltrarPorNome(data::Cds cds, int vista, const char* campo, const std::string& texto,
                         bool qualquerParte);
  Vinculo PorData(data::Cds cds, const std::string& textoData);

  std::array<std::unique_ptr<FonteSql>, std::size(kDefinicoes)> fontes_;
  std::function<Historico&()> historico_;
  bool incluirNuncaImpressos_ = false;
  std::int32_t filtroCodigo_ = 0;
  std::string filtroNota_;
};

}  // namespace data
