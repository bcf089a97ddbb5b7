/*
 * Finds the folder holding the connection file and reads one named section from it.
 * PastaDasConexoes picks the folder through PastaComConexoes, and LerConexao then opens the file
 * there, failing with EBancoDados on an empty name, a missing file or one that may not be read.
 */
#include "ArquivoDeConexoes.h"

#include "ConexaoFirebird.h"
#include "platform/Acesso.h"
#include "settings/IniFile.h"
#include "settings/Locais.h"

namespace data {

using settings::kArquivoConexoes;

std::optional<std::filesystem::path> PastaComConexoes(const std::vector<std::filesystem::path>& pastas) {
  for (const auto& p : pastas) {
    std::error_code ec;
    // The error_code form makes a folder that cannot be checked count as not holding the file,
    // instead of throwing.
    if (std::filesystem::exists(p / kArquivoConexoes, ec)) return p;
  }
  return std::nullopt;
}

std::filesystem::path PastaDasConexoes(const std::vector<std::filesystem::path>& pastas) {
  if (auto pasta = PastaComConexoes(pastas)) return std::move(*pasta);
  std::vector<std::filesystem::path> tentados;
  for (const auto& p : pastas) tentados.push_back(p / kArquivoConexoes);
  if (tentados.size() == 1) return pastas.front();  // the read names the one missing file
  // For example, with three folders and none holding the file, the message names the first path
  // and lists the other two.
  throw EBancoDados("Driver/Connection Registry File '" + tentados.front().string() +
                    "' not found; também procurado em " +
                    settings::ListaCaminhos({tentados.begin() + 1, tentados.end()}));
}

std::vector<std::pair<std::string, std::string>> LerConexao(const std::filesystem::path& arquivo,
                                                           const std::string& nomeConexao) {
  if (nomeConexao.empty()) throw EBancoDados("Connection name missing");
  const settings::IniFile ini(arquivo);
  // Existence is checked before readability, so a missing file is reported as not found rather
  // than as forbidden.
  if (!ini.Existe())
    throw EBancoDados("Driver/Connection Registry File '" + arquivo.string() + "' not found");
  // The system's file is for its group only: say so, rather than that it is empty.
  if (!platform::PodeLer(arquivo))
    throw EBancoDados("Sem permissão para ler o arquivo de conexão '" + arquivo.string() + "'");
  return ini.LerSecao(nomeConexao);
}

}  // namespace data
