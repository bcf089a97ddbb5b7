#include "platform/Ambiente.h"

#include <windows.h>

#include <stdlib.h>

namespace platform {

namespace {

// The narrow environment is in the C runtime's code page: the wide one holds every character.
std::wstring Largo(const std::string& utf8) {
  if (utf8.empty()) return {};
  const int n = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring w(static_cast<std::size_t>(n), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), w.data(), n);
  return w;
}

std::string Utf8(const wchar_t* w) {
  const int n = ::WideCharToMultiByte(CP_UTF8, 0, w, -1, nullptr, 0, nullptr, nullptr);
  if (n <= 1) return {};
  std::string s(static_cast<std::size_t>(n), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, w, -1, s.data(), n, nullptr, nullptr);
  s.resize(static_cast<std::size_t>(n) - 1);
  return s;
}

}  // namespace

void DefinirVariavel(const char* nome, const std::string& valor) {
  ::_wputenv_s(Largo(nome).c_str(), Largo(valor).c_str());
}

std::optional<std::string> LerVariavel(const char* nome) {
  const wchar_t* v = ::_wgetenv(Largo(nome).c_str());
  if (v == nullptr) return std::nullopt;
  return Utf8(v);
}

}  // namespace platform
