/*
 * Converts typed text to a 32-bit integer with overflow checked digit by digit, and wraps failures
 * in a message that names the field. It also checks a day and month without a year. Every failure
 * raises EConversao.
 */
#include "Conversao.h"

#include <cstdint>

namespace settings {

std::int32_t StrToInt(const std::string& texto) {
  const auto erro = [&] { return EConversao("'" + texto + "' is not a valid integer value"); };
  std::size_t i = 0;
  while (i < texto.size() && (texto[i] == ' ' || texto[i] == '\t')) ++i;
  bool negativo = false;
  // A sign with nothing after it, or blanks alone, reaches the throw below. A blank after the sign
  // fails as a non-digit.
  if (i < texto.size() && (texto[i] == '+' || texto[i] == '-')) negativo = texto[i++] == '-';
  if (i >= texto.size()) throw erro();
  // The magnitude is bounded before every step, so no digit count can overflow it.
  const std::uint32_t limite = negativo ? 2147483648U : 2147483647U;
  std::uint32_t valor = 0;
  for (; i < texto.size(); ++i) {
    const char c = texto[i];
    if (c < '0' || c > '9') throw erro();
    const auto d = static_cast<std::uint32_t>(c - '0');
    // Checks before multiplying. With the positive limit 2147483647 and valor 214748364: d=7
    // passes, since (2147483640)/10 = 214748364, giving 2147483647; d=8 throws, since 214748363 <
    // 214748364.
    if (valor > (limite - d) / 10) throw erro();
    valor = valor * 10 + d;
  }
  if (!negativo) return static_cast<std::int32_t>(valor);
  // -2147483648 has no positive counterpart: negate in unsigned arithmetic.
  return static_cast<std::int32_t>(0U - valor);
}

std::int32_t CampoInteiro(const std::string& campo, const std::string& texto) {
  try {
    return StrToInt(texto);
  } catch (const EConversao& e) {
    // Empty or blank-only text gets the "empty field" cause; the English StrToInt message becomes
    // the second line.
    const std::string causa = texto.find_first_not_of(" \t") == std::string::npos
                                  ? "o campo está vazio; digite um número inteiro"
                                  : "'" + texto + "' não é um número inteiro";
    throw EConversao(campo + ": " + causa + "\n" + e.what());
  }
}

void ConferirDiaMes(const std::string& campo, int dia, int mes) {
  // February has 29 days because no year is checked.
  static constexpr int kDias[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  static constexpr const char* kMeses[] = {"janeiro", "fevereiro", "março",    "abril",
                                           "maio",    "junho",     "julho",    "agosto",
                                           "setembro", "outubro",  "novembro", "dezembro"};
  // Pads 0 to 9 to two digits (5 becomes "05"); negatives are not padded (-1 stays "-1").
  const auto dois = [](int n) { return (n >= 0 && n < 10 ? "0" : "") + std::to_string(n); };
  const std::string data = dois(dia) + "/" + dois(mes);
  // The month is checked first, so mes - 1 is always a valid index into kDias and kMeses.
  if (mes < 1 || mes > 12)
    throw EConversao(campo + ": " + data + " não é uma data; o mês vai de 01 a 12");
  const int ultimo = kDias[mes - 1];
  if (dia < 1 || dia > ultimo)
    throw EConversao(campo + ": " + data + " não é uma data; " + kMeses[mes - 1] + " tem dias de 01 a " +
                     std::to_string(ultimo));
}

}  // namespace settings
