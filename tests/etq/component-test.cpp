// The label printer component: model change, label life cycle, text preparation, the stream and
// the log, through a real file port.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/file.h>
#include <unistd.h>

#include <fstream>
#include <future>
#include <sstream>
#include <filesystem>
#include <regex>

#include "../ArquivosTeste.h"
#include "etq/MvkETQ.h"

using namespace etq;
using teste::Erro;
using teste::Ler;
using O = TMvkETQOrientacao;
namespace fs = std::filesystem;

namespace {

const std::string STX = "\x02";
const std::string kInicio = STX + "L\r" + STX + "V0\r" + STX + "m\r" + STX + "Q\rH10\rD11\r";

// A component set up as the program sets it up, printing into a file of its own.
struct Componente : ::testing::Test {
  fs::path pasta;
  fs::path saida;
  std::vector<std::string> registros;  // before the component: its destructor still logs
  TMvkETQ etq;

  Componente() {
    pasta = fs::temp_directory_path() /
            ("etq-comp-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(pasta);
    fs::create_directories(pasta);
    saida = pasta / "saida.prn";
    etq.OnGravarLog = [this](const std::string& linha, bool&) { registros.push_back(linha); };
  }
  ~Componente() override { fs::remove_all(pasta); }

  void Preparar(bool limpar = true) {
    etq.SetDPI(TMvkETQDPI::dpi203);
    etq.SetModelo(TMvkETQModelo::etqPpla);
    etq.SetPorta("FILE:" + saida.string());
    etq.SetLimparMemoria(limpar);
    etq.Ativar();
  }
};

}  // namespace

TEST_F(Componente, WorkedExampleBytesAndLog) {
  etq.SetArqLOG((pasta / "etq.txt").string());
  etq.OnGravarLog = nullptr;
  Preparar();
  etq.ImprimirTexto(O::orNormal, 2, 1, 2, 180, 50, "ARROZ", 0, false);
  etq.ImprimirBarras(O::orNormal, "F", "3", "3", 20, 70, "7891234567895", 70,
                     TMvkETQBarraExibeCodigo::becPadrao);
  etq.Imprimir(1, 600);
  etq.Desativar();

  const std::string esperado = kInicio + "121200001800050ARROZ\r" +
                               "1F33070002000707891234567895\r" + "Q0001\rE\r" + STX +
                               "f820\r" + STX + "Q\r";
  EXPECT_EQ(Ler(saida), esperado);

  // The log, times aside.
  std::string log = std::regex_replace(Ler(pasta / "etq.txt"),
                                       std::regex(R"(-- \d\d/\d\d \d\d:\d\d:\d\d:\d\d\d )"), "-- T ");
  log = std::regex_replace(log, std::regex(R"(ATIVAR - \d\d/\d\d/\d\d \d\d:\d\d:\d\d:\d\d\d)"),
                           "ATIVAR - T");
  const std::string tracos(80, '-');
  const std::string logEsperado =
      "-- T - SetModelo. etqPpla\r\n"
      "-- T \r\n" + tracos + "\r\n"
      "ATIVAR - T - Modelo: PPLA - Porta: FILE:" + saida.string() +
      " - Device: BAUD=9600 DATA=8 PARITY=N STOP=1 HANDSHAKE= MAXBANDWIDTH=0 SENDBYTESCOUNT=0 "
      "SENDBYTESINTERVAL=0\r\n" + tracos + "\r\n\r\n"
      "-- T - ImprimirTexto:  Orientacao:orNormal, Fonte:2, MultiplicadorH:1, MultiplicadorV:2, "
      "Vertical:180, Horizontal:50, Texto:ARROZ, SubFonte:0, ImprimirReverso:False\r\n"
      "-- T - ImprimirBarras:  Orientacao:orNormal, TipoBarras:F, LarguraBarraLarga:3, "
      "LarguraBarraFina:3, Vertical:20, Horizontal:70, Texto:7891234567895, AlturaCodBarras:70, "
      "ExibeCodigo:becPadrao\r\n"
      "-- T - Imprimir. Copias:1, AvancoEtq:600\r\n"
      "-- T - IniciarEtiqueta\r\n"
      "-- T - FinalizarEtiqueta: Copias:1, AvancoEtq:600\r\n"
      "-- T [STX]L[CR][STX]V0[CR][STX]m[CR][STX]Q[CR]H10[CR]D11[CR]121200001800050ARROZ[CR]"
      "1F33070002000707891234567895[CR]Q0001[CR]E[CR][STX]f820[CR][STX]Q[CR]\r\n"
      "-- T DESATIVAR\r\n";
  EXPECT_EQ(log, logEsperado);
}

TEST_F(Componente, LabelLifeCycle) {
  struct Caso {
    const char* nome;
    std::function<void(TMvkETQ&)> passos;
    std::string corpo;  // what follows the first start block
  };
  const std::string fim1 = "Q0001\rE\r" + STX + "f220\r" + STX + "Q\r";
  const Caso casos[] = {
      {"empty buffer", [](TMvkETQ& e) { e.Imprimir(1, 0); }, fim1},
      {"elements before IniciarEtiqueta come after the start block",
       [](TMvkETQ& e) {
         e.ImprimirTexto(O::orNormal, 1, 1, 1, 0, 0, "X");
         e.IniciarEtiqueta();
         e.Imprimir(1, 0);
       },
       "111100000000000X\r" + fim1},
      {"stored copies kept when the new ones are not above 1",
       [](TMvkETQ& e) {
         e.FinalizarEtiqueta(3, 100);
         e.Imprimir(1, 600);
       },
       "Q0003\rE\r" + STX + "f820\r" + STX + "Q\r"},
      {"zero copies and advance keep the stored ones",
       [](TMvkETQ& e) {
         e.FinalizarEtiqueta(3, 100);
         e.Imprimir(0, 0);
       },
       "Q0003\rE\r" + STX + "f320\r" + STX + "Q\r"},
      {"copies above 1 replace the stored ones",
       [](TMvkETQ& e) {
         e.FinalizarEtiqueta(3, 100);
         e.Imprimir(5, 0);
       },
       "Q0005\rE\r" + STX + "f320\r" + STX + "Q\r"},
      {"closed then started: end block of the first label between",
       [](TMvkETQ& e) {
         e.FinalizarEtiqueta(2, 10);
         e.IniciarEtiqueta();
         e.ImprimirTexto(O::orNormal, 1, 1, 1, 0, 0, "Y");
         e.Imprimir(1, 0);
       },
       "Q0002\rE\r" + STX + "f230\r" + kInicio + "111100000000000Y\r" + fim1},
      {"closed twice: an empty label between",
       [](TMvkETQ& e) {
         e.FinalizarEtiqueta(2, 10);
         e.FinalizarEtiqueta(1, 0);
         e.Imprimir(1, 0);
       },
       "Q0002\rE\r" + STX + "f230\r" + kInicio + fim1},
      {"open twice: a second start block",
       [](TMvkETQ& e) {
         e.IniciarEtiqueta();
         e.IniciarEtiqueta();
         e.Imprimir(1, 0);
       },
       kInicio + fim1},
  };
  Preparar();
  std::string esperado;
  for (const auto& c : casos) {
    c.passos(etq);
    esperado += kInicio + c.corpo;
    EXPECT_EQ(Ler(saida), esperado) << c.nome;
    EXPECT_EQ(etq.ListaCmd().Count(), 0) << c.nome;
    EXPECT_FALSE(etq.EtqInicializada() || etq.EtqFinalizada()) << c.nome;
  }
}

TEST_F(Componente, MemoryClearingOff) {
  Preparar(false);
  etq.Imprimir(1, 0);
  EXPECT_EQ(Ler(saida), STX + "L\r" + STX + "V0\r" + STX + "m\rH10\rD11\rQ0001\rE\r" + STX + "f220\r");
}

TEST_F(Componente, ModelChange) {
  EXPECT_EQ(etq.ModeloStr(), "Não Definida");
  EXPECT_EQ(etq.Porta(), "LPT1");
  etq.SetTemperatura(7);
  etq.SetLimparMemoria(false);
  etq.SetPaginaDeCodigo(TMvkETQPaginaCodigo::pce850);
  etq.SetModelo(TMvkETQModelo::etqPpla);
  EXPECT_EQ(etq.ModeloStr(), "PPLA");
  // The six carried settings survive; the unit is the old driver's, not PPLA's millimetres.
  EXPECT_EQ(etq.Temperatura(), 7);
  EXPECT_FALSE(etq.LimparMemoria());
  EXPECT_EQ(etq.Unidade(), TMvkETQUnidade::etqDecimoDeMilimetros);
  EXPECT_EQ(etq.PaginaDeCodigo(), TMvkETQPaginaCodigo::pceNone);
  etq.SetUnidade(TMvkETQUnidade::etqMilimetros);
  EXPECT_EQ(etq.Unidade(), TMvkETQUnidade::etqMilimetros);

  etq.SetPorta("NULL");
  etq.Ativar();
  registros.clear();
  etq.SetModelo(TMvkETQModelo::etqPpla);  // same model while active: only its record
  EXPECT_EQ(Erro([&] { etq.SetModelo(TMvkETQModelo::etqNenhum); }),
            "Não é possível mudar o Modelo com MvkETQ Ativo");
  EXPECT_EQ(registros, (std::vector<std::string>{"- SetModelo. etqPpla", "- SetModelo. etqNenhum"}));
  EXPECT_EQ(etq.ModeloStr(), "PPLA");
}

TEST_F(Componente, BaseDriverRefusesElements) {
  EXPECT_EQ(Erro([&] { etq.ImprimirTexto(O::orNormal, 2, 1, 1, 0, 0, "A"); }),
            "Metodo: ComandoImprimirTexto não implementada em: Não Definida");
  EXPECT_EQ(Erro([&] {
              etq.ImprimirBarras(O::orNormal, TMvkTipoCodBarra::barEAN13, 3, 3, 0, 0, "1");
            }),
            "Metodo: ComandoImprimirBarras não implementada em: Não Definida");
  // The base letter for EAN-13 is its ordinal.
  EXPECT_NE(registros.back().find("TipoBarras:0,"), std::string::npos);
  EXPECT_EQ(etq.ListaCmd().Count(), 0);
}

TEST_F(Componente, ElementArguments) {
  etq.SetModelo(TMvkETQModelo::etqPpla);
  etq.MargemEsquerda = 5;
  EXPECT_EQ(Erro([&] { etq.ImprimirTexto(O::orNormal, 10, 1, 1, 0, 0, "A"); }),
            "Fonte deve ser de 0 a 9");
  EXPECT_EQ(Erro([&] { etq.ImprimirTexto(O::orNormal, -1, 1, 1, 0, 0, "A"); }),
            "Fonte deve ser de 0 a 9");
  EXPECT_EQ(Erro([&] {
              etq.ImprimirBarras(O::orNormal, TMvkTipoCodBarra::barCODE11, 3, 3, 0, 0, "1");
            }),
            "Código barCODE11não suportado por: PPLA");
  EXPECT_EQ(etq.ListaCmd().Count(), 0);

  etq.ImprimirBarras(O::orNormal, "F", "3", "3", 0, 0, "1");
  etq.ImprimirBarras(O::orNormal, "F", "b", "", 0, 0, "1");
  etq.ImprimirBarras(O::orNormal, "E", "12", "9", 1, 1, "1");
  EXPECT_EQ(etq.ListaCmd()[0], "1F33000000000051");
  EXPECT_EQ(etq.ListaCmd()[1], "1FBA000000000051");  // "b" gives 11, "" gives 10
  EXPECT_EQ(etq.ListaCmd()[2], "1EC9000000100061");
  // The log shows the horizontal without the margin and the widths as numbers.
  EXPECT_NE(registros.back().find("LarguraBarraLarga:12, LarguraBarraFina:9, Vertical:1, "
                                  "Horizontal:1,"),
            std::string::npos);

  etq.ImprimirTexto(O::orNormal, 2, 1, 1, 0, 0, "Ação Nº1 Ærø ÿ€ łő →");
  EXPECT_EQ(etq.ListaCmd()[3], "121100000000005Acao N 1 Ar0 yEUR lo ?");
  EXPECT_NE(registros.back().find("Texto:Ação Nº1"), std::string::npos);
}

TEST_F(Componente, CodePages) {
  etq.SetModelo(TMvkETQModelo::etqPpla);
  struct Caso {
    TMvkETQPaginaCodigo pagina;
    std::string esperado;
  };
  const Caso casos[] = {
      {TMvkETQPaginaCodigo::pce1252, "\xC7\xE3o"},
      {TMvkETQPaginaCodigo::pce850, "\x80\xC6o"},
      {TMvkETQPaginaCodigo::pce437, "\x80?o"},  // 437 has no ã
      {TMvkETQPaginaCodigo::pce860, "\x80\x84o"},
  };
  for (const auto& c : casos) {
    etq.SetPaginaDeCodigo(c.pagina);
    EXPECT_EQ(etq.PrepararTexto("Ção"), c.esperado) << NomeMembro(c.pagina);
    // The same letters typed as a letter and its accent (C + U+0327, a + U+0303), as some
    // keyboards and files send them; an accent with no letter, or one too many, prints nothing.
    EXPECT_EQ(etq.PrepararTexto("C\u0327a\u0303o"), c.esperado) << NomeMembro(c.pagina);
    EXPECT_EQ(etq.PrepararTexto("\u0301C\u0327\u0301a\u0303o"), c.esperado) << NomeMembro(c.pagina);
  }
}

TEST_F(Componente, LogHookAndEmptyLogName) {
  etq.OnGravarLog = [this](const std::string& linha, bool& tratado) {
    registros.push_back(linha);
    tratado = linha == "DESATIVAR";
  };
  etq.SetArqLOG((pasta / "etq.txt").string());
  etq.SetPorta("NULL");
  etq.Ativar();
  etq.Desativar();
  const std::string log = Ler(pasta / "etq.txt");
  EXPECT_NE(log.find("ATIVAR"), std::string::npos);
  EXPECT_EQ(log.find("DESATIVAR"), std::string::npos);
  EXPECT_EQ(registros.back(), "DESATIVAR");

  etq.SetArqLOG("");
  fs::remove(pasta / "etq.txt");
  etq.Ativar();
  etq.Desativar();
  EXPECT_FALSE(fs::exists(pasta / "etq.txt"));
}

// An empty port would report rows as printed that went nowhere.
TEST_F(Componente, EmptyPortIsAnError) {
  etq.SetModelo(TMvkETQModelo::etqPpla);
  etq.SetPorta("");
  EXPECT_EQ(Erro([&] { etq.Ativar(); }), "Porta não definida");
  EXPECT_FALSE(etq.Ativo());
  EXPECT_EQ(Erro([&] { etq.Imprimir(1, 0); }), "Porta não definida");
}

TEST_F(Componente, FailedImprimirStates) {
  Preparar();
  // An advance out of range: the buffer and the label state are cleared all the same.
  etq.ImprimirTexto(O::orNormal, 2, 1, 1, 0, 0, "A");
  EXPECT_EQ(Erro([&] { etq.Imprimir(1, 780); }), "Avanço de Etiquetas deve ser de 0 a 779");
  EXPECT_EQ(etq.ListaCmd().Count(), 0);
  EXPECT_FALSE(etq.EtqInicializada() || etq.EtqFinalizada());
  EXPECT_EQ(Ler(saida), "");

  // An activation error leaves buffer and state untouched.
  etq.Desativar();
  etq.SetPorta("SEM-TIPO");
  etq.ImprimirTexto(O::orNormal, 2, 1, 1, 0, 0, "A");
  EXPECT_EQ(Erro([&] { etq.Imprimir(1, 0); }), "Porta não definida");
  EXPECT_EQ(etq.ListaCmd().Count(), 1);
  EXPECT_FALSE(etq.Ativo());

  // A port that cannot take the stream: logged, not retried by the next Imprimir.
  etq.SetPorta("/dev/full");
  EXPECT_EQ(Erro([&] { etq.Imprimir(1, 0); }),
            "EWriteError: Unable to write to /dev/full. No space left on device");
  EXPECT_EQ(etq.ListaCmd().Count(), 0);
  EXPECT_FALSE(etq.EtqInicializada() || etq.EtqFinalizada());
  EXPECT_NE(registros.back().find("121100000000000A"), std::string::npos);
}

TEST_F(Componente, DiscardedLabelNeverReachesThePort) {
  Preparar();
  etq.ImprimirTexto(O::orNormal, 2, 1, 1, 0, 0, "ABANDONADA");
  etq.FinalizarEtiqueta(3, 100);
  etq.DescartarEtiqueta();
  EXPECT_EQ(etq.ListaCmd().Count(), 0);
  EXPECT_FALSE(etq.EtqInicializada() || etq.EtqFinalizada());
  EXPECT_EQ(registros.back(), "- DescartarEtiqueta");

  // The next label goes out alone, with its own copies and advance.
  etq.ImprimirTexto(O::orNormal, 2, 1, 1, 0, 0, "B");
  etq.Imprimir(1, 0);
  EXPECT_EQ(Ler(saida), kInicio + "121100000000000B\rQ0001\rE\r" + STX + "f220\r" + STX + "Q\r");
}

// Data from the database or the command line must never become a record of its own: a line
// break inside an element would let "Q9999" through as the copies command.
TEST_F(Componente, LineBreaksInDataStayInsideTheirRecord) {
  const std::string esperado = "\r121100000000000CAFE Q9999 E\r"
                               "1F3300000000000" "7891  Q9999 \r"
                               "Q0001\rE\r";
  Preparar(false);
  for (const auto pagina : {TMvkETQPaginaCodigo::pceNone, TMvkETQPaginaCodigo::pce850}) {
    const std::size_t antes = Ler(saida).size();
    etq.SetPaginaDeCodigo(pagina);
    etq.ImprimirTexto(O::orNormal, 2, 1, 1, 0, 0, "CAFE\rQ9999\nE");
    etq.ImprimirBarras(O::orNormal, "F", "3", "3", 0, 0, "7891\r\nQ9999\r");
    etq.Imprimir(1, 0);
    const std::string fluxo = Ler(saida).substr(antes);
    EXPECT_NE(fluxo.find(esperado), std::string::npos) << NomeMembro(pagina) << ": " << fluxo;
    EXPECT_EQ(fluxo.find("\rQ9999"), std::string::npos) << NomeMembro(pagina);
  }
}

// The log holds customers' names and grows with every row: private, and bounded to two files.
TEST_F(Componente, LogIsPrivateAndMovesAsideWhenFull) {
  const auto log = pasta / "etq.txt";
  etq.SetArqLOG(log.string());
  etq.OnGravarLog = nullptr;
  etq.GravarLog("primeiro");
  EXPECT_EQ(fs::status(log).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);

  // Nearly full: the next record goes to a new file and the old one becomes etq.txt.1,
  // replacing an older .1.
  std::ofstream(pasta / "etq.txt.1") << "mais antigo";
  fs::resize_file(log, TMvkETQ::kLimiteLog - 10);
  const std::string cheio = Ler(log);
  etq.GravarLog("segundo");
  EXPECT_EQ(Ler(pasta / "etq.txt.1"), cheio);
  EXPECT_EQ(Ler(log).substr(Ler(log).size() - 9), "segundo\r\n");
  EXPECT_LT(fs::file_size(log), 100u);
  EXPECT_EQ(fs::status(log).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  etq.GravarLog("terceiro");  // below the limit: appended
  EXPECT_NE(Ler(log).find("segundo"), std::string::npos);
  EXPECT_NE(Ler(log).find("terceiro"), std::string::npos);
}

// Every control byte of the data, not only line breaks, stays out of the wire: STX would start a
// command of its own. The log names them, so a record of data never spans two lines.
TEST_F(Componente, ControlBytesInDataBecomeBlanksAndAreNamedInTheLog) {
  struct Caso {
    std::string dado, noFluxo, noLog;
  };
  const Caso casos[] = {
      {"789\x02Q9999\x1B" "E12", "789 Q9999 E12", "789[STX]Q9999[ESC]E12"},
      {"7891\tA\x7F" "B\x08", "7891 A B ", "7891[TAB]A[127]B[BS]"},
      {std::string("1\r\n2\0" "3", 6), "1  2 3", "1[CR][LF]2[NUL]3"},
  };
  Preparar(false);
  for (const auto& c : casos) {
    registros.clear();
    const std::size_t antes = Ler(saida).size();
    etq.ImprimirBarras(O::orNormal, "E", "3", "3", 0, 0, c.dado);
    etq.ImprimirTexto(O::orNormal, 2, 1, 1, 0, 0, c.dado);
    etq.Imprimir(1, 0);
    const std::string fluxo = Ler(saida).substr(antes);
    EXPECT_NE(fluxo.find("1E3300000000000" + c.noFluxo + "\r"), std::string::npos) << fluxo;
    EXPECT_NE(fluxo.find("121100000000000" + c.noFluxo + "\r"), std::string::npos) << fluxo;
    ASSERT_GE(registros.size(), 2u);
    EXPECT_NE(registros[0].find("Texto:" + c.noLog + ", AlturaCodBarras"), std::string::npos)
        << registros[0];
    EXPECT_NE(registros[1].find("Texto:" + c.noLog + ", SubFonte"), std::string::npos)
        << registros[1];
  }
}

// Windows-1252 punctuation typed or stored in the data prints in its plain form, as letters fold.
TEST_F(Componente, TypographicPunctuationFoldsToPlainForms) {
  etq.SetModelo(TMvkETQModelo::etqPpla);
  struct Caso {
    std::string texto, esperado;
  };
  const Caso casos[] = {
      {"D’AGUA – 50€", "D'AGUA - 50EUR"},
      {"‘a’ “b” „c‚", "'a' \"b\" \"c'"},
      {"x—y…•z", "x-y...*z"},
      {"‹ok›", "<ok>"},
  };
  for (const auto& c : casos) EXPECT_EQ(etq.PrepararTexto(c.texto), c.esperado) << c.texto;
}

// The log is the user's private file, opened through no link, and another program holding its
// lock never holds the print.
TEST_F(Componente, LogFollowsNoLinkNarrowsItsModeAndWaitsForNoLock) {
  const auto log = pasta / "etq.txt";
  etq.SetArqLOG(log.string());
  etq.OnGravarLog = nullptr;

  const auto alvo = pasta / "alheio";
  std::ofstream(alvo) << "alheio";
  fs::create_symlink(alvo, log);
  etq.GravarLog("pelo link");
  EXPECT_EQ(Ler(alvo), "alheio");
  fs::remove(log);

  std::ofstream(log) << "antigo\r\n";
  fs::permissions(log, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                           fs::perms::others_read);
  etq.GravarLog("estreito");
  EXPECT_EQ(fs::status(log).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);

  // Held by another open of the file, as `flock etq.txt sleep 30` holds it.
  const int outro = ::open(log.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(::flock(outro, LOCK_EX), 0);
  Cancelamento parar;
  etq.SetCancelamento(&parar);
  auto gravar = std::async(std::launch::async, [&] {
    for (int i = 0; i < 20; ++i) etq.GravarLog("travado " + std::to_string(i));
    parar.Pedir();
    etq.GravarLog("depois do pedido");
  });
  const auto estado = gravar.wait_for(std::chrono::seconds(30));
  ::close(outro);  // before any failure: the records would wait for it
  ASSERT_EQ(estado, std::future_status::ready) << "the records waited for the lock";
  const std::string texto = Ler(log);
  EXPECT_NE(texto.find("antigo"), std::string::npos);
  EXPECT_NE(texto.find("travado 19\r\n"), std::string::npos);
  EXPECT_NE(texto.find("depois do pedido\r\n"), std::string::npos);
}

// A log file put in the log's place after the program chose it (another user's in a folder
// others write to, or one anyone may change) never gets a record, whose customer names they
// could read: the records go to the reserve, the file is left as it was, and the clerk is told
// once.
TEST(LogDoUsuario, ArquivoAlheioPostoDepoisNaoRecebeRegistros) {
  const passwd* nobody = ::getpwnam("nobody");
  ASSERT_NE(nobody, nullptr);
  struct Caso {
    const char* nome;
    bool deNobody;  // owned by the real user nobody (root only can give it away)
    unsigned modo;
    bool link;
    std::string recusa;
  };
  const Caso casos[] = {
      {"nobody's, open to all", true, 0666, false, "pertence ao usuário nobody"},
      {"the user's, open to all", false, 0666, false,
       "pode ser alterado por outros usuários (permissões 0666)"},
      {"a link to a file of the user's", false, 0600, true, "é um link"},
  };
  const fs::path pasta = fs::temp_directory_path() / ("etq-log-alheio-" + std::to_string(::getpid()));
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    if (c.deNobody && ::geteuid() != 0) continue;
    fs::remove_all(pasta);
    fs::create_directories(pasta / "estado");
    const fs::path log = pasta / "etq.txt", reserva = pasta / "estado" / "etq.txt";
    std::vector<std::string> avisos;
    TMvkETQ etq;
    etq.SetArqLOG(log.string());
    etq.SetArqLOGReserva(reserva.string());
    etq.OnAvisoLog = [&](const std::string& aviso) { avisos.push_back(aviso); };
    etq.GravarLog("antes");
    EXPECT_NE(Ler(log).find("antes\r\n"), std::string::npos);

    fs::remove(log);
    const fs::path arquivo = c.link ? pasta / "alvo" : log;
    std::ofstream(arquivo) << "plantado\n";
    ASSERT_EQ(::chmod(arquivo.c_str(), c.modo), 0);
    if (c.deNobody) {
      ASSERT_EQ(::chown(arquivo.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    }
    if (c.link) fs::create_symlink(arquivo, log);
    etq.GravarLog("MARIA APARECIDA DA SILVA");
    etq.GravarLog("RUA DAS FLORES");

    EXPECT_EQ(Ler(arquivo), "plantado\n");
    struct stat st {};
    ASSERT_EQ(::stat(arquivo.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, c.modo);
    const std::string registrado = Ler(reserva);
    EXPECT_NE(registrado.find("MARIA APARECIDA DA SILVA\r\n"), std::string::npos) << registrado;
    EXPECT_NE(registrado.find("RUA DAS FLORES\r\n"), std::string::npos) << registrado;
    EXPECT_EQ(etq.ArqLOG(), reserva.string());
    ASSERT_EQ(avisos.size(), 1u);
    EXPECT_EQ(avisos[0], "O registro de impressão não usa '" + log.string() + "', que " + c.recusa +
                             ": os registros vão para '" + reserva.string() + "'. Para registrar de novo em '" +
                             log.string() + "', apague-o ou renomeie-o; o programa cria um novo, só seu.");
  }
  fs::remove_all(pasta);
}
