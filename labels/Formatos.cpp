/*
 * Answers format questions from the built-in catalogue only, and builds a picture file name by
 * adding the profile's suffix to a format's figure, empty when anything is missing.
 */
#include "Formatos.h"

#include "CatalogoFormatos.h"

namespace labels {

std::span<const Formato> FormatosDaTela(int tela) { return CatalogoFormatos::Embutidos().DaTela(tela); }

const Formato* FormatoDaTela(int tela, int indice) {
  return CatalogoFormatos::Embutidos().Achar(tela, indice);
}

std::string NomeFiguraFormato(int perfil, const Formato* formato) {
  if (perfil < 0 || perfil > 1 || formato == nullptr || formato->figura.empty()) return {};
  return formato->figura + (perfil == 0 ? "-argox.jpg" : "-elgin.jpg");
}

}  // namespace labels
