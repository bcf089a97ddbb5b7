#pragma once
// What the tests of files on both systems share: a folder of their own whose name has accents, as
// a Brazilian user's folder has, reading a file whole, a path as the program takes it, making a
// link where one can be made, and the message a failing step threw.

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "platform/ChamadasDeArquivo.h"

namespace teste {

namespace fs = std::filesystem;

// A new empty folder "<prefixo>José-<test name>" in the temporary folder.
inline fs::path PastaDoJose(const std::string& prefixo) {
  const fs::path p = fs::temp_directory_path() /
                     platform::CaminhoUtf8(prefixo + "Jos\xC3\xA9-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
  fs::remove_all(p);
  fs::create_directories(p);
  return p;
}

inline std::string Ler(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// A path as the program takes it: UTF-8, whatever the code page the test runs under.
inline std::string Utf8(const fs::path& p) {
  const auto u = p.u8string();
  return std::string(u.begin(), u.end());
}

// What `f` threw, or "" when it did not throw.
inline std::string Erro(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

// A link at `link` naming `alvo`; false when this system or its user cannot make one (Wine 8
// answers that it made a symbolic link and makes nothing).
inline bool CriarLink(const fs::path& alvo, const fs::path& link) {
#ifdef _WIN32
  if (!::CreateSymbolicLinkW(link.c_str(), alvo.c_str(), SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE))
    return false;
#else
  std::error_code ec;
  fs::create_symlink(alvo, link, ec);
  if (ec) return false;
#endif
  return Ler(link) == Ler(alvo);
}

}  // namespace teste
