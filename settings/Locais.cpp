/*
 * Works out the paths of the program's files from a Locais built by LocaisDoAmbiente: the settings
 * file, the print log, the preview pictures' folder, the connection folders and the full list of
 * files a port must not overwrite. Functions share no state, but some change the disk.
 * ArquivoConfiguracao may create the config folder and rename the old settings file, ArquivoLog
 * and ArquivoLogReserva create the state folder, and PrepararTravasFirebird may set FIREBIRD_LOCK.
 */
#include "Locais.h"

#include <map>

#include "etq/MvkETQ.h"
#include "platform/Acesso.h"
#include "platform/Ambiente.h"
#include "platform/Pastas.h"

namespace settings {

namespace fs = std::filesystem;

Locais LocaisDoProcesso() {
  // The texts live here while LocaisDoAmbiente reads them; the first read of a name is kept.
  std::map<std::string, std::string> lidas;
  return LocaisDoAmbiente(platform::PastaDoExecutavel(), [&lidas](const char* nome) -> const char* {
    auto valor = platform::LerVariavel(nome);
    if (!valor) return nullptr;
    // std::map nodes never move, so each returned c_str() stays valid while later names are
    // inserted and until LocaisDoProcesso returns.
    return lidas.try_emplace(nome, std::move(*valor)).first->second.c_str();
  });
}

namespace {

// The window's file under its old name becomes the one every program reads, unless that is
// there already (then the old one is left alone, for the user to compare).
fs::path AdotarNomeAntigo(const fs::path& arquivo) {
  const fs::path antigo = arquivo.parent_path() / kArquivoConfiguracaoAntigo;
  std::error_code ec;
  // Skipped when `arquivo` already has the old name, since renaming it onto itself is pointless.
  // Errors go to `ec` and are ignored, so after a failed rename the path is still returned, to a
  // missing file.
  if (arquivo.filename() != kArquivoConfiguracaoAntigo && !fs::exists(arquivo, ec) &&
      fs::is_regular_file(antigo, ec))
    fs::rename(antigo, arquivo, ec);
  return arquivo;
}

}  // namespace

fs::path ArquivoConfiguracao(const Locais& l, const std::string& nome) {
  const fs::path aoLado = l.executavel / nome;
  std::error_code ec;
  // Any of these three files beside the executable marks a portable copy, which keeps its settings
  // there.
  if (fs::exists(aoLado, ec) || fs::exists(l.executavel / kArquivoConfiguracaoAntigo, ec) ||
      fs::exists(l.executavel / kArquivoConexoes, ec))
    return AdotarNomeAntigo(aoLado);
  // Made now, so that saving finds the folder.
  fs::create_directories(l.config, ec);
  return AdotarNomeAntigo(l.config / nome);
}

std::vector<ArquivoDoPrograma> ArquivosDoPrograma(const Locais& l) {
  std::vector<ArquivoDoPrograma> r;
  // Two folders times two names gives four settings entries, executable's first.
  for (const fs::path& pasta : {l.executavel, l.config})
    for (const char* nome : {kArquivoConfiguracao, kArquivoConfiguracaoAntigo})
      r.push_back({pasta / nome, "o arquivo de configurações"});
  for (const fs::path& pasta : PastasConexao(l))
    r.push_back({pasta / kArquivoConexoes, "o arquivo de conexão"});
  fs::path log = l.estado / kArquivoLog;
  r.push_back({log, "o log de impressão"});
  // `log` was copied into the previous entry, so only this one gets "etq.txt.1".
  r.push_back({log += ".1", "o log de impressão"});
  r.push_back({l.estado / kArquivoRetomada, "a nota do trabalho interrompido"});
  return r;
}

std::vector<fs::path> PastasConexao(const Locais& l) { return {l.executavel, l.config, l.sistema}; }

fs::path PastaRecursos(const Locais& l) {
  std::error_code ec;
  // A "Recursos" folder beside the executable means a portable copy; otherwise the install's data
  // folder is used.
  return fs::is_directory(l.executavel / "Recursos", ec) ? l.executavel : l.instalacao;
}

fs::path ArquivoLogReserva(const Locais& l) {
  std::error_code ec;
  fs::create_directories(l.estado, ec);
  return l.estado / kArquivoLog;
}

fs::path ArquivoLog(const Locais& l, fs::path atual, std::string* aviso) {
  if (aviso) aviso->clear();
  std::error_code ec;
  // If current_path fails, `atual` stays empty and the current folder is skipped.
  if (atual.empty()) atual = fs::current_path(ec);
  if (l.logNaPastaAtual && !atual.empty() && atual != atual.root_path() &&
      platform::PodeGravar(atual)) {
    const std::string recusa = etq::RecusaDoLog(atual / kArquivoLog);
    // The bare name is relative, so it follows the process's current folder.
    if (recusa.empty()) return kArquivoLog;
    if (aviso) *aviso = etq::AvisoLogRecusado(atual / kArquivoLog, recusa, ArquivoLogReserva(l));
  }
  return ArquivoLogReserva(l);
}

void PrepararTravasFirebird(const Locais& l) {
  // A non-empty FIREBIRD_LOCK is respected as is.
  if (const char* v = std::getenv("FIREBIRD_LOCK"); v != nullptr && *v != '\0') return;
  std::error_code ec;
  const fs::path padrao = "/tmp/firebird";
  if (!fs::exists(padrao, ec) || platform::PodeGravarEPercorrer(padrao)) return;
  const fs::path proprio = l.estado / "firebird";
  fs::create_directories(proprio, ec);
  platform::DefinirVariavel("FIREBIRD_LOCK", proprio.string());
}

std::string ListaCaminhos(const std::vector<fs::path>& caminhos) {
  std::string r;
  for (std::size_t i = 0; i < caminhos.size(); ++i) {
    // With three paths the result is 'a', 'b' e 'c'; with one it is 'a'; with none it is "".
    if (i > 0) r += i + 1 == caminhos.size() ? " e " : ", ";
    r += "'" + caminhos[i].string() + "'";
  }
  return r;
}

}  // namespace settings
