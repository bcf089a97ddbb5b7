// Files on both systems: created only where no name exists, renamed over an existing name (also
// while it is open, as the print log is), judged on the open handle, never written through a
// link, locked with a bound, under a folder whose name has accents.
#include "platform/ChamadasDeArquivo.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>

#include "../ArquivosTeste.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

using teste::CriarLink;
using teste::Ler;

// A folder of its own per test, named with accents as a Brazilian user's folder is.
struct Arquivos : ::testing::Test {
  fs::path pasta;
  Arquivos() {
    pasta = teste::PastaDoJose("etq-arquivos-");
  }
  ~Arquivos() override {
    std::error_code ec;
    fs::remove_all(pasta, ec);
  }
};

TEST(CaminhoUtf8, GuardaOsAcentosDoTexto) {
  const std::string texto = "C:/users/Jos\xC3\xA9/A\xC3\xA7\xC3\xA3o";
  const fs::path p = platform::CaminhoUtf8(texto);
  EXPECT_TRUE(p.filename() == fs::path(u8"Ação"));
  EXPECT_EQ(p.string(), texto);
}

TEST_F(Arquivos, CriaSoOndeNaoHaNomeEGravaLeSincroniza) {
  const fs::path novo = pasta / platform::CaminhoUtf8("etiqueta-\xC3\xA7.txt");
  std::error_code erro;
  platform::Arquivo a = platform::CriarNovo(novo, 0666, erro);
  ASSERT_TRUE(a.Aberto()) << erro.message();
  EXPECT_FALSE(platform::Escrever(a, "primeiro\r\n"));
  EXPECT_FALSE(platform::Sincronizar(a));
  EXPECT_FALSE(a.Fechar());
  EXPECT_EQ(Ler(novo), "primeiro\r\n");

  // A second creation of the same name fails and leaves the file alone.
  const platform::Arquivo b = platform::CriarNovo(novo, 0666, erro);
  EXPECT_FALSE(b.Aberto());
  EXPECT_EQ(erro, std::errc::file_exists) << erro.message();
  EXPECT_EQ(Ler(novo), "primeiro\r\n");

  const platform::Arquivo lido = platform::AbrirParaLer(novo, erro);
  ASSERT_TRUE(lido.Aberto()) << erro.message();
  std::string texto;
  EXPECT_FALSE(platform::LerTudo(lido, texto));
  EXPECT_EQ(texto, "primeiro\r\n");
  const auto estado = platform::Estado(lido);
  ASSERT_TRUE(estado);
  EXPECT_EQ(estado->tipo, platform::TipoArquivo::Comum);
  EXPECT_EQ(estado->tamanho, 10u);

  // Nothing there: the error says so.
  const platform::Arquivo ausente = platform::AbrirParaLer(pasta / "nada", erro);
  EXPECT_FALSE(ausente.Aberto());
  EXPECT_EQ(erro, std::errc::no_such_file_or_directory) << erro.message();
  EXPECT_FALSE(erro.message().empty());
}

TEST_F(Arquivos, IdentidadeEhDoArquivoNaoDoNome) {
  std::ofstream(pasta / "a") << "a";
  std::ofstream(pasta / "b") << "b";
  std::error_code erro;
  const platform::Arquivo a = platform::AbrirParaLer(pasta / "a", erro);
  const platform::Arquivo b = platform::AbrirParaLer(pasta / "b", erro);
  ASSERT_TRUE(a.Aberto() && b.Aberto());
  const auto ea = platform::Estado(a), eb = platform::Estado(b);
  const auto nomeA = platform::EstadoDoNome(pasta / "a");
  ASSERT_TRUE(ea && eb && nomeA);
  EXPECT_TRUE(nomeA->MesmoArquivo(*ea));
  EXPECT_FALSE(nomeA->MesmoArquivo(*eb));
  EXPECT_FALSE(platform::EstadoDoNome(pasta / "c"));

  // A folder opens to read, and says what it is.
  const platform::Arquivo p = platform::AbrirParaLer(pasta, erro);
  ASSERT_TRUE(p.Aberto()) << erro.message();
  ASSERT_TRUE(platform::Estado(p));
  EXPECT_EQ(platform::Estado(p)->tipo, platform::TipoArquivo::Pasta);
}

// Windows' rename refuses an existing target and a file that is open: the log is renamed over
// its older copy while it is open for appending (here and maybe by another program).
TEST_F(Arquivos, RenomeiaPorCimaDeUmArquivoExistenteMesmoAberto) {
  const fs::path log = pasta / "etq.txt", antigo = pasta / "etq.txt.1";
  std::ofstream(antigo) << "mais antigo";
  std::error_code erro;
  platform::Arquivo aberto = platform::AbrirParaAcrescentar(log, 0600, erro);
  ASSERT_TRUE(aberto.Aberto()) << erro.message();
  EXPECT_FALSE(platform::Escrever(aberto, "cheio\r\n"));
  platform::Arquivo outro = platform::AbrirParaAcrescentar(log, 0600, erro);
  ASSERT_TRUE(outro.Aberto()) << erro.message();

  erro = platform::Renomear(log, antigo);
  ASSERT_FALSE(erro) << erro.message();
  EXPECT_EQ(Ler(antigo), "cheio\r\n");
  EXPECT_FALSE(fs::exists(log));
  // What was open follows the file to its new name; the name starts afresh.
  EXPECT_FALSE(platform::Escrever(outro, "tarde\r\n"));
  const platform::Arquivo novo = platform::AbrirParaAcrescentar(log, 0600, erro);
  ASSERT_TRUE(novo.Aberto()) << erro.message();
  EXPECT_FALSE(platform::Escrever(novo, "novo\r\n"));
  aberto.Fechar();
  outro.Fechar();
  EXPECT_EQ(Ler(antigo), "cheio\r\ntarde\r\n");
  EXPECT_EQ(Ler(log), "novo\r\n");
}

