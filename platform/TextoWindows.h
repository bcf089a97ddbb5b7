#pragma once
// Text between the program's UTF-8 and Windows' UTF-16, and the system's own words for an error
// code. For the Windows sources only: the Linux build neither compiles nor needs it.

#include <string>
#include <string_view>

namespace platform {

// `utf8` in UTF-16, for the system's wide calls.
std::wstring Largo(std::string_view utf8);

// `w` in UTF-8.
std::string Utf8(std::wstring_view w);

// The terminated `w` in UTF-8; empty for a null pointer.
std::string Utf8(const wchar_t* w);

// The system's text for the error code `erro` (a GetLastError or WSAGetLastError value), in the
// system's language and in UTF-8, with every trailing character found in `aparar` removed and
// the places for a name ("%1") left out; empty when the system has no text for it.
std::string TextoDoSistema(unsigned long erro, std::string_view aparar = "\r\n ");

}  // namespace platform
