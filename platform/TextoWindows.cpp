#include "platform/TextoWindows.h"

#include <windows.h>

namespace platform {

std::wstring Largo(std::string_view utf8) {
  if (utf8.empty()) return {};
  const int n = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring w(static_cast<std::size_t>(n > 0 ? n : 0), L'\0');
  if (n > 0) ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), w.data(), n);
  return w;
}

std::string Utf8(std::wstring_view w) {
  if (w.empty()) return {};
  const int n =
      ::WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
  if (n <= 0) return {};
  std::string s(static_cast<std::size_t>(n), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), s.data(), n, nullptr, nullptr);
  return s;
}

std::string Utf8(const wchar_t* w) { return w == nullptr ? std::string() : Utf8(std::wstring_view(w)); }

std::string TextoDoSistema(unsigned long erro, std::string_view aparar) {
  wchar_t* texto = nullptr;
  const DWORD n = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
      erro, 0, reinterpret_cast<wchar_t*>(&texto), 0, nullptr);
  std::string s = n > 0 && texto != nullptr ? Utf8(std::wstring_view(texto, n)) : std::string();
  ::LocalFree(texto);
  // Some texts hold a place for a name ("%1 is not a valid Win32 application"), filled in only
  // by the caller that knows it; the clerk never reads a literal "%1". Callers put the name
  // before the text.
  std::string limpo;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 1 < s.size() && s[i + 1] >= '1' && s[i + 1] <= '9') {
      ++i;
      while (i + 1 < s.size() && s[i + 1] >= '0' && s[i + 1] <= '9') ++i;
      // A format after the number: "%1!s!".
      if (i + 1 < s.size() && s[i + 1] == '!') {
        const auto fim = s.find('!', i + 2);
        if (fim != std::string::npos) i = fim;
      }
      while (i + 1 < s.size() && s[i + 1] == ' ' && (limpo.empty() || limpo.back() == ' ')) ++i;
      continue;
    }
    limpo += s[i];
  }
  s = std::move(limpo);
  while (!s.empty() && aparar.find(s.back()) != std::string_view::npos) s.pop_back();
  return s;
}

}  // namespace platform
