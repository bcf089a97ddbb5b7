// The settings file's reading and writing rules, and the activation of the label component.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "etq/MvkETQ.h"
#include "settings/Configuracao.h"
#include "settings/IniFile.h"
#include "settings/Locais.h"
#include "platform/ChamadasDeArquivo.h"
#include "../ArquivosTeste.h"

using namespace settings;
namespace fs = std::filesystem;

namespace {

using teste::Ler;

// Each test gets its own temporary folder, named from the process id and the test's name, so two
// tests or two runs never share a settings file; the destructor removes it again.
struct ArquivoConfiguracao : ::testing::Test {
  fs::path pasta;
  fs::path ini;

  ArquivoConfiguracao() {
    pasta = fs::temp_directory_path() /
            ("etq-cfg-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clearing first means files left under the same name by an earlier run cannot leak into this
    // test.
    fs::remove_all(pasta);
    fs::create_directories(pasta);
    // The expected path is built by CaminhoConfiguracao itself; the first test shows it only
    // appends ".ini" to the base given.
    ini = CaminhoConfiguracao(pasta / "morvek-etiquetas");
  }
  ~ArquivoConfiguracao() override { fs::remove_all(pasta); }

  // Binary mode writes the text byte for byte, so the "\r\n" line ends of the case-insensitive
  // test reach the file as given.
  void Escrever(const std::string& texto) { std::ofstream(ini, std::ios::binary) << texto; }
};

TEST_F(ArquivoConfiguracao, FicaAoLadoDoExecutavelComIniNoFim) {
  EXPECT_EQ(ini, pasta / "morvek-etiquetas.ini");
}

// A first start: no file, or keys left empty, give what the printer needs to print at once; only
// the port and the model are the clerk's to choose.
TEST_F(ArquivoConfiguracao, ChavesAusentesOuVaziasTomamOsPadroesDoPerfil) {
  struct Caso {
    const char* arquivo;  // nullptr: no file at all
    std::string temperatura, avanco;
    int dpi;
    bool limpar;
    int pausa;
  };
  // From a start of dpi 2 and an unticked memory box, a missing Dpi key or an empty one gives 0,
  // and a missing LimparMemoria key gives true. Only an empty LimparMemoria keeps false. "dpi300"
  // in case 4 gives 1.
  const Caso casos[] = {
      /* 0*/ {nullptr, "10", "600", 0, true, 1000},
      /* 1*/ {"[Configuracao]\nModelo=Elgin L42\n", "10", "600", 0, true, 1000},
      /* 2*/ {"[Configuracao]\nTemperatura=\nAvanco=\nDpi=\nPausa=\n", "10", "600", 0, true, 1000},
      // A box saved unticked is an empty value: it stays unticked.
      /* 3*/ {"[Configuracao]\nLimparMemoria=\n", "10", "600", 0, false, 1000},
      /* 4*/ {"[Configuracao]\nTemperatura=15\nAvanco=580\nDpi=dpi300\nPausa=0\n", "15", "580", 1, true, 0},
  };
  for (const auto& k : casos) {
    // The pointer difference is the case's index in the table.
    SCOPED_TRACE(&k - casos);
    // The previous case left a file behind; removing it is what makes case 0 a start with no file
    // at all.
    fs::remove(ini);
    if (k.arquivo) Escrever(k.arquivo);
    Configuracao c;  // the tab before the file is read
    c.dpi = 2;
    c.limparMemoria = false;
    LerConfiguracao(ini, c);
    EXPECT_EQ(c.porta, "");
    EXPECT_EQ(c.temperatura, k.temperatura);
    EXPECT_EQ(c.avanco, k.avanco);
    EXPECT_EQ(c.dpi, k.dpi);
    EXPECT_EQ(c.limparMemoria, k.limpar);
    EXPECT_EQ(c.pausa, k.pausa);
    EXPECT_EQ(c.nomeImagem, "");
  }
}

// Each value as the file holds it, and what the field becomes from a given starting state.
TEST_F(ArquivoConfiguracao, SoOTextoExatoEscolheModeloDpiEMemoria) {
  struct Caso {
    const char* linhas;
    int modeloAntes, dpiAntes;
    int modelo, dpi;
    bool limpar;
  };
  // Values are trimmed but compared with case. Known values map as follows: the Argox name gives
  // 0, "Elgin L42" gives 1, dpi203, dpi300 and dpi600 give 0, 1 and 2, and only "marcado" ticks
  // the box. An unknown model or dpi text keeps the starting value (case 2: -1 and 2 stay). An
  // empty Dpi gives 0 (case 4: 1 becomes 0). Any present LimparMemoria value other than "marcado"
  // gives false, even "Marcado".
  const Caso casos[] = {
      /* 0*/ {"Modelo=Argox OS-214 Plus ppla\nDpi=dpi600\nLimparMemoria=marcado\n", -1, 0, 0, 2, true},
      /* 1*/ {"Modelo=Elgin L42\nDpi=dpi300\n", 0, 0, 1, 1, true},
      /* 2*/ {"Modelo=elgin l42\nDpi=DPI300\nLimparMemoria=Marcado\n", -1, 2, -1, 2, false},
      /* 3*/ {"Modelo=elgin l42\n", 1, 0, 1, 0, true},
      /* 4*/ {"Modelo=\nDpi=\nLimparMemoria=\n", 0, 1, 0, 0, false},
      /* 5*/ {"Modelo=Elgin L42 \nDpi= dpi203\nLimparMemoria=sim\n", -1, 2, 1, 0, false},
  };
  for (std::size_t i = 0; i < std::size(casos); ++i) {
    const auto& k = casos[i];
    Escrever(std::string("[Configuracao]\n") + k.linhas);
    Configuracao c;
    c.modelo = k.modeloAntes;
    c.dpi = k.dpiAntes;
    LerConfiguracao(ini, c);
    EXPECT_EQ(c.modelo, k.modelo) << "case " << i;
    EXPECT_EQ(c.dpi, k.dpi) << "case " << i;
    EXPECT_EQ(c.limparMemoria, k.limpar) << "case " << i;
  }
}

// Section and key names match whatever their case, "\r\n" line ends are accepted, and values such
// as "Logo.PCX" keep their case.
TEST_F(ArquivoConfiguracao, NomesDeSecaoEChaveSemCaixaValoresComCaixa) {
  Escrever("[CONFIGURACAO]\r\nporta=RAW:Argox\r\nTEMPERATURA=12\r\navanco=580\r\nnomeimagem=Logo.PCX\r\n");
  Configuracao c;
  LerConfiguracao(ini, c);
  EXPECT_EQ(c.porta, "RAW:Argox");
  EXPECT_EQ(c.temperatura, "12");
  EXPECT_EQ(c.avanco, "580");
  EXPECT_EQ(c.nomeImagem, "Logo.PCX");
}

// The key order is fixed. An unticked box is written as an empty value, dpi 2 as "dpi600", and the
// untouched pause and threshold as their defaults 1000 and 500.
TEST_F(ArquivoConfiguracao, GravaAsChavesNaOrdemSemModeloQuandoNenhumFoiEscolhido) {
  Configuracao c;
  c.porta = "COM2";
  c.temperatura = "15";
  c.dpi = 2;
  c.avanco = "590";
  c.limparMemoria = false;
  GravarConfiguracao(ini, c);
  EXPECT_EQ(Ler(ini),
            "[Configuracao]\nPorta=COM2\nTemperatura=15\nDpi=dpi600\nAvanco=590\nNomeImagem=\n"
            "LimparMemoria=\nPausa=1000\nLimiteConfirmacao=500\nContinuarCarreira=\n");

  // A fresh Configuracao read back shows the empty values become false, and the absent Modelo
  // leaves modelo at -1.
  Configuracao lida;
  LerConfiguracao(ini, lida);
  EXPECT_FALSE(lida.limparMemoria);
  EXPECT_FALSE(lida.continuarCarreira);
  EXPECT_EQ(lida.modelo, -1);
  EXPECT_EQ(lida.porta, "COM2");
  EXPECT_EQ(lida.dpi, 2);
}

// The file already holds a comment and another section whose Porta must not be taken for the
// [Configuracao] one.
TEST_F(ArquivoConfiguracao, IdaEVoltaComModeloEMemoria) {
  Escrever("; feito a mao\n[Outra]\nPorta=X\n");
  Configuracao c;
  c.porta = "/tmp/saida.prn";
  c.modelo = 1;
  c.nomeImagem = "logo";
  c.continuarCarreira = true;
  GravarConfiguracao(ini, c);
  Configuracao lida;
  // Starting unticked shows that the default ticked box was written in a form the reader turns
  // back into true.
  lida.limparMemoria = false;
  LerConfiguracao(ini, lida);
  EXPECT_EQ(lida.porta, c.porta);
  EXPECT_EQ(lida.temperatura, "10");
  EXPECT_EQ(lida.modelo, 1);
  EXPECT_EQ(lida.dpi, 0);
  EXPECT_EQ(lida.avanco, "600");
  EXPECT_EQ(lida.nomeImagem, "logo");
  EXPECT_TRUE(lida.limparMemoria);
  EXPECT_TRUE(lida.continuarCarreira);
  // Other sections and comments survive a save.
  EXPECT_EQ(IniFile(ini).LerString("Outra", "Porta"), "X");
  EXPECT_NE(Ler(ini).find("; feito a mao"), std::string::npos);
}

// The pause and the confirmation threshold are numbers: anything else in the file, or a pause
// out of range, gives the default rather than a job that cannot start.
TEST_F(ArquivoConfiguracao, PausaELimiteLidosComoNumeroOuPadrao) {
  struct Caso {
    const char* linhas;
    int pausa, limite;
  };
  // The pause must lie in 0..60000, and the threshold in 0..2147483647, the largest int. One past
  // either limit (case 5), a negative, non-digit text or an empty value each gives the default.
  // Surrounding spaces are trimmed (case 3).
  const Caso casos[] = {
      /* 0*/ {"", 1000, 500},
      /* 1*/ {"Pausa=250\nLimiteConfirmacao=10000\n", 250, 10000},
      /* 2*/ {"Pausa=0\nLimiteConfirmacao=0\n", 0, 0},
      /* 3*/ {"Pausa= 300 \n", 300, 500},
      /* 4*/ {"Pausa=60000\nLimiteConfirmacao=2147483647\n", 60000, 2147483647},
      /* 5*/ {"Pausa=60001\nLimiteConfirmacao=2147483648\n", 1000, 500},
      /* 6*/ {"Pausa=-5\nLimiteConfirmacao=-1\n", 1000, 500},
      /* 7*/ {"Pausa=1s\nLimiteConfirmacao=1.000\n", 1000, 500},
      /* 8*/ {"Pausa=\nLimiteConfirmacao=\n", 1000, 500},
  };
  for (std::size_t i = 0; i < std::size(casos); ++i) {
    Escrever(std::string("[Configuracao]\n") + casos[i].linhas);
    Configuracao c;
    // A starting value of 7 tells a default apart from a field the read left untouched.
    c.pausa = 7;
    c.limiteConfirmacao = 7;
    LerConfiguracao(ini, c);
    EXPECT_EQ(c.pausa, casos[i].pausa) << "case " << i;
    EXPECT_EQ(c.limiteConfirmacao, casos[i].limite) << "case " << i;
  }
  // A zero pause and a small threshold survive a save and a read, so 0 is not taken as missing.
  Configuracao c;
  c.pausa = 0;
  c.limiteConfirmacao = 20;
  GravarConfiguracao(ini, c);
  Configuracao lida;
  LerConfiguracao(ini, lida);
  EXPECT_EQ(lida.pausa, 0);
  EXPECT_EQ(lida.limiteConfirmacao, 20);
}

TEST_F(ArquivoConfiguracao, PastaQueNaoSePodeEscreverDaAMensagemComOCaminho) {
  // The parent folder is never created, so the write must fail.
  const auto inacessivel = pasta / "nao-existe" / "morvek-etiquetas.ini";
  try {
    GravarConfiguracao(inacessivel, Configuracao{});
    FAIL() << "no error";
  } catch (const EEscritaIni& e) {
    EXPECT_EQ(std::string(e.what()), "Unable to write to " + inacessivel.string());
  }
  // A failed save leaves no file, not even an empty one.
  EXPECT_FALSE(fs::exists(inacessivel));
}

// ---- activation ----

struct Ativacao : ArquivoConfiguracao {
  // The destructor deactivates the component, so each test ends with it inactive even when an
  // expectation fails midway.
  etq::TMvkETQ etq;
  fs::path saida = pasta / "saida.prn";
  ~Ativacao() override { etq.Desativar(); }
};

// Activation maps dpi 1 to dpi300 and modelo 1 to the PPLA language. It copies the port and the
// memory flag and parses the heat text "15" into 15.
TEST_F(Ativacao, AplicaResolucaoModeloPortaEMemoriaEAtiva) {
  Configuracao c;
  c.dpi = 1;
  c.modelo = 1;  // Elgin: the same PPLA language
  c.porta = "FILE:" + saida.string();
  c.limparMemoria = false;
  c.avanco = "abc";  // the job reads the advance, activation does not
  c.temperatura = "15";
  AtivarImpressora(etq, c);
  EXPECT_TRUE(etq.Ativo());
  EXPECT_EQ(etq.DPI(), etq::TMvkETQDPI::dpi300);
  EXPECT_EQ(etq.Modelo(), etq::TMvkETQModelo::etqPpla);
  EXPECT_EQ(etq.Porta(), c.porta);
  EXPECT_FALSE(etq.LimparMemoria());
  EXPECT_EQ(etq.Temperatura(), 15);
}

// The heat typed on the tab reaches the printer as the start block's H command.
TEST_F(Ativacao, TemperaturaChegaAImpressora) {
  struct Caso {
    std::string temperatura;
    std::string esperado;  // the start block's heat line, or the error's first line
  };
  // The heat runs from 0 to 20 and is written as two digits ("5" gives "H05"). It sits between the
  // start sequence "\x02Q\r" and "D11\r", and 0 leaves no H line there. Bad text throws before
  // anything is printed.
  const Caso casos[] = {
      /* 0*/ {"15", "H15\r"},
      /* 1*/ {"5", "H05\r"},
      /* 2*/ {"20", "H20\r"},
      /* 3*/ {"0", ""},  // no heat command at all
      /* 4*/ {"abc", "Temperatura: 'abc' não é um número inteiro"},
      /* 5*/ {"", "Temperatura: o campo está vazio; digite um número inteiro"},
      /* 6*/ {"21", "Temperatura deve ser de 0 a 20"},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.temperatura);
    etq::TMvkETQ e;
    fs::remove(saida);
    Configuracao c;
    c.modelo = 0;
    c.porta = "FILE:" + saida.string();
    c.temperatura = k.temperatura;
    try {
      AtivarImpressora(e, c);
      // One printed text and a job make the component emit the start block into the output file.
      e.ImprimirTexto(etq::TMvkETQOrientacao::orNormal, 2, 1, 1, 100, 100, "A");
      e.Imprimir(1, 600);
      const std::string fluxo = Ler(saida);
      // The whole start block is searched as one run, so the heat line must sit exactly between
      // those two commands.
      EXPECT_NE(fluxo.find("\x02Q\r" + k.esperado + "D11\r"), std::string::npos) << fluxo;
    } catch (const std::exception& erro) {
      const std::string m = erro.what();
      // Only the message's first line is compared; anything after the first '\n' is ignored.
      EXPECT_EQ(m.substr(0, m.find('\n')), k.esperado);
    }
    e.Desativar();
  }
}

// With no model chosen, the component keeps etqNenhum and still activates.
TEST_F(Ativacao, SemModeloALinguagemFicaComoEstava) {
  Configuracao c;
  c.porta = "FILE:" + saida.string();
  AtivarImpressora(etq, c);
  EXPECT_EQ(etq.Modelo(), etq::TMvkETQModelo::etqNenhum);
  EXPECT_TRUE(etq.Ativo());
}

// Activating again with the same port while still active is accepted; only a different port is
// refused.
TEST_F(Ativacao, ComponenteAindaAtivoSoRecusaOutraPorta) {
  Configuracao c;
  c.modelo = 0;
  c.porta = "FILE:" + saida.string();
  AtivarImpressora(etq, c);
  // An earlier job stopped with an error: the component is still active.
  EXPECT_NO_THROW(AtivarImpressora(etq, c));
  c.porta = "FILE:" + (pasta / "outra.prn").string();
  try {
    AtivarImpressora(etq, c);
    FAIL() << "no error";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Não é possível mudar a Porta com o Dispositivo Ativo");
  }
}


// The port time-out is set in the file by hand; the settings file itself is out of the port's
// reach, like the log.
TEST_F(Ativacao, TempoLimiteDaPortaEArquivoDeConfiguracaoProtegido) {
  struct Caso {
    std::string linha;
    int ms;
  };
  // The time-out is read in seconds and kept in milliseconds, with a default of 10000. The key
  // matches in any case and the value is trimmed. Zero, the "$1F" text and a value too large for
  // the range each give the default.
  const Caso casos[] = {
      /* 0*/ {"", 10000},
      /* 1*/ {"TempoLimitePorta=3\n", 3000},
      /* 2*/ {"tempolimiteporta= 60 \n", 60000},
      /* 3*/ {"TempoLimitePorta=0\n", 10000},
      /* 4*/ {"TempoLimitePorta=$1F\n", 10000},
      /* 5*/ {"TempoLimitePorta=99999999999\n", 10000},
  };
  for (const auto& c : casos) {
    Escrever("[Configuracao]\nPorta=FILE:" + saida.string() + "\n" + c.linha);
    Configuracao lida;
    LerConfiguracao(ini, lida);
    AtivarImpressora(etq, lida);
    EXPECT_EQ(etq.Device().TempoLimitePorta, c.ms) << c.linha;
    etq.Desativar();
  }

  // The file from the last case is read again, then the port is pointed at the settings file
  // itself.
  Configuracao lida;
  LerConfiguracao(ini, lida);
  const std::string antes = Ler(ini);
  lida.porta = "FILE:" + ini.string();
  try {
    AtivarImpressora(etq, lida);
    FAIL() << "activated over the settings file";
  } catch (const std::exception& e) {
    EXPECT_EQ(std::string(e.what()), "Porta " + lida.porta + ": \"" + ini.string() +
                                         "\" é o arquivo de configurações do programa e não pode "
                                         "receber etiquetas");
  }
  // A byte-for-byte match shows the refused activation neither emptied the file nor wrote to it.
  EXPECT_EQ(Ler(ini), antes);
}

}  // namespace

