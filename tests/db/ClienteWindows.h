#pragma once
// For the Windows tests of the client library: a connection folder of the test's own and the
// text of the error a call ends with.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "data/ConexaoFirebird.h"

namespace teste {

// A fresh folder holding a dbxconnections.ini whose Database is `banco`.
inline std::filesystem::path PastaComConexao(const std::string& banco) {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  const auto pasta = std::filesystem::temp_directory_path() /
                     (std::string("etq-") + info->test_suite_name() + "-" + info->name());
  std::filesystem::remove_all(pasta);
  std::filesystem::create_directories(pasta);
  std::ofstream(pasta / "dbxconnections.ini", std::ios::binary)
      << "[MORVEKEMPRESARIAL]\r\nDatabase=" << banco << "\r\nUser_Name=SYSDBA\r\n";
  return pasta;
}

inline std::string ErroBanco(const std::function<void()>& f) {
  try {
    f();
  } catch (const data::EBancoDados& e) {
    return e.what();
  }
  return "(no error)";
}

inline std::string Utf8(const std::filesystem::path& p) {
  const auto u = p.u8string();
  return std::string(u.begin(), u.end());
}

// The width of this edition's programs, and of the other's, as the clerk reads them.
inline const std::string kBits = sizeof(void*) == 8 ? "64" : "32";
inline const std::string kOutrosBits = sizeof(void*) == 8 ? "32" : "64";

// What the clerk is told to install when no client of the program's own width will do.
inline std::string InstalarCliente(const std::filesystem::path& programa) {
  return "instale o cliente do Firebird para Windows " + kBits + " bits (o instalador do Firebird, com a "
         "opção de cliente), ou copie o fbclient.dll de " + kBits + " bits para a pasta do programa (" +
         Utf8(programa) + ").";
}

// What the clerk reads first: the message's first line.
inline std::string PrimeiraLinha(const std::string& texto) { return texto.substr(0, texto.find('\n')); }

}  // namespace teste
