/*
 * Gives UTF-8 text helpers and price formatting. One scanner of character lengths drives accent
 * removal, Copy and Comprimento, so all three step by whole characters and take a malformed byte
 * as one character. Prices are built from an integer amount, so they do not depend on the locale.
 */
#include "Textos.h"

#include <string_view>

namespace labels {

namespace {

// Parallel to kSemAcento: the letter at position p here becomes the letter at position p there;
// each one is a two-byte UTF-8 character.
constexpr std::u32string_view kComAcento = U"àâêôûãõáéíóúçüÀÂÊÔÛÃÕÁÉÍÓÚÇÜ";
constexpr std::string_view kSemAcento = "aaeouaoaeioucuAAEOUAOAEIOUCU";
static_assert(kComAcento.size() == 28 && kSemAcento.size() == 28);

// Bytes of the UTF-8 character that starts at s[i]; 1 for a byte that starts none.
std::size_t TamanhoCaractere(std::string_view s, std::size_t i) {
  const auto c = static_cast<unsigned char>(s[i]);
  // The lead byte sets the length: bytes below 0xC2 (ASCII, continuation and overlong leads) and
  // from 0xF5 up count as 1; for example, 0xC3 gives 2.
  const std::size_t n = c < 0xC2 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : c < 0xF5 ? 4 : 1;
  // A sequence cut off by the end of the string counts byte by byte.
  if (n == 1 || i + n > s.size()) return 1;
  for (std::size_t k = 1; k < n; ++k)
    if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 1;
  return n;
}

std::string Centavos(Moeda preco) {
  const std::int64_t v = preco.decimilesimos;
  const bool negativo = v < 0;
  // Negating in unsigned arithmetic also handles the most negative value without overflow.
  const std::uint64_t absoluto = negativo ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
  // The amount is in hundredths of a cent: 12345678 becomes (12345678 + 50) / 100 = 123457 cents,
  // which prints as "1.234,57".
  const std::uint64_t centavos = (absoluto + 50) / 100;  // half away from zero

  const std::string digitos = std::to_string(centavos / 100);
  std::string r;
  r.reserve(digitos.size() + digitos.size() / 3 + 4);
  // The sign is written only if the rounded value is nonzero, so -40 prints "0,00".
  if (negativo && centavos != 0) r += '-';
  for (std::size_t i = 0; i < digitos.size(); ++i) {
    // A dot goes before each group of three digits counted from the right: "1234567" becomes
    // "1.234.567".
    if (i > 0 && (digitos.size() - i) % 3 == 0) r += '.';
    r += digitos[i];
  }
  const auto resto = static_cast<unsigned>(centavos % 100);
  r += ',';
  r += static_cast<char>('0' + resto / 10);
  r += static_cast<char>('0' + resto % 10);
  return r;
}

}  // namespace

std::string RemoveAcento(std::string_view s) {
  std::string r;
  r.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t n = TamanhoCaractere(s, i);
    if (n == 2) {
      // Only two-byte characters can match the table, so only those are decoded.
      const char32_t c = static_cast<char32_t>((static_cast<unsigned char>(s[i]) & 0x1F) << 6 |
                                               (static_cast<unsigned char>(s[i + 1]) & 0x3F));
      const std::size_t p = kComAcento.find(c);
      if (p != std::u32string_view::npos) {
        r += kSemAcento[p];
        i += n;
        continue;
      }
    }
    r.append(s, i, n);
    i += n;
  }
  return r;
}

std::string Copy(std::string_view s, int inicio, int n) {
  // A start below 1 counts as 1; a start past the end, or fewer characters than asked for, gives a
  // shorter or empty result.
  if (inicio < 1) inicio = 1;
  if (n <= 0) return {};
  std::size_t i = 0;
  for (int pulados = 1; pulados < inicio && i < s.size(); ++pulados) i += TamanhoCaractere(s, i);
  std::size_t fim = i;
  for (int tomados = 0; tomados < n && fim < s.size(); ++tomados) fim += TamanhoCaractere(s, fim);
  return std::string(s.substr(i, fim - i));
}

std::size_t Comprimento(std::string_view s) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < s.size(); i += TamanhoCaractere(s, i)) ++n;
  return n;
}

std::string FormatarPreco(Moeda preco) { return Centavos(preco); }

std::string FormatarPrecoMilhar(Moeda preco) { return "R$ " + Centavos(preco); }


}  // namespace labels
