/*
 * Parses and evaluates the in-memory LIKE filter, and prepares text for it. AnalisarFiltro scans
 * an expression by hand into field, pattern and escape character. Like matches a value against
 * such a pattern byte by byte, except that "_" and backtracking move by whole UTF-8 characters.
 * ExpressaoLike builds, from typed text, an expression that AnalisarFiltro accepts. Dobrar
 * lowercases ASCII, maps two-byte characters led by 0xC3 through a table, and copies every other
 * character unchanged.
 */
#include "Filtro.h"

#include <cctype>
#include <stdexcept>

namespace data {

namespace {

// Reads the length of the UTF-8 character at s[i] from its lead byte; a stray continuation byte
// counts as 1. The result is capped at what is left of s, so a truncated sequence at the end never
// steps past it.
std::size_t TamanhoCaractere(std::string_view s, std::size_t i) {
  const auto b = static_cast<unsigned char>(s[i]);
  std::size_t n = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 1;
  return std::min(n, s.size() - i);
}

}  // namespace

FiltroLike AnalisarFiltro(std::string_view e) {
  const auto invalida = [&] {
    return std::invalid_argument("Invalid filter expression: " + std::string(e));
  };
  std::size_t i = 0;
  const auto brancos = [&] { while (i < e.size() && (e[i] == ' ' || e[i] == '\t')) ++i; };
  brancos();
  const auto inicioCampo = i;
  while (i < e.size() && (std::isalnum(static_cast<unsigned char>(e[i])) || e[i] == '_')) ++i;
  FiltroLike f;
  f.campo = std::string(e.substr(inicioCampo, i - inicioCampo));
  if (f.campo.empty()) throw invalida();
  brancos();
  // Fewer than four bytes left cannot hold the keyword, and checking this first keeps the loop
  // below inside e.
  if (e.size() - i < 4) throw invalida();
  for (std::size_t k = 0; k < 4; ++k)
    if (std::toupper(static_cast<unsigned char>(e[i + k])) != "LIKE"[k]) throw invalida();
  i += 4;
  brancos();
  // The pattern must follow as a quoted string, so "NOME LIKE abc" is rejected.
  if (i >= e.size() || e[i] != '\'') throw invalida();
  ++i;
  for (;;) {
    if (i >= e.size()) throw invalida();  // no closing quote
    if (e[i] == '\'') {
      // Two quotes in a row stand for one quote in the pattern, so 'D''Avila' gives D'Avila. A
      // lone quote ends the pattern.
      if (i + 1 < e.size() && e[i + 1] == '\'') {
        f.padrao += '\'';
        i += 2;
        continue;
      }
      ++i;
      break;
    }
    f.padrao += e[i++];
  }
  brancos();
  // ESCAPE'c': one character, quoted.
  if (e.size() - i >= 6) {
    bool palavra = true;
    for (std::size_t k = 0; k < 6; ++k)
      palavra = palavra && std::toupper(static_cast<unsigned char>(e[i + k])) == "ESCAPE"[k];
    if (palavra) {
      i += 6;
      brancos();
      // The escape must be exactly one non-quote character between quotes, so ESCAPE'' and
      // ESCAPE'ab' both throw.
      if (e.size() - i < 3 || e[i] != '\'' || e[i + 1] == '\'' || e[i + 2] != '\'') throw invalida();
      f.escape = e[i + 1];
      i += 3;
      brancos();
    }
  }
  // Anything left over fails the whole expression, including a tail too short to spell ESCAPE.
  if (i != e.size()) throw invalida();
  return f;
}

// On a mismatch after a "%", the match restarts just after that "%", with the "%" taking one more
// value character. Example: "xab" against "%ab": "x" fails against "a", so the "%" takes "x", and
// "ab" then matches to the end.
bool Like(std::string_view v, std::string_view p, char escape) {
  // Greedy match with one backtrack point: the last "%" seen.
  std::size_t iv = 0, ip = 0;
  std::size_t voltaP = std::string_view::npos, voltaV = 0;
  while (iv < v.size()) {
    // An escaped "%" or "_" (or the escape itself) is a literal character, two bytes of pattern.
    const std::size_t escapado = escape != 0 && ip + 1 < p.size() && p[ip] == escape ? 1 : 0;
    if (!escapado && ip < p.size() && p[ip] == '%') {
      voltaP = ++ip;
      voltaV = iv;
    } else if (!escapado && ip < p.size() && p[ip] == '_') {
      ++ip;
      iv += TamanhoCaractere(v, iv);
    } else if (ip + escapado < p.size() && p[ip + escapado] == v[iv]) {
      ip += 1 + escapado;
      ++iv;
    } else if (voltaP != std::string_view::npos) {
      ip = voltaP;
      voltaV += TamanhoCaractere(v, voltaV);
      iv = voltaV;
    } else {
      return false;
    }
  }
  while (ip < p.size() && p[ip] == '%') ++ip;
  return ip == p.size();
}

// Example: campo NOME, texto 50%, qualquerParte true gives NOME LIKE'%50\%%' ESCAPE'\'.
std::string ExpressaoLike(std::string_view campo, std::string_view texto, bool qualquerParte) {
  std::string e(campo);
  e += " LIKE'";
  if (qualquerParte) e += '%';
  bool escapou = false;
  for (char c : texto) {
    if (c == '\'') e += '\'';
    // Backslash is the escape character used here, so a typed one must be escaped as well.
    if (c == '%' || c == '_' || c == '\\') {
      e += '\\';
      escapou = true;
    }
    e += c;
  }
  e += "%'";
  // The ESCAPE clause is added only when some character was escaped.
  if (escapou) e += " ESCAPE'\\'";
  return e;
}

namespace {

// U+00C0 to U+00FF folded: an ASCII letter, or 0 to keep a letter that has no plain form (a
// small one stays as it is; the capital's small form is given as its second byte after 0xC3).
constexpr char kLatin1[64] = {
    'a', 'a', 'a', 'a', 'a', 'a', '\xA6', 'c', 'e', 'e', 'e', 'e', 'i', 'i', 'i', 'i',
    '\xB0', 'n', 'o', 'o', 'o', 'o', 'o', 0, '\xB8', 'u', 'u', 'u', 'u', 'y', '\xBE', 0,
    'a', 'a', 'a', 'a', 'a', 'a', 0, 'c', 'e', 'e', 'e', 'e', 'i', 'i', 'i', 'i',
    0, 'n', 'o', 'o', 'o', 'o', 'o', 0, 0, 'u', 'u', 'u', 'u', 'y', 0, 'y'};

}  // namespace

void Dobrar(std::string_view s, std::string& saida) {
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
      saida += (b >= 'A' && b <= 'Z') ? static_cast<char>(b - 'A' + 'a') : static_cast<char>(b);
      ++i;
      continue;
    }
    // The table is indexed by the low six bits of the second byte, and only when it is a real
    // continuation byte.
    if (b == 0xC3 && i + 1 < s.size() && (static_cast<unsigned char>(s[i + 1]) & 0xC0) == 0x80) {
      const char c = kLatin1[static_cast<unsigned char>(s[i + 1]) & 0x3F];
      // A 0 entry keeps both bytes, an entry of 0x80 or above keeps the 0xC3 lead with a new
      // second byte, and any other entry is a single ASCII letter.
      if (c == 0) {
        saida.append(s.substr(i, 2));
      } else if (static_cast<unsigned char>(c) >= 0x80) {
        saida += '\xC3';
        saida += c;
      } else {
        saida += c;
      }
      i += 2;
      continue;
    }
    const std::size_t n = TamanhoCaractere(s, i);
    saida.append(s.substr(i, n));
    i += n;
  }
}

std::string Dobrar(std::string_view s) {
  std::string r;
  // The output is never longer than the input, so this one reservation is enough.
  r.reserve(s.size());
  Dobrar(s, r);
  return r;
}

}  // namespace data
