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

// A 32-bit signed integer: optional leading blanks, an optional sign, decimal digits (or "$"
// and hexadecimal digits). Anything else, an empty text or an overflow raises
// "'<text>' is not a valid integer value".
std::int32_t StrToInt(const std::string& texto);

}  // namespace labels
