/*
 * Parses typed whole numbers into 32-bit signed values. Any text it refuses raises EConversao,
 * always with the same message that quotes the text.
 */
#include "Conversao.h"

#include <cctype>

namespace labels {

std::int32_t StrToInt(const std::string& texto) {
  const auto erro = [&] { return EConversao("'" + texto + "' is not a valid integer value"); };
  std::size_t i = 0;
  while (i < texto.size() && (texto[i] == ' ' || texto[i] == '\t')) ++i;
  bool negativo = false;
  if (i < texto.size() && (texto[i] == '+' || texto[i] == '-')) negativo = texto[i++] == '-';
  int base = 10;
  // A leading '$' or "0x"/"0X" after the sign switches to hexadecimal digits, upper or lower case.
  if (i < texto.size() && texto[i] == '$') {
    base = 16;
    ++i;
  } else if (i + 1 < texto.size() && texto[i] == '0' && (texto[i + 1] == 'x' || texto[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  // An empty or all-blank text, or a sign or prefix with no digits after it, is refused.
  if (i >= texto.size()) throw erro();
  std::int64_t valor = 0;
  for (; i < texto.size(); ++i) {
    const auto c = static_cast<unsigned char>(texto[i]);
    int d;
    if (std::isdigit(c)) d = c - '0';
    else if (base == 16 && std::isxdigit(c)) d = std::tolower(c) - 'a' + 10;
    else throw erro();
    valor = valor * base + d;
    // Checked at every digit, so the 64-bit accumulator never overflows. Decimal allows 2147483648
    // here so that "-2147483648" parses.
    if (valor > (base == 16 ? 0xFFFFFFFFLL : 2147483648LL)) throw erro();
  }
  // Hexadecimal values up to FFFFFFFF wrap into the signed range, so "$FFFFFFFF" gives -1.
  if (base == 16) return static_cast<std::int32_t>(static_cast<std::uint32_t>(valor)) * (negativo ? -1 : 1);
  if (negativo) return static_cast<std::int32_t>(-valor);
  // A positive decimal value must stay one below the bound allowed while reading.
  if (valor > 2147483647LL) throw erro();
  return static_cast<std::int32_t>(valor);
}

}  // namespace labels
