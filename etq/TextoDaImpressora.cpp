#include "TextoDaImpressora.h"

#include <string_view>

#include "platform/ConversorCodePage.h"

namespace etq {

namespace {

// Base letters of U+0100..U+017F, for characters outside 1252.
constexpr std::string_view kLatinoEstendidoA =
    "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIiJjJjKkkLlLlLlLlLlNnNnNnnNn"
    "OoOoOoOoRrRrRrSsSsSsSsTtTtTtUuUuUuUuUuUuWwYyYZzZzZzs";
static_assert(kLatinoEstendidoA.size() == 0x80);

// Decodes one UTF-8 sequence at s[i]; returns its length (0 when invalid) and the code point.
std::size_t Decodificar(const std::string& s, std::size_t i, char32_t& cp) {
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
  if (cp < minimo[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

char Aproximar(char32_t cp) {
  if (cp >= 0x100 && cp < 0x180) return kLatinoEstendidoA[cp - 0x100];
  switch (cp) {
    case 0x2010: case 0x2011: case 0x2012: case 0x2043: case 0x2212: return '-';
    case 0x00A0: case 0x2002: case 0x2003: case 0x2009: case 0x202F: return ' ';
    case 0x2032: return '\'';
    case 0x2033: return '"';
    default: return '?';
  }
}

bool Combinante(char32_t cp) { return cp >= 0x300 && cp <= 0x36F; }

// A letter and the accent typed after it, as the one precomposed letter (what some keyboards and
// files send as "e" + U+0301 prints as "é"); 0 when there is none this code page could hold.
char32_t Compor(char32_t base, char32_t acento) {
  struct Par { char32_t acento; char base; char32_t letra; };
  static constexpr Par kPares[] = {
      {0x300, 'A', 0xC0}, {0x300, 'E', 0xC8}, {0x300, 'I', 0xCC}, {0x300, 'O', 0xD2}, {0x300, 'U', 0xD9},
      {0x300, 'a', 0xE0}, {0x300, 'e', 0xE8}, {0x300, 'i', 0xEC}, {0x300, 'o', 0xF2}, {0x300, 'u', 0xF9},
      {0x301, 'A', 0xC1}, {0x301, 'E', 0xC9}, {0x301, 'I', 0xCD}, {0x301, 'O', 0xD3}, {0x301, 'U', 0xDA},
      {0x301, 'Y', 0xDD}, {0x301, 'a', 0xE1}, {0x301, 'e', 0xE9}, {0x301, 'i', 0xED}, {0x301, 'o', 0xF3},
      {0x301, 'u', 0xFA}, {0x301, 'y', 0xFD},
      {0x302, 'A', 0xC2}, {0x302, 'E', 0xCA}, {0x302, 'I', 0xCE}, {0x302, 'O', 0xD4}, {0x302, 'U', 0xDB},
      {0x302, 'a', 0xE2}, {0x302, 'e', 0xEA}, {0x302, 'i', 0xEE}, {0x302, 'o', 0xF4}, {0x302, 'u', 0xFB},
      {0x303, 'A', 0xC3}, {0x303, 'N', 0xD1}, {0x303, 'O', 0xD5}, {0x303, 'a', 0xE3}, {0x303, 'n', 0xF1},
      {0x303, 'o', 0xF5},
      {0x308, 'A', 0xC4}, {0x308, 'E', 0xCB}, {0x308, 'I', 0xCF}, {0x308, 'O', 0xD6}, {0x308, 'U', 0xDC},
      {0x308, 'Y', 0x178}, {0x308, 'a', 0xE4}, {0x308, 'e', 0xEB}, {0x308, 'i', 0xEF}, {0x308, 'o', 0xF6},
      {0x308, 'u', 0xFC}, {0x308, 'y', 0xFF},
      {0x30A, 'A', 0xC5}, {0x30A, 'a', 0xE5},
      {0x30C, 'S', 0x160}, {0x30C, 's', 0x161}, {0x30C, 'Z', 0x17D}, {0x30C, 'z', 0x17E},
      {0x327, 'C', 0xC7}, {0x327, 'c', 0xE7},
  };
  for (const auto& p : kPares)
    if (p.acento == acento && static_cast<char32_t>(p.base) == base) return p.letra;
  return 0;
}

std::string Codificar(char32_t cp) {
  std::string r;
  if (cp < 0x80) {
    r += static_cast<char>(cp);
  } else if (cp < 0x800) {
    r += static_cast<char>(0xC0 | (cp >> 6));
    r += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    r += static_cast<char>(0xE0 | (cp >> 12));
    r += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    r += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return r;
}

}  // namespace

std::string Utf8ParaCp1252(const std::string& utf8) {
  thread_local platform::ConversorCodePage conv("WINDOWS-1252", "UTF-8");
  std::string out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    char32_t cp = 0;
    const std::size_t len = Decodificar(utf8, i, cp);
    if (len == 0) {
      out += '?';
      ++i;
      continue;
    }
    // Accents typed after their letter: the first joins the letter where a precomposed one
    // exists; the rest, which no code page here can show, are dropped, leaving the letter.
    std::size_t fim = i + len;
    char32_t acento = 0;
    std::size_t lenAcento = 0;
    bool composto = false;
    while (fim < utf8.size() && (lenAcento = Decodificar(utf8, fim, acento)) != 0 && Combinante(acento)) {
      if (!composto)
        if (const char32_t letra = Compor(cp, acento); letra != 0) cp = letra, composto = true;
      fim += lenAcento;
    }
    if (Combinante(cp)) {
      // an accent with no letter before it: nothing to print
    } else if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (composto) {
      const std::string letra = Codificar(cp);
      if (!conv.Converter(letra.data(), letra.size(), out)) out += Aproximar(cp);
    } else if (!conv.Converter(utf8.data() + i, len, out)) {
      out += Aproximar(cp);
    }
    i = fim;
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
      out += static_cast<char>(0xC2);
      out += static_cast<char>(b);
    }
  }
  return out;
}

std::string Cp1252Para(const std::string& cp1252, const char* destino) {
  const std::string utf8 = Cp1252ParaUtf8(cp1252);
  platform::ConversorCodePage conv(destino, "UTF-8");
  std::string out;
  out.reserve(cp1252.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    char32_t cp = 0;
    std::size_t len = Decodificar(utf8, i, cp);
    if (len == 0) len = 1;
    if (!conv.Converter(utf8.data() + i, len, out)) out += '?';
    i += len;
  }
  return out;
}

std::string PrimeirosCaracteres(const std::string& utf8, std::size_t n) {
  std::size_t i = 0, contados = 0;
  while (i < utf8.size()) {
    if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80) {
      if (contados == n) break;
      ++contados;
    }
    ++i;
  }
  return utf8.substr(0, i);
}

}  // namespace etq
