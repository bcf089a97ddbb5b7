#pragma once
// Facts about screens, filters and label formats that the job, the window, the command line and
// the renderer must agree on: read here, never written again elsewhere.

#include <iterator>
#include <span>
#include <string>
#include <string_view>

#include "ModeloFormato.h"

namespace labels {

// cbxTela.
enum Tela { telaProdutos = 0, telaClientes = 1, telaTexto = 2 };

// cbxFiltro, by screen.
inline constexpr int kFiltroProdCodigo = 0;
inline constexpr int kFiltroProdNota = 1;
inline constexpr int kFiltroProdDescricao = 2;
inline constexpr int kFiltroProdBarras = 3;
inline constexpr int kFiltroProdFornecedor = 4;
inline constexpr int kFiltroProdTodos = 5;
// After the ERP's items, so that saved choices keep their meaning: the products whose last label
// no longer says what the ERP says (the print history's list).
inline constexpr int kFiltroProdAlterados = 6;
inline constexpr int kFiltroCliCodigo = 0;
inline constexpr int kFiltroCliDataCadastro = 1;
inline constexpr int kFiltroCliNascimento = 2;
inline constexpr int kFiltroCliNome = 3;
inline constexpr int kFiltroCliTodos = 4;

// The filters' names as the clerk reads them, by screen and index (the print history keeps them).
inline constexpr std::string_view kNomesFiltrosProdutos[] = {
    "Código", "Nota", "Descrição", "Cód. de Barras", "Fornecedor", "Todos", "Preço alterado"};
inline constexpr std::string_view kNomesFiltrosClientes[] = {
    "Código", "Data de Cadastro", "Data de nascimento", "Nome", "Todos"};
constexpr std::string_view NomeDoFiltro(int tela, int filtro) {
  if (tela == telaProdutos && filtro >= 0 && filtro < static_cast<int>(std::size(kNomesFiltrosProdutos)))
    return kNomesFiltrosProdutos[filtro];
  if (tela == telaClientes && filtro >= 0 && filtro < static_cast<int>(std::size(kNomesFiltrosClientes)))
    return kNomesFiltrosClientes[filtro];
  return "";
}

// The " Todos" item: the screen's all-rows source is read again before the apply runs.
constexpr bool FiltroTodos(int tela, int filtro) {
  return (tela == telaProdutos && filtro == kFiltroProdTodos) ||
         (tela == telaClientes && filtro == kFiltroCliTodos);
}

// Filters whose text is matched against a text field of the loaded rows.
constexpr bool FiltroDeTexto(int tela, int filtro) {
  return (tela == telaProdutos && filtro >= kFiltroProdDescricao && filtro <= kFiltroProdFornecedor) ||
         (tela == telaClientes && filtro == kFiltroCliNome);
}

// The invoice number is looked up exactly as stored, in capitals: the front ends pass what was
// typed in capitals, as the filter edit always gave it.
constexpr bool FiltroEmMaiusculas(int tela, int filtro) {
  return tela == telaProdutos && filtro == kFiltroProdNota;
}

// The built-in formats of a screen's cbxEtq list (Formato: ModeloFormato.h). The shop's own
// follow them in a CatalogoFormatos, which the front ends hold.
std::span<const Formato> FormatosDaTela(int tela);

// The built-in format at `indice` of the screen's list, or nothing.
const Formato* FormatoDaTela(int tela, int indice);

// The picture of a format as one printer profile prints it, in the pictures folder:
// "produtos-3-argox.jpg"; empty for no format or a format without a picture.
std::string NomeFiguraFormato(int perfil, const Formato* formato);
inline std::string NomeFiguraFormato(int perfil, int tela, int formato) {
  return NomeFiguraFormato(perfil, FormatoDaTela(tela, formato));
}

// cbxIgnorar: one start choice per column of a format with columns (no leading blank).
inline constexpr std::string_view kInicios[] = {"1ª Etiqueta", "2ª Etiqueta", "3ª Etiqueta"};

// cbxDPI's items as dots per inch, by index.
inline constexpr int kPontosPorPolegada[] = {203, 300, 600};
constexpr int PontosPorPolegada(int indice) {
  return indice >= 0 && indice < 3 ? kPontosPorPolegada[indice] : kPontosPorPolegada[0];
}

}  // namespace labels
