// Streams written from the printer manuals' facts (tests/render/fluxos/*.prn), one per thing a
// printer does with them: each is drawn as etq-ver, `cli ver` and VER: draw it, and the
// pictures, the element list and problemas.txt are held against the files kept beside the
// stream (NAME.esperado/). Run with ETQ_REGENERAR=1 to write those again; look at the pictures
// before committing them.
#include <gtest/gtest.h>

#include <QImage>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "Apoio.h"
#include "render/ImpressoraVirtual.h"
#include "render/Renderizador.h"
#include "../ArquivosTeste.h"

namespace fs = std::filesystem;
using namespace render;
using BarcodeFormat = apoio::Simbologia;

namespace {

// The 32-bit Qt rasterises a glyph's antialiased edge a shade apart here and there (one or two
// levels of 255, from its own arithmetic; two on a rotated scalable glyph); every other pixel,
// and every picture of the other builds, must match exactly.
constexpr int kTolerancia = sizeof(void*) == 4 ? 2 : 0;

// Where two pictures differ by more than `tolerancia` in a channel; empty when they match.
std::string Diferenca(const QImage& a, const QImage& b, int tolerancia) {
  if (a.size() != b.size())
    return "size " + std::to_string(a.width()) + "x" + std::to_string(a.height()) + " against " +
           std::to_string(b.width()) + "x" + std::to_string(b.height());
  const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
  int n = 0;
  std::string primeiro;
  for (int l = 0; l < x.height(); ++l)
    for (int c = 0; c < x.width(); ++c) {
      const QRgb p = x.pixel(c, l), q = y.pixel(c, l);
      if (std::abs(qRed(p) - qRed(q)) > tolerancia || std::abs(qGreen(p) - qGreen(q)) > tolerancia ||
          std::abs(qBlue(p) - qBlue(q)) > tolerancia) {
        if (n++ == 0) primeiro = "(" + std::to_string(c) + ", " + std::to_string(l) + ")";
      }
    }
  return n == 0 ? std::string() : std::to_string(n) + " pixels, the first at " + primeiro;
}

using teste::Ler;

struct Leitura {
  int formulario;  // from 0
  BarcodeFormat formato;
  const char* texto;
};

struct Caso {
  const char* nome;
  const char* oque;              // what the stream shows
  int formularios;
  std::vector<Leitura> leituras;  // bar codes a scanner reads back from the pictures
  bool comProblemas = false;      // the stream holds what the printer refuses, each named
  Perfil perfil = Perfil::Argox;
};

class PastaTemporaria {
public:
  PastaTemporaria() {
    // A fresh name: create_directory says false for one that is already there.
    std::random_device acaso;
    do {
      caminho_ = fs::temp_directory_path() / ("etq-fluxos-" + std::to_string(acaso()));
    } while (!fs::create_directory(caminho_));
  }
  ~PastaTemporaria() { fs::remove_all(caminho_); }
  const fs::path& operator()() const { return caminho_; }

private:
  fs::path caminho_;
};

}  // namespace

