#pragma once
// The item lists of the printing tab's selectors. Every item of the screen, filter, format and
// field lists begins with one blank: the code reads indexes, and only the preview compares texts.

#include <span>

#include "labels/Formatos.h"

namespace app {

using Lista = std::span<const char* const>;

inline constexpr const char* kTelas[] = {" Produtos", " Clientes", " Editar campos"};

inline constexpr const char* kFiltrosProdutos[] = {
    " Código", " Nota", " Descrição", " Cód. de Barras", " Fornecedor", " Todos"};
inline constexpr const char* kFiltrosClientes[] = {
    " Código", " Data de Cadastro", " Data de nascimento", " Nome", " Todos"};

inline constexpr const char* kFormatosProdutos[] = {
    " Etiqueta 2 colunas 52 x 25", " Etiqueta 2 colunas 50 x 30", " Etiqueta 3 colunas 33 x 22",
    " Gôndola com Código do Produto", " Gôndola com Referência do Produto"};
inline constexpr const char* kFormatosClientes[] = {
    " Etiqueta Simples 100 x 40", " Etiqueta 2 colunas 50 x 30"};
inline constexpr const char* kFormatosTexto[] = {
    " Etiqueta Simples 100 x 40", " Etiqueta 2 colunas 52 x 25", " Etiqueta 2 colunas 50 x 30",
    " Etiqueta 3 colunas 33 x 22"};

inline constexpr const char* kCampos[] = {
    " Código | Preço | Produto | Cód. Barras", " Produto | Preço | Cód. Barras",
    " Produto | Fornecedor | Preço | Cód. Barras",
    " Produto | Fornecedor | Código | Preço | Cód. Barras",
    " Código | Produto | Referência | Preço"};

// The start list has no leading blank; a two-column format offers the first two.
inline constexpr const char* kInicios[] = {"1ª Etiqueta", "2ª Etiqueta", "3ª Etiqueta"};

// Screens (cbxTela) and the filter indexes the rules single out.
enum Tela { telaProdutos = 0, telaClientes = 1, telaTexto = 2 };
inline constexpr int kFiltroProdNota = 1;
inline constexpr int kFiltroProdTodos = 5;
inline constexpr int kFiltroCliCodigo = 0;
inline constexpr int kFiltroCliDataCadastro = 1;
inline constexpr int kFiltroCliNascimento = 2;
inline constexpr int kFiltroCliNome = 3;
inline constexpr int kFiltroCliTodos = 4;

// Free-text formats: the longest line each one prints, and how many columns it has.
using labels::FormatoTexto;
using labels::kFormatosTextoLimites;

}  // namespace app
