#pragma once
// The connection file ("dbxconnections.ini") among the folders a connection searches, in their
// order: beside the executable, the user's, the system's. Looked up at every connect until one
// succeeds, so a file put there while the program runs is found.

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace data {

// The first of `pastas` that holds the connection file, if any.
std::optional<std::filesystem::path> PastaComConexoes(const std::vector<std::filesystem::path>& pastas);

// The folder to read the connection file from. With one folder it is that one even without the
// file, so that the read names the one file missing; with more and none holding it, EBancoDados
// names every path tried.
std::filesystem::path PastaDasConexoes(const std::vector<std::filesystem::path>& pastas);

// The section `nomeConexao` of the connection file `arquivo`; EBancoDados when the file is not
// there or may not be read.
std::vector<std::pair<std::string, std::string>> LerConexao(const std::filesystem::path& arquivo,
                                                           const std::string& nomeConexao);

}  // namespace data
