#pragma once
// The item lists of the printing tab's selectors. Every item of the screen, filter, format and
// field lists begins with one blank: the code reads indexes, and only the preview compares texts.

#include <span>

#include "labels/Formatos.h"

namespace app {

using Lista = std::span<const char* const>;

inline constexpr const char* kTelas[] = {" Produtos", " Clientes", " Texto livre"};

inline constexpr const char* kFiltrosProdutos[] = {
    " Código", " Nota", " Descrição", " Código de barras", " Fornecedor", " Todos", " Preço alterado"};
inline constexpr const char* kFiltrosClientes[] = {
    " Código", " Data de Cadastro", " Data de nascimento", " Nome", " Todos"};

// The format lists (cbxEtq) and the start list (cbxIgnorar) are the core's: labels/Formatos.h.

inline constexpr const char* kCampos[] = {
    " Código | Preço | Produto | Código de barras", " Produto | Preço | Código de barras",
    " Produto | Fornecedor | Preço | Código de barras",
    " Produto | Fornecedor | Código | Preço | Código de barras",
    " Código | Produto | Referência | Preço"};

// Screens (cbxTela) and the filter indexes the rules single out.
using labels::Tela;
using labels::telaProdutos;
using labels::telaClientes;
using labels::telaTexto;
using labels::kFiltroProdNota;
using labels::kFiltroProdTodos;
using labels::kFiltroProdAlterados;
using labels::kFiltroCliCodigo;
using labels::kFiltroCliDataCadastro;
using labels::kFiltroCliNascimento;
using labels::kFiltroCliNome;
using labels::kFiltroCliTodos;

}  // namespace app
