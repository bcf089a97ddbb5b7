#pragma once
// A Firebird database known by its first page, the header page, whatever its name: a file port
// must never write labels over one.

#include <cstddef>

namespace etq {

// The bytes of the file's start the check reads.
inline constexpr std::size_t kCabecalhoFirebird = 20;

// Whether `pagina`, the start of a file, is the header page of a Firebird database of on-disk
// structure 8 to 13 (up to Firebird 5): page type 1, a page size that is a power of two from
// 1 KB to 32 KB, and Firebird's flag on the ODS version (InterBase's files lack it). The database
// is written in the machine's byte order: little-endian on every PC the program runs on.
inline bool CabecalhoFirebird(const unsigned char (&pagina)[kCabecalhoFirebird]) {
  const unsigned tamanhoPagina = pagina[16] | (pagina[17] << 8u);
  const unsigned ods = pagina[18] | (pagina[19] << 8u);
  const unsigned versao = ods & 0x7fffu;
  return pagina[0] == 1 && tamanhoPagina >= 1024 && tamanhoPagina <= 32768 &&
         (tamanhoPagina & (tamanhoPagina - 1)) == 0 && (ods & 0x8000u) != 0 && versao >= 8 &&
         versao <= 13;
}

}  // namespace etq
