/*
 * Converts text between UTF-8 and Windows-1252, converts 1252 text on to other single-byte code
 * pages, and cuts UTF-8 to a number of characters. Decodificar is the one UTF-8 reader all of them
 * share. Utf8ParaCp1252 copies ASCII straight through and gives each valid multi-byte sequence to
 * a per-thread converter. When that converter refuses, it falls back to Aproximar's one-byte
 * look-alike. Cp1252Para first goes back to UTF-8 and then converts sequence by sequence into the
 * target page, so 1252 is the meeting point between the two directions.
 */
#include "CodePage.h"

#include <string_view>

#include "platform/CodePage.h"

namespace etq {

namespace {

// Base letters of U+0100..U+017F, for characters outside 1252.
constexpr std::string_view kLatinoEstendidoA =
    "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIiJjJjKkkLlLlLlLlLlNnNnNnnNn"
    "OoOoOoOoRrRrRrSsSsSsSsTtTtTtUuUuUuUuUuUuWwYyYZzZzZzs";
// One entry for each code point from 0x100 to 0x17F, so Aproximar can index the table with cp -
// 0x100 and never go past its end.
static_assert(kLatinoEstendidoA.size() == 0x80);

// Decodes one UTF-8 sequence at s[i]; returns its length (0 when invalid) and the code point.
std::size_t Decodificar(const std::string& s, std::size_t i, char32_t& cp) {
  // Precondition: i < s.size(). The lead byte's high bits give the length, and each continuation
  // byte adds 6 bits. Example: C3 A9 gives len 2 and cp 0x03, then (0x03 << 6) | 0x29 = 0xE9.
  const auto b = static_cast<unsigned char>(s[i]);
  std::size_t len;
  if (b < 0x80) { cp = b; return 1; }
  if ((b & 0xE0) == 0xC0) { len = 2; cp = b & 0x1F; }
  else if ((b & 0xF0) == 0xE0) { len = 3; cp = b & 0x0F; }
  else if ((b & 0xF8) == 0xF0) { len = 4; cp = b & 0x07; }
  else return 0;
  if (i + len > s.size()) return 0;
  for (std::size_t k = 1; k < len; ++k) {
    const auto c = static_cast<unsigned char>(s[i + k]);
    if ((c & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (c & 0x3F);
  }
  static constexpr char32_t minimo[] = {0, 0, 0x80, 0x800, 0x10000};
  // Rejects overlong forms (C0 80 decodes to 0, which is below minimo[2] = 0x80), values past
  // 0x10FFFF and surrogate halves, so each code point has only one accepted encoding.
  if (cp < minimo[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

char Aproximar(char32_t cp) {
  if (cp >= 0x100 && cp < 0x180) return kLatinoEstendidoA[cp - 0x100];
  // Code points outside Latin Extended-A that the converter refused: a few map to an ASCII
  // look-alike, and the rest become '?'.
  switch (cp) {
    case 0x2010: case 0x2011: case 0x2012: case 0x2043: case 0x2212: return '-';
    case 0x00A0: case 0x2002: case 0x2003: case 0x2009: case 0x202F: return ' ';
    case 0x2032: return '\'';
    case 0x2033: return '"';
    default: return '?';
  }
}

}  // namespace

std::string Utf8ParaCp1252(const std::string& utf8) {
  // thread_local builds one converter per thread, on its first call, and keeps it across calls.
  // Arguments are the target first, then the source.
  thread_local platform::ConversorCodePage conv("WINDOWS-1252", "UTF-8");
  std::string out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    if (b < 0x80) {
      out += static_cast<char>(b);
      ++i;
      continue;
    }
    char32_t cp = 0;
    const std::size_t len = Decodificar(utf8, i, cp);
    // An invalid byte becomes one '?' and only that byte is skipped, so the next byte is read as a
    // fresh start. For example, a lone A9 becomes "?".
    if (len == 0) {
      out += '?';
      ++i;
      continue;
    }
    if (!conv.Converter(utf8.data() + i, len, out)) out += Aproximar(cp);
    i += len;
  }
  return out;
}

std::string Cp1252ParaUtf8(const std::string& cp1252) {
  // Windows leaves 0x81, 0x8D, 0x8F, 0x90 and 0x9D undefined; the converter refuses them, so
  // they map to the C1 control of the same value, which is what Windows does.
  thread_local platform::ConversorCodePage conv("UTF-8", "WINDOWS-1252");
  std::string out;
  out.reserve(cp1252.size() + cp1252.size() / 8);
  for (char c : cp1252) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80) {
      out += c;
    } else if (!conv.Converter(&c, 1, out)) {
      // C2 followed by b is the UTF-8 form of U+0080..U+00BF, so an undefined byte keeps its value
      // as the matching C1 control.
      out += static_cast<char>(0xC2);
      out += static_cast<char>(b);
    }
  }
  return out;
}

std::string Cp1252Para(const std::string& cp1252, const char* destino) {
  const std::string utf8 = Cp1252ParaUtf8(cp1252);
  // This converter is not thread_local because the target page changes from call to call.
  platform::ConversorCodePage conv(destino, "UTF-8");
  std::string out;
  out.reserve(cp1252.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    char32_t cp = 0;
    std::size_t len = Decodificar(utf8, i, cp);
    // A byte that cannot be decoded advances by one byte, and the converter's refusal then writes
    // '?' for it.
    if (len == 0) len = 1;
    if (!conv.Converter(utf8.data() + i, len, out)) out += '?';
    i += len;
  }
  return out;
}

std::string PrimeirosCaracteres(const std::string& utf8, std::size_t n) {
  std::size_t i = 0, contados = 0;
  while (i < utf8.size()) {
    // Counts only lead bytes, skipping continuation bytes (10xxxxxx). It stops at the lead byte of
    // character n+1, so a multi-byte character is never split. Example: "aé" with n = 1 stops at i
    // = 1 and returns "a"; n = 0 returns "".
    if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80) {
      if (contados == n) break;
      ++contados;
    }
    ++i;
  }
  return utf8.substr(0, i);
}

}  // namespace etq
