#pragma once
// The far ends of the port kinds, as this system lets a test hold real ones: on Linux
// pseudo-terminals, FIFOs, loopback listeners and a raw CUPS queue; under Wine the COM and LPT
// devices that portas-windows.py maps to a pseudo-terminal and FIFOs, Winsock listeners and the
// spooler's queue. The contract (portas-test.cpp) is written once against these; each system's
// source (ExtremosDePortaPosix.cpp, ExtremosDePortaWindows.cpp) says only how it makes them.

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

namespace teste {

// The far end of one port: the name the clerk types, and what reached the printer's side.
class Extremo {
public:
  virtual ~Extremo() = default;
  virtual std::string Porta() const = 0;
  // What reached the far end since it was made, once `n` bytes are there or 30 s went by.
  virtual std::string Recebido(std::size_t n) = 0;
};

// What a far end's reading thread took so far, waited for by the test that asks.
class Chegada {
public:
  void Juntar(const char* bytes, std::size_t n);
  // All that arrived, once `n` bytes are there or 30 s went by.
  std::string Esperar(std::size_t n);

private:
  std::mutex m_;
  std::condition_variable mudou_;
  std::string dados_;
};

// How a port kind says it ran out of time: a serial line's own time-out ends each write, so it
// does not say how long it waited.
enum class Espera { Linha, Porta, Impressora };

// One kind of port as the contract goes through it. `criar` makes a fresh far end, or returns
// null after setting `falta` to why this run has none (no queue without CUPS, say).
struct TipoDePorta {
  std::string nome;  // a test name: letters, digits and '_'
  Espera espera;
  std::function<std::unique_ptr<Extremo>(std::string& falta)> criar;
  std::string fila;  // the queue behind a queue port, which the port list must offer
};

inline std::ostream& operator<<(std::ostream& o, const TipoDePorta& t) { return o << t.nome; }

// The kinds that take a job, each at a far end that reads everything.
std::vector<TipoDePorta> TiposQueEntregam();

// The kinds whose far end stopped taking bytes: it holds the line open and reads nothing.
std::vector<TipoDePorta> TiposParados();

// A loopback TCP listener that takes every connection, one after the other, and keeps what they
// send in order; with `ler` false it takes them and never reads, as a printer that hangs, and
// keeps its receive buffer small, as a printer's is, so that the sender feels it at once.
std::unique_ptr<Extremo> OuvinteTcp(const std::string& host, int porta = 0, bool ler = true);

// A queue port `porta` whose device sends to a listener of this test on `portaTcp`.
std::unique_ptr<Extremo> FilaQueEntregaEm(const std::string& porta, int portaTcp);
// Why this run has no print queue to ask ("" when it has one).
std::string FaltaFila();

// A port whose device is not there, and the device the message must name.
struct Ausente {
  std::string porta, caminho;
};
std::vector<Ausente> DispositivosAusentes();

// Another spelling of the file `caminho` that names the same file on this system.
std::string OutroNome(const std::string& caminho);

// This system's own words for a cause, as the port ends its message with them; "" where the
// system's words are not fixed (Wine's differ between versions).
std::string PalavrasDoSistema(int causa);
// The system's own first words for a queue it does not have.
std::string FilaNaoExiste(const std::string& fila);

// Both printers' golden streams, then every byte value: nothing may be translated (LF, Ctrl+Z,
// XON and XOFF included) nor dropped.
const std::string& Trabalho();
// The folder of the golden streams.
std::string PastaDosFluxos();

}  // namespace teste
