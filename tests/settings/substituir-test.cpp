// Saving settings on either system: the new file is renamed over the one there (which Windows'
// plain rename refuses), under a user folder with accents, never through a link.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../ArquivosTeste.h"
#include "platform/ChamadasDeArquivo.h"
#include "settings/ArquivosDoPrograma.h"
#include "settings/IniFile.h"

namespace fs = std::filesystem;
using settings::IniFile;

namespace {

using teste::CriarLink;
using teste::Ler;

struct Substituir : ::testing::Test {
  fs::path pasta;
  Substituir() {
    // As C:\Users\José\AppData\Roaming\Morvek Etiquetas.
    pasta = teste::PastaDoJose("etq-") / "Morvek Etiquetas";
    fs::create_directories(pasta);
  }
  ~Substituir() override {
    std::error_code ec;
    fs::remove_all(pasta.parent_path(), ec);
  }
  int Entradas() const {
    int n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(pasta)) ++n;
    return n;
  }
};

TEST_F(Substituir, GravarDeNovoSubstituiOArquivoExistenteInteiro) {
  const fs::path ini = pasta / "morvek-etiquetas.ini";
  IniFile(ini).EscreverString("Configuracao", "Porta", "COM1");
  IniFile(ini).EscreverString("Configuracao", "Porta", "VER:C:/Jos\xC3\xA9");
  IniFile(ini).EscreverString("Configuracao", "Avanco", "600");
  EXPECT_EQ(Ler(ini), "[Configuracao]\nPorta=VER:C:/Jos\xC3\xA9\nAvanco=600\n");
  EXPECT_EQ(IniFile(ini).LerString("Configuracao", "Porta", ""), "VER:C:/Jos\xC3\xA9");
  EXPECT_EQ(Entradas(), 1) << "no temporary file is left beside the new file";

  // The connection file's way: bytes replaced as they are, line ends included.
  settings::SubstituirArquivo(ini, "[MORVEKEMPRESARIAL]\r\nDatabase=x\r\n");
  EXPECT_EQ(*settings::LerArquivoComum(ini), "[MORVEKEMPRESARIAL]\r\nDatabase=x\r\n");
  EXPECT_EQ(Entradas(), 1);
}

TEST_F(Substituir, PastaAusenteEhErroQueNomeiaOArquivoENaoDeixaNada) {
  const fs::path ini = pasta / "nao" / "morvek-etiquetas.ini";
  try {
    settings::SubstituirArquivo(ini, "x");
    FAIL() << "gravou numa pasta que não existe";
  } catch (const settings::EArquivo& e) {
    EXPECT_NE(std::string(e.what()).find(ini.string()), std::string::npos) << e.what();
  }
  EXPECT_EQ(Entradas(), 0);
  EXPECT_FALSE(settings::LerArquivoComum(ini));
  // A folder where a file should be is refused by name.
  fs::create_directories(pasta / "dbxconnections.ini");
  try {
    settings::LerArquivoComum(pasta / "dbxconnections.ini");
    FAIL() << "leu uma pasta";
  } catch (const settings::EArquivo& e) {
    EXPECT_NE(std::string(e.what()).find("é uma pasta"), std::string::npos) << e.what();
  }
}

TEST_F(Substituir, LinkNoNomeEhSubstituidoNaoSeguido) {
  const fs::path alheio = pasta.parent_path() / "alheio.ini";
  const fs::path ini = pasta / "morvek-etiquetas.ini";
  std::ofstream(alheio) << "[Configuracao]\nPorta=LPT1\n";
  if (!CriarLink(alheio, ini)) GTEST_SKIP() << "este sistema não cria links aqui";
  IniFile(ini).EscreverString("Configuracao", "Avanco", "600");
  EXPECT_EQ(platform::EstadoDoNome(ini)->tipo, platform::TipoArquivo::Comum);
  // What the link named is not read either: it could be any private file of the user's.
  EXPECT_EQ(Ler(ini), "[Configuracao]\nAvanco=600\n");
  EXPECT_EQ(Ler(alheio), "[Configuracao]\nPorta=LPT1\n");
}

}  // namespace
