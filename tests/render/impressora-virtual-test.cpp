// The virtual printer through the real label printer component: a "VER:" port turns every
// Imprimir into numbered PNG files that hold what the printer would print.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <QImage>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <string>

#include "Apoio.h"
#include "etq/MvkETQ.h"
#include "render/ImpressoraVirtual.h"

namespace fs = std::filesystem;
using namespace render;

namespace {

fs::path PastaTemporaria(const std::string& nome) {
  auto p = fs::temp_directory_path() /
           ("etq-ver-" + std::to_string(::getpid()) + "-" + nome);
  fs::remove_all(p);
  return p;
}

void ImprimirArroz(etq::TMvkETQ& etq, const std::string& nome = "ARROZ") {
  etq.ImprimirTexto(etq::TMvkETQOrientacao::orNormal, 2, 1, 2, 180, 50, nome, 0, false);
  etq.ImprimirBarras(etq::TMvkETQOrientacao::orNormal, "F", "3", "3", 20, 70, "7891234567895",
                     70, etq::TMvkETQBarraExibeCodigo::becPadrao);
  etq.Imprimir(1, 600);
}

OpcoesRender Opcoes52x25() {
  OpcoesRender o;
  o.geometria = GeometriaDaFolha(Folha::Duas52x25);
  return o;
}

TEST(ImpressoraVirtual, CadaImprimirGravaPngsNumeradosSemSobrescrever) {
  const fs::path pasta = PastaTemporaria("numeracao");
  fs::create_directories(pasta);
  {
    std::ofstream antigo(pasta / "etiqueta-0002.png");
    antigo << "de outra vez";
  }

  etq::TMvkETQ etq;
  etq.SetModelo(etq::TMvkETQModelo::etqPpla);
  etq.SetLimparMemoria(true);
  // The port is named before the virtual printer is installed, as a settings file would.
  etq.SetPorta("ver:" + pasta.string());
  InstalarImpressoraVirtual(etq.Device(), Opcoes52x25());
  etq.Ativar();
  ImprimirArroz(etq);
  ImprimirArroz(etq, "FEIJAO");
  etq.Desativar();
  etq.Ativar();  // a new port object: numbers still go on past the files there
  ImprimirArroz(etq, "MILHO");
  etq.Desativar();

  for (const char* arquivo : {"etiqueta-0001.png", "etiqueta-0003.png", "etiqueta-0004.png"}) {
    SCOPED_TRACE(arquivo);
    QImage img;
    ASSERT_TRUE(img.load(QString::fromStdString((pasta / arquivo).string()), "PNG"));
    EXPECT_EQ(img.size(), QSize(855, 200));
    EXPECT_EQ(img.text("Quantidade"), "1");
    EXPECT_TRUE(apoio::LeCodigo(img, apoio::Simbologia::EAN13, "7891234567895"));
  }
  std::ifstream antigo(pasta / "etiqueta-0002.png");
  std::string conteudo((std::istreambuf_iterator<char>(antigo)), {});
  EXPECT_EQ(conteudo, "de outra vez");
  EXPECT_FALSE(fs::exists(pasta / "etiqueta-0005.png"));
  EXPECT_FALSE(fs::exists(pasta / "problemas.txt"));
  fs::remove_all(pasta);
}

TEST(ImpressoraVirtual, ProblemasDoFluxoVaoParaUmArquivoAoLadoDasImagens) {
  const fs::path pasta = PastaTemporaria("problemas");
  etq::TMvkETQ etq;
  etq.SetModelo(etq::TMvkETQModelo::etqPpla);
  InstalarImpressoraVirtual(etq.Device(), Opcoes52x25());
  etq.SetPorta("VER:" + pasta.string());
  etq.Ativar();
  etq.ImprimirBarras(etq::TMvkETQOrientacao::orNormal, "F", "3", "3", 20, 70, "7891234567890",
                     70, etq::TMvkETQBarraExibeCodigo::becPadrao);
  etq.Imprimir(2, 0);
  etq.Desativar();

  QImage img;
  ASSERT_TRUE(img.load(QString::fromStdString((pasta / "etiqueta-0001.png").string())));
  EXPECT_EQ(img.text("Quantidade"), "2");
  std::ifstream f(pasta / "problemas.txt");
  std::string texto((std::istreambuf_iterator<char>(f)), {});
  EXPECT_NE(texto.find("etiqueta-0001.png: quantidade 2"), std::string::npos) << texto;
  EXPECT_NE(texto.find("EAN-13"), std::string::npos) << texto;
  fs::remove_all(pasta);
}

TEST(ImpressoraVirtual, NomesDePorta) {
  fs::path pasta;
  EXPECT_TRUE(EhPortaVirtual("VER:/tmp/x", &pasta));
  EXPECT_EQ(pasta, fs::path("/tmp/x"));
  EXPECT_TRUE(EhPortaVirtual("Ver:saida"));
  EXPECT_FALSE(EhPortaVirtual("VER:"));
  EXPECT_FALSE(EhPortaVirtual("VERDE.txt"));
  EXPECT_FALSE(EhPortaVirtual("FILE:VER:/tmp/x"));

  // Other names keep their own kinds with the virtual printer installed.
  etq::TMvkDevice d;
  InstalarImpressoraVirtual(d, OpcoesRender{});
  d.SetPorta("TCP:127.0.0.1:9100");
  EXPECT_EQ(d.Tipo(), etq::TMvkDeviceType::dtTCP);
  d.SetPorta("/tmp/saida.prn");
  EXPECT_EQ(d.Tipo(), etq::TMvkDeviceType::dtFile);
}

TEST(ImpressoraVirtual, PastaQueNaoPodeSerCriadaFalhaAoAtivar) {
  const fs::path arquivo = PastaTemporaria("arquivo");
  { std::ofstream(arquivo) << "x"; }
  etq::TMvkETQ etq;
  etq.SetModelo(etq::TMvkETQModelo::etqPpla);
  InstalarImpressoraVirtual(etq.Device(), OpcoesRender{});
  etq.SetPorta("VER:" + (arquivo / "sub").string());
  try {
    etq.Ativar();
    FAIL() << "activated";
  } catch (const etq::EMvkETQ& e) {
    EXPECT_NE(std::string(e.what()).find("não foi possível criar a pasta"), std::string::npos)
        << e.what();
  }
  fs::remove(arquivo);
}


// A folder is one job's: a second job waits for it and then fails clearly; pictures are created
// only under free names, so a link planted in the folder is never written through and two
// writers never share a number.
TEST(ImpressoraVirtual, UmTrabalhoPorPastaENenhumLinkSeguido) {
  const fs::path pasta = PastaTemporaria("trava");
  fs::create_directories(pasta);
  const fs::path alvo = PastaTemporaria("alvo-do-link");
  fs::create_symlink(alvo, pasta / "etiqueta-0001.png");

  etq::TMvkETQ primeiro, segundo;
  for (auto* e : {&primeiro, &segundo}) {
    e->SetModelo(etq::TMvkETQModelo::etqPpla);
    e->SetPorta("VER:" + pasta.string());
    InstalarImpressoraVirtual(e->Device(), Opcoes52x25());
  }
  segundo.Device().TempoLimitePorta = 300;
  primeiro.Ativar();
  ImprimirArroz(primeiro);
  try {
    segundo.Ativar();
    FAIL() << "two jobs on one folder";
  } catch (const etq::EMvkETQ& e) {
    EXPECT_EQ(std::string(e.what()),
              "Porta VER:" + pasta.string() + " em uso por outro trabalho de impressão (esperou 1 s)");
  }
  primeiro.Desativar();
  EXPECT_FALSE(fs::exists(alvo));
  EXPECT_TRUE(fs::is_symlink(pasta / "etiqueta-0001.png"));
  EXPECT_FALSE(QImage(QString::fromStdString((pasta / "etiqueta-0002.png").string())).isNull());

  // Two writers at once, both starting from number 1, without the folder's lock.
  constexpr int kCada = 20;
  auto gravar = [&] {
    Resultado r;
    r.formularios.resize(kCada);
    for (auto& f : r.formularios) f.imagem = QImage(8, 8, QImage::Format_Mono);
    int proximo = 1;
    return GravarPng(r, pasta, proximo).size();
  };
  auto contar = [&] {
    std::size_t n = 0;
    for (const auto& e : fs::directory_iterator(pasta))
      n += e.path().extension() == ".png" && !fs::is_symlink(e.symlink_status());
    return n;
  };
  const std::size_t antes = contar();
  auto outro = std::async(std::launch::async, gravar);
  EXPECT_EQ(gravar(), std::size_t{kCada});
  EXPECT_EQ(outro.get(), std::size_t{kCada});
  EXPECT_EQ(contar(), antes + 2 * kCada);
  fs::remove_all(pasta);
}

}  // namespace

