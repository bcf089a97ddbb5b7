// Where an installed copy keeps its files on Linux: the user's XDG folders, /etc and the
// install's data folder beside the executables' prefix.
#include "Locais.h"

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

}  // namespace settings
