// Where an installed copy keeps its files on Windows: settings roam with the user (%APPDATA%),
// the log and the demo data stay on this PC (%LOCALAPPDATA%), the shop's connection file serves
// every user (%PROGRAMDATA%), and the installer puts the pictures beside the programs.
#include "Locais.h"

#include "platform/ChamadasDeArquivo.h"
#include "platform/Pastas.h"

namespace settings {

namespace fs = std::filesystem;

namespace {

constexpr const char* kPrograma = "Morvek Etiquetas";

fs::path Pasta(const std::function<const char*(const char*)>& ambiente, const char* variavel,
               platform::PastaConhecida qual) {
  const char* v = ambiente(variavel);
  if (v != nullptr && *v != '\0') {
    if (fs::path p = platform::CaminhoUtf8(v); p.is_absolute()) return p / kPrograma;
  }
  return platform::Pasta(qual) / kPrograma;
}

}  // namespace

Locais LocaisDoAmbiente(const fs::path& pastaExecutavel,
                        const std::function<const char*(const char*)>& ambiente) {
  Locais l;
  l.executavel = pastaExecutavel;
  l.config = Pasta(ambiente, "APPDATA", platform::PastaConhecida::DadosDoUsuario);
  l.dados = Pasta(ambiente, "LOCALAPPDATA", platform::PastaConhecida::DadosLocais);
  l.estado = l.dados;
  l.sistema = Pasta(ambiente, "PROGRAMDATA", platform::PastaConhecida::DadosComuns);
  l.instalacao = pastaExecutavel;
  l.logNaPastaAtual = false;
  return l;
}

}  // namespace settings
