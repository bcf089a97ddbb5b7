// The ports as a Windows PC has them, run under Wine: a serial line (a pseudo-terminal that
// portas-windows.py maps as COM9), a parallel port (a FIFO mapped as LPT9), a Winsock listener,
// and a printer of the Windows spooler (a raw CUPS queue whose device is a listener of this
// test). Each gets both printers' golden streams and every byte value, and must deliver them
// exactly; the failures must say what happened within their limits.
#include <gtest/gtest.h>

#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>
#include <winspool.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <sstream>
#include <thread>

#include "etq/MvkDevice.h"

using namespace etq;
using T = TMvkDeviceType;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

std::string Ambiente(const char* nome) {
  const char* v = std::getenv(nome);
  return v ? v : "";
}

std::string Erro(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

std::string Ler(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// Paths as the ports take them: UTF-8, whatever the code page the test runs under.
std::string Utf8(const fs::path& p) {
  const auto u = p.u8string();
  return std::string(u.begin(), u.end());
}

// A golden file back into the bytes the printer got: a command a line, [STX] for 0x02, each
// command ended by CR; "#" lines head each job.
std::string Fluxo(const std::string& arquivo) {
  std::ifstream f(fs::path(Ambiente("ETQ_TESTE_DADOS")) / arquivo, std::ios::binary);
  std::string linha, bytes;
  while (std::getline(f, linha)) {
    if (linha.empty() || linha[0] == '#') continue;
    for (std::size_t p; (p = linha.find("[STX]")) != std::string::npos;) linha.replace(p, 5, "\x02");
    bytes += linha + "\r";
  }
  return bytes;
}

// Both printers' streams, then every byte value: nothing may be translated (LF, Ctrl+Z, XON and
// XOFF included) nor dropped.
const std::string& Trabalho() {
  static const std::string bytes = [] {
    std::string s = Fluxo("labels-argox.ppla") + Fluxo("labels-elgin.ppla");
    for (int i = 0; i < 256; ++i) s += static_cast<char>(i);
    return s;
  }();
  return bytes;
}

// What reached the far end of a port whose reader is outside Wine, once `n` bytes are there or
// 30 s went by.
std::string Recebido(const std::string& captura, std::size_t n) {
  const auto fim = std::chrono::steady_clock::now() + 30s;
  std::string dados;
  while ((dados = Ler(captura)).size() < n && std::chrono::steady_clock::now() < fim)
    std::this_thread::sleep_for(50ms);
  return dados;
}

void Enviar(const std::string& porta, const std::string& bytes) {
  TMvkDevice d;
  d.SetPorta(porta);
  d.Ativar();
  d.EnviaString(bytes);
  d.Desativar();
}

// A loopback Winsock listener that takes `conexoes` connections one after the other and keeps
// what they send (activating a TCP port tries a connection of its own first). `ler` false takes
// the first connection and never reads, as a printer that hangs.
class Ouvinte {
public:
  explicit Ouvinte(int porta = 0, int conexoes = 2, bool ler = true) {
    WSADATA w;
    ::WSAStartup(MAKEWORD(2, 2), &w);
    s_ = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    BOOL um = TRUE;
    ::setsockopt(s_, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const char*>(&um), sizeof um);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<u_short>(porta));
    if (::bind(s_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(s_, 4) != 0)
      throw std::runtime_error("listener: cannot bind");
    int len = sizeof a;
    ::getsockname(s_, reinterpret_cast<sockaddr*>(&a), &len);
    porta_ = ntohs(a.sin_port);
    recebido_ = std::async(std::launch::async, [this, conexoes, ler] {
      std::string dados;
      for (int i = 0; i < conexoes; ++i) {
        fd_set f;
        FD_ZERO(&f);
        FD_SET(s_, &f);
        timeval t{60, 0};
        if (::select(0, &f, nullptr, nullptr, &t) <= 0) break;
        const SOCKET c = ::accept(s_, nullptr, nullptr);
        char buf[4096];
        if (!ler) {
          while (!parar_) std::this_thread::sleep_for(20ms);
        } else {
          for (int n; (n = ::recv(c, buf, sizeof buf, 0)) > 0;) dados.append(buf, static_cast<std::size_t>(n));
        }
        ::closesocket(c);
        if (!ler) break;
      }
      return dados;
    });
  }
  ~Ouvinte() {
    parar_ = true;
    if (recebido_.valid()) recebido_.wait_for(10s);
    ::closesocket(s_);
  }
  int Porta() const { return porta_; }
  std::string Recebido() {
    if (recebido_.wait_for(60s) != std::future_status::ready) return "(nothing within 60 s)";
    return recebido_.get();
  }

private:
  SOCKET s_ = INVALID_SOCKET;
  int porta_ = 0;
  std::atomic<bool> parar_{false};
  std::future<std::string> recebido_;
};

}  // namespace

// How a shop types its ports on Windows, and what each stands for.
TEST(NomesDePortaWindows, TipoEDestino) {
  struct Caso {
    const char* nome;
    T tipo;
    const char* destino;
  };
  const Caso casos[] = {
      {"COM1", T::dtSerial, "\\\\.\\COM1"},
      {"com12", T::dtSerial, "\\\\.\\COM12"},
      {"\\\\.\\COM3", T::dtSerial, "\\\\.\\COM3"},
      {"LPT2", T::dtParallel, "\\\\.\\LPT2"},
      {"TCP:192.168.0.20", T::dtTCP, "192.168.0.20"},
      {"*", T::dtRawPrinter, ""},
      {"C:\\Etiquetas\\saida.prn", T::dtFile, "C:\\Etiquetas\\saida.prn"},
      {"FILE:D:/fila.prn", T::dtFile, "D:/fila.prn"},
  };
  for (const auto& c : casos) {
    TMvkDevice d;
    d.SetPorta(c.nome);
    EXPECT_EQ(d.Tipo(), c.tipo) << c.nome;
    EXPECT_EQ(d.Destino(), c.destino) << c.nome;
  }
  // A USB printer is reached through its Windows queue: the message says so, naming the port.
  TMvkDevice usb;
  usb.SetPorta("USB1");
  EXPECT_EQ(usb.Tipo(), T::dtUSB);
  const std::string msg = Erro([&] { usb.Ativar(); });
  EXPECT_NE(msg.find("Porta USB1"), std::string::npos) << msg;
  EXPECT_NE(msg.find("Instale a impressora no Windows"), std::string::npos) << msg;
}

TEST(PortaSerialWindows, PseudoTerminalRecebeOsBytesExatos) {
  const std::string com = Ambiente("ETQ_TESTE_COM");
  if (com.empty()) GTEST_SKIP() << "no COM port mapped (run through portas-windows.py)";
  const std::string captura = Ambiente("ETQ_TESTE_CAPTURA_COM");
  const std::size_t antes = Ler(captura).size();
  Enviar(com, Trabalho());
  EXPECT_EQ(Recebido(captura, antes + Trabalho().size()).substr(antes), Trabalho());
}

TEST(PortaSerialWindows, PortaQueNaoExiste) {
  TMvkDevice d;
  d.SetPorta("COM231");
  const std::string msg = Erro([&] { d.Ativar(); });
  EXPECT_EQ(msg.rfind("Impressora não encontrada em \\\\.\\COM231 (Porta COM231): confira se ela está "
                      "ligada",
                      0),
            0u)
      << msg;
  // The system's own words, on the second line.
  EXPECT_NE(msg.find("\nEFOpenError: Cannot open file \"\\\\.\\COM231\" (Porta: COM231). "), std::string::npos)
      << msg;
}

TEST(PortaParalelaWindows, FifoRecebeOsBytesExatos) {
  const std::string lpt = Ambiente("ETQ_TESTE_LPT");
  if (lpt.empty()) GTEST_SKIP() << "no LPT port mapped (run through portas-windows.py)";
  const std::string captura = Ambiente("ETQ_TESTE_CAPTURA_LPT");
  const std::size_t antes = Ler(captura).size();
  Enviar(lpt, Trabalho());
  EXPECT_EQ(Recebido(captura, antes + Trabalho().size()).substr(antes), Trabalho());
}

// A printer that stopped taking bytes: the job fails within the port's limit, and a cancel ends
// the wait at once.
TEST(PortasParadasWindows, EsperaTemLimiteECedeAoCancelamento) {
  const std::string paradas = Ambiente("ETQ_TESTE_PARADAS");
  if (paradas.empty()) GTEST_SKIP() << "no stalled ports mapped (run through portas-windows.py)";
  std::istringstream nomes(paradas);
  for (std::string porta; nomes >> porta;) {
    TMvkDevice d;
    d.TimeOut = 500;
    d.DeadLockTimeOut = 0;
    d.TempoLimitePorta = 500;
    d.SetPorta(porta);
    auto inicio = std::chrono::steady_clock::now();
    const std::string msg = Erro([&] { d.EnviaString(std::string(1 << 20, 'x')); });
    EXPECT_LT(std::chrono::steady_clock::now() - inicio, 20s) << porta;
    EXPECT_EQ(msg.rfind("EWriteError: Unable to write to " + porta + ". Tempo esgotado", 0), 0u) << msg;
    d.Desativar();

    Cancelamento cancelar;
    TMvkDevice c;
    c.TimeOut = 60000;
    c.TempoLimitePorta = 60000;
    c.SetPorta(porta);
    c.SetCancelamento(&cancelar);
    auto pedido = std::async(std::launch::async, [&] {
      std::this_thread::sleep_for(300ms);
      cancelar.Pedir();
    });
    inicio = std::chrono::steady_clock::now();
    EXPECT_THROW(c.EnviaString(std::string(1 << 20, 'x')), Cancelado) << porta;
    EXPECT_LT(std::chrono::steady_clock::now() - inicio, 10s) << porta;
  }
}

TEST(PortaTcpWindows, OuvinteRecebeOsBytesExatos) {
  for (const std::string formato : {"TCP:127.0.0.1:%d", "TCP:localhost:%d"}) {
    Ouvinte ouvinte;
    char porta[64];
    std::snprintf(porta, sizeof porta, formato.c_str(), ouvinte.Porta());
    Enviar(porta, Trabalho());
    EXPECT_EQ(ouvinte.Recebido(), Trabalho()) << porta;
  }
}

TEST(PortaTcpWindows, FalhasDentroDoLimite) {
  // Nobody listens: refused, in the clerk's words, with Winsock's text below.
  int fechada = 0;
  {
    Ouvinte temporario(0, 0);
    fechada = temporario.Porta();
  }
  TMvkDevice recusa;
  recusa.SetPorta("TCP:127.0.0.1:" + std::to_string(fechada));
  const std::string msg = Erro([&] { recusa.Ativar(); });
  EXPECT_EQ(msg.rfind("A impressora de rede 127.0.0.1:" + std::to_string(fechada) + " recusou a conexão", 0), 0u)
      << msg;
  EXPECT_NE(msg.find("\nESocketError: Cannot connect to 127.0.0.1:"), std::string::npos) << msg;

  // A printer that takes the connection and never reads fails the row within the time-out (a
  // row larger than what its system takes for it unread), and a cancel stops the wait at once.
  {
    Ouvinte mudo(0, 1, false);
    TMvkDevice d;
    d.TimeOut = 1000;
    d.SetPorta("TCP:127.0.0.1:" + std::to_string(mudo.Porta()));
    const auto inicio = std::chrono::steady_clock::now();
    const std::string tempo = Erro([&] { d.EnviaString(std::string(8 << 20, 'x')); });
    EXPECT_LT(std::chrono::steady_clock::now() - inicio, 10s);
    EXPECT_NE(tempo.find("Tempo esgotado: a impressora não recebeu os dados em 1 s"), std::string::npos)
        << tempo;
  }
  {
    Ouvinte mudo(0, 1, false);
    Cancelamento cancelar;
    TMvkDevice d;
    d.TimeOut = 60000;
    d.SetPorta("TCP:127.0.0.1:" + std::to_string(mudo.Porta()));
    d.SetCancelamento(&cancelar);
    auto pedido = std::async(std::launch::async, [&] {
      std::this_thread::sleep_for(300ms);
      cancelar.Pedir();
    });
    const auto inicio = std::chrono::steady_clock::now();
    EXPECT_THROW(d.EnviaString(std::string(1 << 20, 'x')), Cancelado);
    EXPECT_LT(std::chrono::steady_clock::now() - inicio, 10s);
  }

  TMvkDevice semNome;
  semNome.SetPorta("TCP:nao-existe.invalid:9100");
  const std::string nome = Erro([&] { semNome.Ativar(); });
  EXPECT_EQ(nome.rfind("O nome nao-existe.invalid não foi encontrado na rede", 0), 0u) << nome;
}

// A Windows printer (Wine's spooler hands it to a raw CUPS queue whose device is this listener).
TEST(FilaWindows, TrabalhoRawChegaInteiro) {
  const std::string fila = Ambiente("ETQ_TESTE_FILA_WINE");
  if (fila.empty()) GTEST_SKIP() << "no test print queue (portas-windows.py creates one in CUPS)";
  const auto filas = FilasDeImpressao();
  EXPECT_NE(std::find(filas.begin(), filas.end(), fila), filas.end());

  {
    Ouvinte ouvinte(std::atoi(Ambiente("ETQ_TESTE_PORTA_FILA_WINE").c_str()), 1);
    TMvkDevice d;
    d.SetPorta(fila);
    // Begins with "Com" and still is the printer, under the name Windows lists it by.
    ASSERT_EQ(d.Tipo(), T::dtRawPrinter);
    EXPECT_EQ(d.Porta(), fila);
    d.Ativar();
    d.EnviaString(Trabalho());
    d.Desativar();
    EXPECT_EQ(ouvinte.Recebido(), Trabalho());
  }

  // "*" is the default printer of Windows.
  ASSERT_TRUE(::SetDefaultPrinterW(std::wstring(fila.begin(), fila.end()).c_str()));
  Ouvinte padrao(std::atoi(Ambiente("ETQ_TESTE_PORTA_FILA_WINE").c_str()), 1);
  Enviar("*", Trabalho());
  EXPECT_EQ(padrao.Recebido(), Trabalho());

  TMvkDevice outra;
  outra.SetPorta("RAW:fila-que-nao-existe");
  const std::string msg = Erro([&] { outra.Ativar(); });
  EXPECT_EQ(msg.rfind("A fila de impressão \"fila-que-nao-existe\" não existe neste computador (Porta "
                      "RAW:fila-que-nao-existe): escolha uma das filas da lista de portas, ou instale a "
                      "impressora no Windows com esse nome.\nESpoolerError: ",
                      0),
            0u)
      << msg;
}

// A file port: emptied at activation and appended to, locked for one job at a time, and never
// one of the program's own files, whatever spelling names it.
TEST(PortaArquivoWindows, EsvaziaAcrescentaTravaERecusa) {
  const std::string raiz = Ambiente("ETQ_TESTE_PASTA");
  const fs::path pasta = (raiz.empty() ? fs::temp_directory_path() : fs::path(raiz)) / "arquivo";
  fs::remove_all(pasta);
  fs::create_directories(pasta);
  const fs::path saida = pasta / fs::path(u8"saída.prn");
  { std::ofstream(saida, std::ios::binary) << "job anterior"; }
  TMvkDevice d;
  d.SetPorta("FILE:" + Utf8(saida));
  d.Ativar();
  d.EnviaString(Trabalho());
  d.EnviaString("fim\r");

  // Another job waits for the lock, then says the port is in use.
  TMvkDevice outro;
  outro.TempoLimitePorta = 300;
  outro.SetPorta("FILE:" + Utf8(saida));
  const std::string emUso = Erro([&] { outro.Ativar(); });
  EXPECT_EQ(emUso.rfind("Porta FILE:" + Utf8(saida) + " em uso por outro trabalho de impressão", 0), 0u)
      << emUso;
  d.Desativar();
  EXPECT_EQ(Ler(saida), Trabalho() + "fim\r");

  // The program's log, named another way (other case, other slashes), is refused and kept.
  const fs::path log = pasta / "ETQ.TXT";
  { std::ofstream(log, std::ios::binary) << "registro"; }
  std::string outroNome = Utf8(pasta / "etq.txt");
  std::replace(outroNome.begin(), outroNome.end(), '\\', '/');
  TMvkDevice protegido;
  protegido.ArquivosProtegidos = {{Utf8(log), "o log de impressão"}};
  protegido.SetPorta("FILE:" + outroNome);
  const std::string msg = Erro([&] { protegido.Ativar(); });
  EXPECT_NE(msg.find("é o log de impressão do programa e não pode receber etiquetas"), std::string::npos) << msg;
  EXPECT_EQ(Ler(log), "registro");

  // A read-only file is not emptied; a missing folder is named.
  const fs::path somenteLeitura = pasta / "copia.fdb";
  { std::ofstream(somenteLeitura, std::ios::binary) << "banco"; }
  ::SetFileAttributesW(somenteLeitura.wstring().c_str(), FILE_ATTRIBUTE_READONLY);
  TMvkDevice leitura;
  leitura.SetPorta("FILE:" + Utf8(somenteLeitura));
  EXPECT_NE(Erro([&] { leitura.Ativar(); }).find("é somente leitura e não será apagado"), std::string::npos);
  EXPECT_EQ(Ler(somenteLeitura), "banco");
  ::SetFileAttributesW(somenteLeitura.wstring().c_str(), FILE_ATTRIBUTE_NORMAL);

  // A Firebird database that no connection file names is known by its header page, and kept.
  const fs::path banco = pasta / "OUTRA-LOJA.FDB";
  std::string cabecalho(4096, '\0');
  cabecalho[0] = 1;                         // the header page
  cabecalho[17] = 0x20;                     // of 8192 bytes
  cabecalho[18] = 0x0c;                     // ODS 12,
  cabecalho[19] = static_cast<char>(0x80);  // Firebird's
  { std::ofstream(banco, std::ios::binary) << cabecalho; }
  TMvkDevice firebird;
  firebird.SetPorta("FILE:" + Utf8(banco));
  EXPECT_EQ(Erro([&] { firebird.Ativar(); }),
            "Porta FILE:" + Utf8(banco) + ": \"" + Utf8(banco) +
                "\" é um banco de dados Firebird e não pode receber etiquetas");
  EXPECT_EQ(Ler(banco), cabecalho);

  // A link is opened as itself and refused, and what it names is left whole (where the system
  // lets this user make one).
  const fs::path alvo = pasta / "alvo.prn";
  { std::ofstream(alvo, std::ios::binary) << "intocado"; }
  std::error_code semLink;
  fs::create_symlink(alvo, pasta / "link.prn", semLink);
  if (!semLink) {
    TMvkDevice link;
    link.SetPorta("FILE:" + Utf8(pasta / "link.prn"));
    const std::string linkMsg = Erro([&] { link.Ativar(); });
    EXPECT_NE(linkMsg.find("é um link simbólico; informe o caminho do próprio arquivo"), std::string::npos)
        << linkMsg;
    EXPECT_EQ(Ler(alvo), "intocado");
  } else {
    std::printf("no link made here (%s): the link case was not run\n", semLink.message().c_str());
  }

  // A folder is said to be one, not "no permission": the system answers both alike.
  TMvkDevice umaPasta;
  umaPasta.SetPorta("FILE:" + Utf8(pasta));
  EXPECT_EQ(Erro([&] { umaPasta.Ativar(); }),
            "Porta FILE:" + Utf8(pasta) + ": \"" + Utf8(pasta) + "\" é uma pasta e não pode receber etiquetas");

  TMvkDevice semPasta;
  semPasta.SetPorta("FILE:" + Utf8(pasta / "nao-existe" / "x.prn"));
  const std::string pastaMsg = Erro([&] { semPasta.Ativar(); });
  EXPECT_EQ(pastaMsg.rfind("A pasta " + Utf8(pasta / "nao-existe"), 0), 0u) << pastaMsg;
  fs::remove_all(pasta);
}
