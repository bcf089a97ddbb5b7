/*
 * Filters every byte bound for the wrapped stream buffer, writing terminal controls as escaped
 * text. Both overflow and xsputn send each byte through Escrever, which holds back a 0xC2 until
 * the next byte shows whether the pair is a C1 control; sync releases a held 0xC2 before flushing.
 */
#include "SaidaSegura.h"

#include <cstdio>

namespace cli {

namespace {

void Texto(std::streambuf& b, const char* formato, unsigned c) {
  char t[8];
  const int n = std::snprintf(t, sizeof t, formato, c);
  b.sputn(t, n);
}

}  // namespace

void SaidaSegura::Escrever(unsigned char c) {
  if (c2_) {
    c2_ = false;
    if (c >= 0x80 && c <= 0x9F) {
      Texto(destino_, "\\u%04x", c);
      return;
    }
    destino_.sputc(static_cast<char>(0xC2));
  }
  if (c == 0xC2) {
    c2_ = true;
  } else if ((c < 0x20 && c != '\n' && c != '\t') || c == 0x7F) {
    Texto(destino_, "\\x%02x", c);
  } else {
    destino_.sputc(static_cast<char>(c));
  }
}

SaidaSegura::int_type SaidaSegura::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  Escrever(static_cast<unsigned char>(traits_type::to_char_type(c)));
  return c;
}

std::streamsize SaidaSegura::xsputn(const char* s, std::streamsize n) {
  for (std::streamsize i = 0; i < n; ++i) Escrever(static_cast<unsigned char>(s[i]));
  return n;
}

int SaidaSegura::sync() {
  if (c2_) {
    c2_ = false;
    destino_.sputc(static_cast<char>(0xC2));
  }
  return destino_.pubsync();
}

}  // namespace cli