// Whichever program runs, none of the program's files takes labels: the window's settings file
// named as the command line's port was once emptied so. Under an accented folder, as a shop
// installs it.
TEST_F(Ativacao, NenhumArquivoDoProgramaRecebeEtiquetas) {
  // The folder name is given as UTF-8 bytes and turned into a path by CaminhoUtf8, so the
  // non-ASCII name reaches the file system intact.
  const fs::path raiz = pasta / platform::CaminhoUtf8("S\xC3\xA3o Jo\xC3\xA3o");
  Locais l;
  l.executavel = raiz / "programa";
  l.config = raiz / "config";
  // The data and state folders share one path, and installation equals the executable folder, so
  // the list must cope with folders named twice.
  l.dados = l.estado = raiz / "dados";
  l.sistema = raiz / "sistema";
  l.instalacao = l.executavel;
  const auto arquivos = ArquivosDoPrograma(l);
  for (const auto& a : arquivos) {
    fs::create_directories(a.caminho.parent_path());
    // Known content in each file lets the end of the loop check that a refused activation left the
    // file untouched.
    std::ofstream(a.caminho, std::ios::binary) << "guardado";
  }
  // Both the current and the old settings file names must be listed in both the executable and the
  // config folders.
  for (const auto* nome : {kArquivoConfiguracao, kArquivoConfiguracaoAntigo})
    for (const auto& pastaDoArquivo : {l.executavel, l.config})
      EXPECT_TRUE(std::any_of(arquivos.begin(), arquivos.end(),
                              [&](const auto& a) { return a.caminho == pastaDoArquivo / nome; }))
          << nome;
  for (const auto& a : arquivos) {
    SCOPED_TRACE(platform::TextoUtf8(a.caminho));
    etq::TMvkETQ e;
    // The protected list is handed to a fresh component before activation, since the refusal is
    // checked there.
    ProtegerArquivos(e, arquivos);
    Configuracao c;
    c.modelo = 0;
    // The port is built from the path's UTF-8 text, so the match against the protected paths must
    // survive the trip from path to text.
    c.porta = "FILE:" + platform::TextoUtf8(a.caminho);
    try {
      AtivarImpressora(e, c);
      ADD_FAILURE() << "accepted as a port";
    } catch (const std::exception& erro) {
      // The refusal names the file by its description followed by " do programa".
      EXPECT_NE(std::string(erro.what()).find(a.descricao + " do programa"), std::string::npos)
          << erro.what();
    }
    e.Desativar();
    EXPECT_EQ(Ler(a.caminho), "guardado");
  }
}
