#pragma once
// A private folder per test with its own copy of the demo database and a connection file
// beside it, as an installed tool would have. Copies keep parallel tests apart: the embedded
// engine gives one process a database file at a time.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace teste {

namespace fs = std::filesystem;

inline fs::path NovaPasta(const std::string& prefixo) {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  auto p = fs::temp_directory_path() /
           (prefixo + "-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name());
  fs::remove_all(p);
  fs::create_directories(p);
  return p;
}

// Writes "dbxconnections.ini" into `pasta` with the given lines under [MORVEKEMPRESARIAL].
inline void EscreverConexoes(const fs::path& pasta, const std::string& linhas) {
  std::ofstream(pasta / "dbxconnections.ini", std::ios::binary)
      << "[MORVEKEMPRESARIAL]\r\n" << linhas;
}

inline std::string Erro(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "(no error)";
}

}  // namespace teste
