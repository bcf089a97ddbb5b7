#include "Filtro.h"

#include <cctype>
#include <stdexcept>

namespace data {

namespace {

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
  if (e.size() - i < 4) throw invalida();
  for (std::size_t k = 0; k < 4; ++k)
    if (std::toupper(static_cast<unsigned char>(e[i + k])) != "LIKE"[k]) throw invalida();
  i += 4;
  brancos();
  if (i >= e.size() || e[i] != '\'') throw invalida();
  ++i;
  for (;;) {
    if (i >= e.size()) throw invalida();  // no closing quote
    if (e[i] == '\'') {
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
  if (i != e.size()) throw invalida();
  return f;
}

bool Like(std::string_view v, std::string_view p) {
  // Greedy match with one backtrack point: the last "%" seen.
  std::size_t iv = 0, ip = 0;
  std::size_t voltaP = std::string_view::npos, voltaV = 0;
  while (iv < v.size()) {
    if (ip < p.size() && p[ip] == '%') {
      voltaP = ++ip;
      voltaV = iv;
    } else if (ip < p.size() && p[ip] == '_') {
      ++ip;
      iv += TamanhoCaractere(v, iv);
    } else if (ip < p.size() && p[ip] == v[iv]) {
      ++ip;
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

std::string ExpressaoLike(std::string_view campo, std::string_view texto) {
  std::string e(campo);
  e += " LIKE'";
  for (char c : texto) {
    if (c == '\'') e += '\'';
    e += c;
  }
  e += "%'";
  return e;
}

}  // namespace data