TEST(Fluxos, CadaFluxoDesenhaComoAImpressoraImprime) {
  const Caso casos[] = {
      {"rotacao", "2 desce lendo de cima para baixo, 4 sobe lendo de baixo para cima", 1,
       {{0, BarcodeFormat::Code128, "ROT4"}}},
      {"unidade", "sem STX m nem STX n: centésimos de polegada", 1, {}},
      {"fonte9", "subfontes 000 a 006, A04, A24, P10, S14 e 012", 1, {}},
      {"graficos", "linhas e caixas, campos de 4 dígitos (mm) e de 3 (pol)", 2, {}},
      {"imagens", "BMP com bytes CR e LF, PCX e BMP em hexadecimal, impressos por Y", 1, {}},
      {"padroes", "larguras 0 e altura 000", 1,
       {{0, BarcodeFormat::Code128, "PADRAO"}, {0, BarcodeFormat::Code39, "ABC39"},
        {0, BarcodeFormat::EAN13, "7891234567895"}}},
      {"code128", "A, B ou C no início escolhe o subconjunto e não é impresso", 4,
       {{0, BarcodeFormat::Code128, "ABC12"}, {1, BarcodeFormat::Code128, "123abc"},
        {2, BarcodeFormat::Code128, "123456"}, {3, BarcodeFormat::Code128, "xyz789"}}},
      {"comandos", "comandos válidos sem efeito na face, registro após STX L e D11, X e STX G",
       4, {}},
      {"d22", "D22 dobra cada elemento", 2,
       {{0, BarcodeFormat::EAN13, "7891234567895"}, {1, BarcodeFormat::EAN13, "7891234567895"}}},
      {"simbolos", "QR Code (W1D), UPC-E, Plessey; complementos, Telepen, HIBC, I 2 de 5, ITF-14", 4,
       {{0, BarcodeFormat::QRCode, "MORVEK ETIQUETAS 123"}, {1, BarcodeFormat::UPCE, "01234565"}}},
      {"problemas", "o desconhecido e o que não é desenhado, cada um nomeado", 1, {}, true},
      {"imagem-f", "imagens no formato F: registros numa linha, em várias, colados ao nome", 1,
       {}},
      {"cargas-recusadas", "carga de formato desconhecido, BMP imenso e BMP curto: "
       "cada uma nomeada, e a etiqueta seguinte desenhada", 3, {}, true},
      {"graficos-maiusculas", "L e B com campos de 3 dígitos ao lado de l e b", 1, {}},
      {"escalaveis", "fontes escaláveis: altura e largura em pontos (P) ou em pontos da "
       "impressora, multiplicadas, giradas, texto em hexadecimal (u)", 1, {}},
      {"qr-opcoes", "modelo, nível de correção, máscara e modo antes dos dados do QR", 3,
       {{0, BarcodeFormat::QRCode, "SS2401"}, {1, BarcodeFormat::QRCode, "QUALIDADE H"},
        {2, BarcodeFormat::QRCode, "MANUAL 123"}}},
      {"fonte9-tamanhos", "C08 e B10 em pontos; 007 a 010 são 24, 30, 36 e 48 pontos", 1, {}},
      {"desconhecidos", "fonte ';' e ':' e registro X ilegível: caixa cruzada e mensagem", 1,
       {}, true},
      {"multiplicadores", "multiplicadores minúsculos (a = 36) e STX XA", 1, {}},
      {"linha-longa", "uma linha de bytes altos citada só pelo começo", 1, {}, true},
      {"suave", "fonte suave proporcional: dois textos de 24 pontos na mesma linha", 1, {}},
      {"gondola-elgin", "gôndola com referência na Elgin: a referência sai pela borda de cima",
       1, {}, false, Perfil::Elgin},
      {"code128-funcoes", "códigos de função e de subconjunto (&A a &G) no Code 128, dígito "
       "ímpar no C", 6,
       {{0, BarcodeFormat::Code128, "TEST123"}, {1, BarcodeFormat::Code128, "12345678"},
        {2, BarcodeFormat::Code128, "abcXyz"}, {3, BarcodeFormat::Code128, "12345"},
        {4, BarcodeFormat::Code128, "0112345678901231"}, {5, BarcodeFormat::Code128, "x"}}},
      {"datamatrix", "correção, formato, linhas e colunas antes dos dados; a contagem de W1C; "
       "ECC 140 nomeada; CR LF dentro da contagem", 4,
       {{0, BarcodeFormat::DataMatrix, "DATAMAX"}, {1, BarcodeFormat::DataMatrix, "DATAMAX"},
        {2, BarcodeFormat::DataMatrix, "SIZED"}, {3, BarcodeFormat::DataMatrix, "DATA\r\nMAX"}},
       true},
      {"pdf417", "truncado ou normal, segurança, proporção, linhas e colunas antes dos dados; a "
       "contagem de Z, com um CR dentro dela", 3,
       {{0, BarcodeFormat::PDF417, "PDF417"}, {1, BarcodeFormat::PDF417, "PDF417"},
        {2, BarcodeFormat::PDF417, "PDF\r417"}}},
      {"maxicode", "código postal, país e classe antes da mensagem, com e sem o cabeçalho", 2,
       {}},
      {"imagem-img", "IMG em bytes e em hexadecimal, com repetição de linha, padrão e bytes "
       "soltos; um IMG curto nomeado e a etiqueta seguinte desenhada", 2, {}, true},
      {"code128-automatico", "W1J e W1I escolhem os subconjuntos; &G é FNC1", 3,
       {{0, BarcodeFormat::Code128, "ABC1234567"}, {1, BarcodeFormat::Code128, "12345678"},
        {2, BarcodeFormat::Code128, "12345\x1d" "10Z2133021AK"}}},
      {"gramatica", "texto antes do STX, comandos colados, espaços antes do registro, LF CR, "
       "E e STX L na mesma linha", 2, {}, true},
  };
  const char* regenerar = std::getenv("ETQ_REGENERAR");
  const bool gravar = regenerar != nullptr && std::string(regenerar) == "1";
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.nome) + ": " + c.oque);
    const fs::path fluxo = fs::path(ETQ_FLUXOS) / (std::string(c.nome) + ".prn");
    const fs::path esperado = fs::path(ETQ_FLUXOS) / (std::string(c.nome) + ".esperado");
    PastaTemporaria pasta;
    std::ostringstream lista, erros;
    OpcoesRender opcoes;
    AplicarPerfil(opcoes, c.perfil);
    ASSERT_EQ(VerArquivo(fluxo, pasta(), opcoes, "teste", lista, erros, true), 0)
        << erros.str();
    // The list names the pictures by the folder they went to: only their names are kept.
    std::string texto = lista.str();
    for (std::size_t i; (i = texto.find(pasta().string())) != std::string::npos;)
      texto.erase(i, pasta().string().size() + 1);  // and the separator after it
    const std::string problemas = Ler(pasta() / "problemas.txt");
    texto += "-- problemas.txt\n" + problemas;

    std::vector<QImage> imagens;
    for (int i = 1; fs::exists(pasta() / ("etiqueta-000" + std::to_string(i) + ".png")); ++i)
      imagens.emplace_back(QString::fromStdString(
          (pasta() / ("etiqueta-000" + std::to_string(i) + ".png")).string()));
    EXPECT_EQ(static_cast<int>(imagens.size()), c.formularios);
    // Every problem of a stream that should have none would show here first.
    if (!c.comProblemas) {
      EXPECT_EQ(problemas, "");
    } else {
      EXPECT_NE(problemas, "");
    }
    for (const auto& l : c.leituras) {
      ASSERT_LT(l.formulario, static_cast<int>(imagens.size()));
      EXPECT_TRUE(apoio::LeCodigo(imagens[l.formulario], l.formato, l.texto));
    }

    if (gravar) {
      fs::remove_all(esperado);
      fs::create_directories(esperado);
      std::ofstream(esperado / "saida.txt", std::ios::binary) << texto;
      for (std::size_t i = 0; i < imagens.size(); ++i)
        imagens[i].save(QString::fromStdString(
            (esperado / ("etiqueta-000" + std::to_string(i + 1) + ".png")).string()));
      continue;
    }
    ASSERT_TRUE(fs::exists(esperado / "saida.txt")) << esperado << ": run with ETQ_REGENERAR=1";
    EXPECT_EQ(texto, Ler(esperado / "saida.txt"));
    for (std::size_t i = 0; i < imagens.size(); ++i) {
      SCOPED_TRACE(i + 1);
      const QImage guardada(QString::fromStdString(
          (esperado / ("etiqueta-000" + std::to_string(i + 1) + ".png")).string()));
      EXPECT_EQ(Diferenca(imagens[i], guardada, kTolerancia), "");
    }
  }
}