namespace {

std::string Conteudo(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(f)), {});
}

// The files of a folder by name, with their bytes.
std::map<std::string, std::string> Arquivos(const fs::path& pasta) {
  std::map<std::string, std::string> r;
  for (const auto& e : fs::directory_iterator(pasta))
    r[e.path().filename().string()] = Conteudo(e.path());
  return r;
}

int Rodar(const std::string& comando) {
  const int s = std::system((comando + " >/dev/null 2>&1").c_str());
  return WIFEXITED(s) ? WEXITSTATUS(s) : -1;
}

}  // namespace

TEST(ImpressoraVirtual, EtqVerCliVerEPortaVerDesenhamOMesmo) {
  // A stream with good forms, problems and an element that cannot be drawn, into three folders:
  // the same pictures, the same problemas.txt, the same exit status.
  const fs::path fluxo = fs::path(ETQ_FLUXOS) / "problemas.prn";
  const fs::path bin = fs::read_symlink("/proc/self/exe").parent_path();
  const fs::path raiz = PastaTemporaria("tres-caminhos");
  fs::create_directories(raiz);

  PortaVirtual porta("VER:" + (raiz / "porta").string(), raiz / "porta", OpcoesRender{});
  porta.Abrir();
  porta.Escrever(Conteudo(fluxo));
  porta.Fechar();
  EXPECT_EQ(Rodar((bin / "etq-ver").string() + " " + fluxo.string() + " --saida " +
                  (raiz / "etq-ver").string()),
            0);
  EXPECT_EQ(Rodar((bin / "morvek-etiquetas-cli").string() + " ver " + fluxo.string() +
                  " --saida " + (raiz / "cli").string()),
            0);

  const auto esperado = Arquivos(raiz / "porta");
  ASSERT_TRUE(esperado.count("etiqueta-0001.png"));
  ASSERT_TRUE(esperado.count("problemas.txt"));
  EXPECT_NE(esperado.at("problemas.txt").find("NENHUMA"), std::string::npos);
  EXPECT_EQ(Arquivos(raiz / "etq-ver"), esperado);
  EXPECT_EQ(Arquivos(raiz / "cli"), esperado);

  // A file that cannot be read: status 1 from both, no folder made.
  EXPECT_EQ(Rodar((bin / "etq-ver").string() + " " + (raiz / "nada.prn").string() + " --saida " +
                  (raiz / "x").string()),
            1);
  EXPECT_EQ(Rodar((bin / "morvek-etiquetas-cli").string() + " ver " + (raiz / "nada.prn").string() +
                  " --saida " + (raiz / "x").string()),
            1);
  EXPECT_FALSE(fs::exists(raiz / "x"));
  fs::remove_all(raiz);
}
