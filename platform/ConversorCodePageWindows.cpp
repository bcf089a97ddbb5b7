#include "platform/ConversorCodePage.h"

#include <windows.h>

#include <cctype>
#include <stdexcept>
#include <string_view>

namespace platform {

namespace {

// "UTF-8", "WINDOWS-1252" or "CP850" to the number Windows knows it by; 0 when it knows none.
UINT NumeroDaPagina(std::string_view nome) {
  std::string maiusculo;
  for (char c : nome) maiusculo += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (maiusculo == "UTF-8" || maiusculo == "UTF8") return CP_UTF8;
  std::string_view numero = maiusculo;
  for (std::string_view prefixo : {"WINDOWS-", "CP"}) {
    if (numero.substr(0, prefixo.size()) == prefixo) {
      numero.remove_prefix(prefixo.size());
      break;
    }
  }
  if (numero.empty() || numero.size() > 5) return 0;
  UINT n = 0;
  for (char c : numero) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + static_cast<UINT>(c - '0');
  }
  return n != 0 && ::IsValidCodePage(n) ? n : 0;
}

// Windows fills the holes of a single-byte page (0x81 of 1252, say) with the C1 control of the
// same value; iconv finds no character there. The holes are refused here too, so both systems
// print the same bytes.
bool TemControleC1(const wchar_t* s, int n) {
  for (int i = 0; i < n; ++i)
    if (s[i] >= 0x80 && s[i] <= 0x9F) return true;
  return false;
}

}  // namespace

struct ConversorCodePage::Estado {
  UINT para;
  UINT de;
};

ConversorCodePage::ConversorCodePage(const char* para, const char* de)
    : estado_(std::make_unique<Estado>(Estado{NumeroDaPagina(para), NumeroDaPagina(de)})) {
  if (estado_->para == 0 || estado_->de == 0)
    throw std::runtime_error(std::string("iconv: ") + de + " -> " + para + ": Invalid argument");
}

ConversorCodePage::~ConversorCodePage() = default;

bool ConversorCodePage::Converter(const char* in, std::size_t n, std::string& out) {
  if (n == 0) return true;
  if (n > 8) return false;
  wchar_t largo[8];
  const int nl = ::MultiByteToWideChar(estado_->de, MB_ERR_INVALID_CHARS, in, static_cast<int>(n),
                                       largo, 8);
  if (nl <= 0) return false;
  if ((estado_->de != CP_UTF8 || estado_->para != CP_UTF8) && TemControleC1(largo, nl)) return false;
  char buf[16];
  int no;
  if (estado_->para == CP_UTF8) {
    no = ::WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, largo, nl, buf, sizeof buf, nullptr,
                               nullptr);
  } else {
    // No "best fit": a character the page lacks is refused, as iconv refuses it, instead of
    // turning into a look-alike.
    BOOL semEquivalente = FALSE;
    no = ::WideCharToMultiByte(estado_->para, WC_NO_BEST_FIT_CHARS, largo, nl, buf, sizeof buf,
                               nullptr, &semEquivalente);
    if (semEquivalente) return false;
  }
  if (no <= 0) return false;
  out.append(buf, static_cast<std::size_t>(no));
  return true;
}

}  // namespace platform
