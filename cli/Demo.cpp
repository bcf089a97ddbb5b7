#include "cli/Demo.h"

#include <fstream>
#include <ostream>
#include <vector>

#include "settings/ArquivosDoPrograma.h"
#include "settings/IniFile.h"
#include "settings/Locais.h"

namespace cli {

namespace fs = std::filesystem;

namespace {

constexpr const char* kBanco = "MORVEK.FDB";
constexpr const char* kConexao = "MORVEKEMPRESARIAL";

// The embedded engine opens a local file without a password.
std::string TextoConexao(const fs::path& banco, const fs::path& daLoja) {
  return "; The demo database, made by \"morvek-etiquetas-cli demo\". It is read before the shop's\r\n"
         "; own connection file (" + daLoja.string() + "): delete this file to go back\r\n"
         "; to the shop's database.\r\n"
         "[" + std::string(kConexao) + "]\r\n"
         "DriverName=Firebird\r\n"
         "Database=" + banco.string() + "\r\n"
         "User_Name=SYSDBA\r\n"
         "SQLDialect=3\r\n"
         "IsolationLevel=ReadCommitted\r\n"
         "WaitOnLocks=True\r\n";
}

// The connection files are read in order and the first found wins: a shop's file that the
// demo's now hides, or one read before it, is said, with how to go back.
void AvisarOutrasConexoes(const settings::Locais& l, const fs::path& conexoes, std::ostream& erros) {
  std::error_code ec;
  bool antes = true;
  for (const auto& pasta : settings::PastasConexao(l)) {
    const fs::path outro = pasta / settings::kArquivoConexoes;
    if (fs::equivalent(outro, conexoes, ec)) {
      antes = false;
      continue;
    }
    if (!fs::exists(outro, ec)) continue;
    if (antes) {
      erros << "morvek-etiquetas-cli: atenção: o programa continua lendo " << outro.string()
            << ", que vem antes de " << conexoes.string()
            << "; para usar a demonstração, renomeie-o ou rode com --pasta "
            << conexoes.parent_path().string() << '\n';
      return;
    }
    erros << "morvek-etiquetas-cli: atenção: o arquivo de conexão da loja, " << outro.string()
          << ", deixa de ser lido enquanto existir " << conexoes.string()
          << " (o do usuário vem antes); para voltar ao banco da loja, apague "
          << conexoes.string() << '\n';
    return;
  }
}

}  // namespace

int Demo(const fs::path& pasta, std::ostream& saida, std::ostream& erros) {
  const settings::Locais l = settings::LocaisDoProcesso();
  const std::vector<fs::path> origens = {l.executavel / "demo" / kBanco,
                                         l.instalacao / "demo" / kBanco};
  const fs::path pastaBanco = pasta.empty() ? l.dados : pasta;
  const fs::path pastaConexao = pasta.empty() ? l.config : pasta;
  const fs::path banco = fs::absolute(pastaBanco / kBanco);
  const fs::path conexoes = pastaConexao / settings::kArquivoConexoes;

  // A connection file of the user's own is never overwritten.
  const settings::IniFile ini(conexoes);
  if (ini.Existe()) {
    const std::string atual = ini.LerString(kConexao, "Database");
    if (atual != banco.string()) {
      erros << "morvek-etiquetas-cli: " << conexoes.string() << " já existe e aponta para '" << atual
            << "'; apague-o ou renomeie-o para criar a demonstração\n";
      return 1;
    }
  }

  std::error_code ec;
  if (!fs::exists(banco, ec)) {
    const fs::path* origem = nullptr;
    for (const auto& o : origens)
      if (fs::exists(o, ec)) {
        origem = &o;
        break;
      }
    if (origem == nullptr) {
      erros << "morvek-etiquetas-cli: banco de demonstração não encontrado em "
            << settings::ListaCaminhos(origens) << '\n';
      return 1;
    }
    fs::create_directories(pastaBanco, ec);
    // A new file of our own in the folder, renamed over the name: nothing planted there (a link
    // to another user's file, run as root) is written through, and no half database is left.
    try {
      const auto bytes = settings::LerArquivoComum(*origem);
      if (!bytes) throw settings::EArquivo("não foi possível ler " + origem->string());
      // The engine writes to the database even to read it.
      settings::SubstituirArquivo(banco, *bytes, 0600);
    } catch (const settings::EArquivo& e) {
      erros << "morvek-etiquetas-cli: não foi possível criar " << banco.string() << ": " << e.what()
            << '\n';
      return 1;
    }
    saida << "Banco de demonstração criado: " << banco.string() << '\n';
  } else {
    saida << "Banco de demonstração já existe: " << banco.string() << '\n';
  }

  if (!ini.Existe()) {
    fs::create_directories(pastaConexao, ec);
    try {
      settings::SubstituirArquivo(conexoes, TextoConexao(banco, l.sistema / settings::kArquivoConexoes));
    } catch (const settings::EArquivo& e) {
      erros << "morvek-etiquetas-cli: " << e.what() << '\n';
      return 1;
    }
    saida << "Arquivo de conexão criado: " << conexoes.string() << '\n';
  } else {
    saida << "Arquivo de conexão já aponta para a demonstração: " << conexoes.string() << '\n';
  }
  if (pasta.empty()) AvisarOutrasConexoes(l, conexoes, erros);
  return 0;
}

}  // namespace cli
