#pragma once
// Conversion of short runs of text between code pages, named as "UTF-8", "WINDOWS-1252",
// "CP437", "CP850", "CP852", "CP860", "CP1250".

#include <cstddef>
#include <memory>
#include <string>

namespace platform {

class ConversorCodePage {
public:
  // Throws std::runtime_error when the system cannot convert between the two.
  ConversorCodePage(const char* para, const char* de);
  ~ConversorCodePage();
  ConversorCodePage(const ConversorCodePage&) = delete;
  ConversorCodePage& operator=(const ConversorCodePage&) = delete;

  // Converts one character (`n` bytes at `in`) and appends it to `out`; returns false, leaving
  // `out` as it was, when the bytes are not a character of the source or the target cannot
  // hold it.
  bool Converter(const char* in, std::size_t n, std::string& out);

private:
  struct Estado;
  std::unique_ptr<Estado> estado_;
};

}  // namespace platform
