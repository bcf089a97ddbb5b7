#pragma once
// Conversions between the program's UTF-8 text and the single-byte code pages printers read.

#include <string>

namespace etq {

// UTF-8 to Windows-1252. A character 1252 cannot hold becomes its base letter when it is an
// accented Latin letter, otherwise "?". Invalid UTF-8 bytes become "?".
std::string Utf8ParaCp1252(const std::string& utf8);

// Windows-1252 to UTF-8 (the five bytes 1252 leaves undefined map to the C1 controls).
std::string Cp1252ParaUtf8(const std::string& cp1252);

// Windows-1252 bytes to another single-byte code page ("CP437", "CP850", ...); a character the
// target cannot hold becomes "?".
std::string Cp1252Para(const std::string& cp1252, const char* destino);

// The first `n` characters (code points) of a UTF-8 text.
std::string PrimeirosCaracteres(const std::string& utf8, std::size_t n);

}  // namespace etq