// A link planted at the name is never opened through nor written through; renaming over it
// replaces the link, not what it names.
TEST_F(Arquivos, LinkNoNomeNaoEhSeguido) {
  const fs::path alvo = pasta / "alheio", link = pasta / "etq.txt";
  std::ofstream(alvo) << "alheio";
  if (!CriarLink(alvo, link)) GTEST_SKIP() << "este sistema não cria links aqui";
  ASSERT_TRUE(platform::EstadoDoNome(link));
  EXPECT_EQ(platform::EstadoDoNome(link)->tipo, platform::TipoArquivo::Link);

  std::error_code erro;
  EXPECT_FALSE(platform::AbrirParaAcrescentar(link, 0600, erro).Aberto());
  EXPECT_TRUE(erro);
  EXPECT_FALSE(platform::CriarNovo(link, 0666, erro).Aberto());
  EXPECT_EQ(erro, std::errc::file_exists) << erro.message();

  const fs::path temporario = pasta / "novo";
  std::ofstream(temporario) << "novo";
  ASSERT_FALSE(platform::Renomear(temporario, link));
  EXPECT_EQ(platform::EstadoDoNome(link)->tipo, platform::TipoArquivo::Comum);
  EXPECT_EQ(Ler(link), "novo");
  EXPECT_EQ(Ler(alvo), "alheio");
}

// Another open of the file holding the lock, as another program would: the wait ends at its
// bound or when asked to, and the lock is had once released. Reading and appending go on.
TEST_F(Arquivos, TravaDeArquivoEsperaComLimiteEDesiste) {
  const fs::path log = pasta / "etq.txt";
  std::error_code erro;
  platform::Arquivo dono = platform::AbrirParaAcrescentar(log, 0600, erro);
  const platform::Arquivo outro = platform::AbrirParaAcrescentar(log, 0600, erro);
  ASSERT_TRUE(dono.Aberto() && outro.Aberto());
  ASSERT_EQ(platform::TravarArquivo(dono, 0ms, nullptr), platform::Trava::Obtida);

  EXPECT_EQ(platform::TravarArquivo(outro, 50ms, nullptr), platform::Trava::Ocupada);
  int perguntas = 0;
  EXPECT_EQ(platform::TravarArquivo(outro, 60s, [&] { return ++perguntas == 3; }),
            platform::Trava::Ocupada);
  EXPECT_EQ(perguntas, 3);
  EXPECT_FALSE(platform::Escrever(outro, "sem trava\r\n"));
  EXPECT_EQ(Ler(log), "sem trava\r\n");

  dono.Fechar();
  EXPECT_EQ(platform::TravarArquivo(outro, 1s, nullptr), platform::Trava::Obtida);
}

// The virtual printer's folder: one holder at a time, while pictures are still created in it
// and it can be listed.
TEST_F(Arquivos, TravaDePastaUmDonoPorVez) {
  std::error_code erro;
  platform::Arquivo primeira, segunda;
  ASSERT_EQ(platform::TravarPasta(pasta, primeira, 0ms, nullptr, erro), platform::Trava::Obtida)
      << erro.message();
  EXPECT_EQ(platform::TravarPasta(pasta, segunda, 50ms, nullptr, erro), platform::Trava::Ocupada);
  EXPECT_FALSE(erro);
  EXPECT_FALSE(segunda.Aberto());
  EXPECT_EQ(platform::TravarPasta(pasta, segunda, 60s, [] { return true; }, erro),
            platform::Trava::Ocupada);

  platform::Arquivo figura = platform::CriarNovo(pasta / "etiqueta-0001.png", 0666, erro);
  ASSERT_TRUE(figura.Aberto()) << erro.message();
  figura.Fechar();
  int vistos = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(pasta)) ++vistos;
  EXPECT_EQ(vistos, 1);

  primeira.Fechar();
  EXPECT_EQ(platform::TravarPasta(pasta, segunda, 1s, nullptr, erro), platform::Trava::Obtida);

  // A folder that is not there says why.
  platform::Arquivo nenhuma;
  EXPECT_EQ(platform::TravarPasta(pasta / "nada", nenhuma, 1s, nullptr, erro),
            platform::Trava::SemSuporte);
  EXPECT_TRUE(erro);
}

}  // namespace
