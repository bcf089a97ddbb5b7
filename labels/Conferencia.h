#pragma once
// What a record holds that the printer prints as it stands, but not as the clerk expects: found
// before printing and named there, while the bytes sent stay exactly what the data says. Each
// text is the record's part of a warning; the caller leads it with the record ("Cliente 12: ").

#include <optional>
#include <string>
#include <string_view>

namespace labels {

// An address label for a customer without a district or a postal code: its lines carry the
// caption ("BAIRRO:", "CEP:") and nothing after it.
std::optional<std::string> AvisoEndereco(std::string_view bairro, std::string_view cep);

// Twelve digits whose last is a valid UPC-A check digit: sent as EAN-13 data, the printer adds a
// check digit of its own and the label scans as another product. A UPC-A is stored as the
// EAN-13 with a leading 0; the data is not changed here (it may be an EAN-13 missing its check
// digit), only named.
std::optional<std::string> AvisoUpcA(std::string_view codigo);

// The check digit the EAN-13 symbol gets for twelve digits.
char DigitoEan13(std::string_view dozeDigitos);

}  // namespace labels
