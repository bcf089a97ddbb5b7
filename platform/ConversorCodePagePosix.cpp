/*
 * Wraps one iconv descriptor, opened by the constructor and closed by the destructor. Each
 * Converter call resets the shift state, converts one character into a 16-byte stack buffer and
 * appends to out only when the whole conversion succeeds.
 */
#include "platform/ConversorCodePage.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace platform {

struct ConversorCodePage::Estado {
  iconv_t cd;
};

ConversorCodePage::ConversorCodePage(const char* para, const char* de)
    : estado_(std::make_unique<Estado>(Estado{iconv_open(para, de)})) {
  if (estado_->cd == reinterpret_cast<iconv_t>(-1))
    throw std::runtime_error(std::string("iconv: ") + de + " -> " + para + ": " + std::strerror(errno));
}

ConversorCodePage::~ConversorCodePage() { iconv_close(estado_->cd); }

bool ConversorCodePage::Converter(const char* in, std::size_t n, std::string& out) {
  char buf[16];
  char* pin = const_cast<char*>(in);
  char* pout = buf;
  std::size_t inLeft = n, outLeft = sizeof buf;
  // A character left half-read by an earlier failure must not leak into this one.
  iconv(estado_->cd, nullptr, nullptr, nullptr, nullptr);
  // Invalid input, incomplete input and output longer than 16 bytes all make iconv return -1. Out
  // is touched only after success, so a partial result is dropped.
  if (iconv(estado_->cd, &pin, &inLeft, &pout, &outLeft) == static_cast<std::size_t>(-1)) return false;
  out.append(buf, static_cast<std::size_t>(pout - buf));
  return true;
}

}  // namespace platform
