#include "Locais.h"

#include "platform/Acesso.h"
#include "platform/Ambiente.h"
#include "platform/Pastas.h"
#include "settings/Instalacao.h"

namespace settings {

namespace fs = std::filesystem;

namespace {

constexpr const char* kPrograma = "morvek-etiquetas";

fs::path Casa(const std::function<const char*(const char*)>& ambiente) {
  if (const char* h = ambiente("HOME"); h != nullptr && *h != '\0') return h;
  if (fs::path p = platform::PastaPessoal(); !p.empty()) return p;
  return "/";
}

fs::path Xdg(const std::function<const char*(const char*)>& ambiente, const char* variavel,
             const fs::path& padrao) {
  const char* v = ambiente(variavel);
  // The base directory rules ignore a relative value.
  if (v != nullptr && *v != '\0' && fs::path(v).is_absolute()) return fs::path(v) / kPrograma;
  return padrao / kPrograma;
}

}  // namespace

Locais LocaisDoAmbiente(const fs::path& pastaExecutavel,
                        const std::function<const char*(const char*)>& ambiente) {
  const fs::path casa = Casa(ambiente);
  Locais l;
  l.executavel = pastaExecutavel;
  l.config = Xdg(ambiente, "XDG_CONFIG_HOME", casa / ".config");
  l.dados = Xdg(ambiente, "XDG_DATA_HOME", casa / ".local/share");
  l.estado = Xdg(ambiente, "XDG_STATE_HOME", casa / ".local/state");
  l.sistema = kPastaSistema;
  l.instalacao = (pastaExecutavel / kDadosRelativo).lexically_normal();
  return l;
}

Locais LocaisDoProcesso() { return LocaisDoAmbiente(platform::PastaDoExecutavel()); }

fs::path ArquivoConfiguracao(const Locais& l, const std::string& nome) {
  const fs::path aoLado = l.executavel / nome;
  std::error_code ec;
  if (fs::exists(aoLado, ec) || fs::exists(l.executavel / kArquivoConexoes, ec)) return aoLado;
  // Made now, so that saving finds the folder.
  fs::create_directories(l.config, ec);
  return l.config / nome;
}

std::vector<fs::path> PastasConexao(const Locais& l) { return {l.executavel, l.config, l.sistema}; }

fs::path PastaRecursos(const Locais& l) {
  std::error_code ec;
  return fs::is_directory(l.executavel / "Recursos", ec) ? l.executavel : l.instalacao;
}

fs::path ArquivoLog(const Locais& l, fs::path atual) {
  std::error_code ec;
  if (atual.empty()) atual = fs::current_path(ec);
  if (!atual.empty() && atual != atual.root_path() && platform::PodeGravar(atual))
    return kArquivoLog;
  fs::create_directories(l.estado, ec);
  return l.estado / kArquivoLog;
}

void PrepararTravasFirebird(const Locais& l) {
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
    if (i > 0) r += i + 1 == caminhos.size() ? " e " : ", ";
    r += "'" + caminhos[i].string() + "'";
  }
  return r;
}

}  // namespace settings
