/*
 * Builds warning texts for data that prints as sent but not as the clerk expects: a blank district
 * or postal code, and twelve digits that form a valid UPC-A. Each function returns nothing when
 * there is nothing to warn about.
 */
#include "Conferencia.h"

#include <algorithm>

namespace labels {

namespace {

// An empty text counts as blank, and so does one made only of spaces and tabs.
bool EmBranco(std::string_view s) { return s.find_first_not_of(" \t") == std::string_view::npos; }

bool SoDigitos(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::optional<std::string> AvisoEndereco(std::string_view bairro, std::string_view cep) {
  const bool semBairro = EmBranco(bairro), semCep = EmBranco(cep);
  if (!semBairro && !semCep) return std::nullopt;
  // When both are missing, one warning names both lines instead of two separate warnings.
  const std::string falta = semBairro && semCep ? "sem bairro e sem CEP" : semBairro ? "sem bairro" : "sem CEP";
  const std::string linhas = semBairro && semCep ? "as linhas \"BAIRRO:\" e \"CEP:\" saem" : semBairro
                                                                                          ? "a linha \"BAIRRO:\" sai"
                                                                                          : "a linha \"CEP:\" sai";
  return falta + ": " + linhas + " sem nada depois; complete o endereço no cadastro do cliente";
}

char DigitoEan13(std::string_view d) {
  int soma = 0;
  // Weights 1, 3, 1, 3… from the left over at most twelve characters, which are taken to be
  // digits. For "590123412345" the sum is 83, so the check digit is 7.
  for (std::size_t i = 0; i < 12 && i < d.size(); ++i) soma += (d[i] - '0') * (i % 2 == 0 ? 1 : 3);
  return static_cast<char>('0' + (10 - soma % 10) % 10);
}

std::optional<std::string> AvisoUpcA(std::string_view codigo) {
  if (codigo.size() != 12 || !SoDigitos(codigo)) return std::nullopt;
  // UPC-A: three times the digits in odd places, plus the even ones, plus the check, ends in 0.
  int soma = 0;
  // The check digit at index 11 gets weight 1. For "036000291452" the sum is 60, so it warns, and
  // DigitoEan13 gives 2, so the message names 0360002914522.
  for (std::size_t i = 0; i < 12; ++i) soma += (codigo[i] - '0') * (i % 2 == 0 ? 3 : 1);
  if (soma % 10 != 0) return std::nullopt;
  const std::string c(codigo);
  return "código de barras " + c + " tem 12 dígitos e é um UPC-A: sai como o EAN-13 " + c + DigitoEan13(c) +
         ", que não lê como este produto. Um UPC-A se grava com 13 dígitos, um 0 na frente (0" + c +
         "); corrija no cadastro do produto";
}

}  // namespace labels
