#pragma once
// Whole-number conversion of typed text, with the message users know from the original tool.

#include <cstdint>
#include <stdexcept>
#include <string>

namespace labels {

class EConversao : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// A 32-bit signed integer: optional leading blanks (spaces or tabs), an optional sign, then
// decimal digits only. Anything else (hexadecimal forms, trailing blanks, an empty text, a value
// outside the 32-bit range) raises "'<text>' is not a valid integer value".
std::int32_t StrToInt(const std::string& texto);

}  // namespace labels
