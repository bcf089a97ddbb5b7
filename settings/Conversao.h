#pragma once
// Whole-number conversion of typed text, with the message users know from the original tool.

#include <cstdint>
#include <stdexcept>
#include <string>

namespace settings {

class EConversao : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// A 32-bit signed integer: optional leading blanks (spaces or tabs), an optional sign, then
// decimal digits only. Anything else (hexadecimal forms, trailing blanks, an empty text, a value
// outside the 32-bit range) raises "'<text>' is not a valid integer value".
std::int32_t StrToInt(const std::string& texto);

// StrToInt of the field the clerk calls `campo`: a text that is no integer raises EConversao with
// a first line that names the field, "Avanço: 'abc' não é um número inteiro" (or "Avanço: o campo
// está vazio; digite um número inteiro"), and the message above as the second.
std::int32_t CampoInteiro(const std::string& campo, const std::string& texto);

// A day and month of the calendar, any year (29/02 included): the search by day and month
// refuses "31/02" or "00/13" with EConversao, the field named, rather than find nothing.
void ConferirDiaMes(const std::string& campo, int dia, int mes);

}  // namespace settings
