// The far ends under Wine. portas-windows.py holds the device ends from the Linux side: COM9 a
// pseudo-terminal and LPT9 a FIFO, whose bytes it appends to capture files; COM8 and LPT8 the
// same, read by nobody; and a raw CUPS queue that Wine's spooler offers as a printer, whose
// device is a listener of this test. Listeners are Winsock's.
#include "ExtremosDePorta.h"

#include <windows.h>
#include <winspool.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "../ArquivosTeste.h"

namespace teste {

namespace {

using namespace std::chrono_literals;

std::string Ambiente(const char* nome) {
  const char* v = std::getenv(nome);
  return v ? v : "";
}

// A device whose far end appends what it gets to `captura`; only what comes after this was
// made counts.
class Capturado : public Extremo {
public:
  Capturado(std::string porta, std::string captura)
      : porta_(std::move(porta)), captura_(std::move(captura)), antes_(Ler(captura_).size()) {}
  std::string Porta() const override { return porta_; }
  std::string Recebido(std::size_t n) override {
    const auto fim = std::chrono::steady_clock::now() + 30s;
    std::string dados;
    while ((dados = Ler(captura_)).size() < antes_ + n && std::chrono::steady_clock::now() < fim)
      std::this_thread::sleep_for(50ms);
    return dados.substr(std::min(antes_, dados.size()));
  }

private:
  std::string porta_, captura_;
  std::size_t antes_;
};

// A device nobody reads on the other side.
class Parado : public Extremo {
public:
  explicit Parado(std::string porta) : porta_(std::move(porta)) {}
  std::string Porta() const override { return porta_; }
  std::string Recebido(std::size_t) override { return ""; }

private:
  std::string porta_;
};

const char* const kSemPortas = "no COM and LPT ports mapped (run through portas-windows.py)";

TipoDePorta Dispositivo(const std::string& nome, Espera espera, const char* porta,
                        const char* captura) {
  return {nome, espera,
          [porta, captura](std::string& falta) -> std::unique_ptr<Extremo> {
            if (Ambiente(porta).empty()) {
              falta = kSemPortas;
              return nullptr;
            }
            return std::make_unique<Capturado>(Ambiente(porta), Ambiente(captura));
          },
          ""};
}

// The stalled port of `tipo` ("COM" or "LPT") among those the script mapped.
TipoDePorta Parada(const std::string& nome, Espera espera, const std::string& tipo) {
  return {nome, espera,
          [tipo](std::string& falta) -> std::unique_ptr<Extremo> {
            std::istringstream nomes(Ambiente("ETQ_TESTE_PARADAS"));
            for (std::string porta; nomes >> porta;)
              if (porta.rfind(tipo, 0) == 0) return std::make_unique<Parado>(porta);
            falta = kSemPortas;
            return nullptr;
          },
          ""};
}

TipoDePorta Fila(const std::string& nome, const std::string& prefixo, bool padrao) {
  const std::string fila = Ambiente("ETQ_TESTE_FILA_WINE");
  return {nome, Espera::Porta,
          [=](std::string& falta) -> std::unique_ptr<Extremo> {
            falta = FaltaFila();
            if (!falta.empty()) return nullptr;
            // "*" is the default printer of Windows.
            if (padrao && !::SetDefaultPrinterW(std::wstring(fila.begin(), fila.end()).c_str()))
              throw std::runtime_error("cannot make " + fila + " the default printer");
            return FilaQueEntregaEm(padrao ? "*" : prefixo + fila,
                                    std::atoi(Ambiente("ETQ_TESTE_PORTA_FILA_WINE").c_str()));
          },
          fila};
}

}  // namespace

std::vector<TipoDePorta> TiposQueEntregam() {
  return {
      Dispositivo("serial_com9", Espera::Linha, "ETQ_TESTE_COM", "ETQ_TESTE_CAPTURA_COM"),
      Dispositivo("parallel_lpt9", Espera::Porta, "ETQ_TESTE_LPT", "ETQ_TESTE_CAPTURA_LPT"),
      {"tcp_by_address", Espera::Impressora,
       [](std::string&) { return OuvinteTcp("127.0.0.1"); }, ""},
      {"tcp_by_name", Espera::Impressora, [](std::string&) { return OuvinteTcp("localhost"); }, ""},
      Fila("queue_raw", "RAW:", false),
      Fila("queue_by_name", "", false),
      Fila("queue_default", "", true),
  };
}

std::vector<TipoDePorta> TiposParados() {
  return {
      Parada("serial_com8", Espera::Linha, "COM"),
      Parada("parallel_lpt8", Espera::Porta, "LPT"),
      {"tcp", Espera::Impressora, [](std::string&) { return OuvinteTcp("127.0.0.1", 0, false); }, ""},
  };
}

std::string FaltaFila() {
  return Ambiente("ETQ_TESTE_FILA_WINE").empty() || Ambiente("ETQ_TESTE_PORTA_FILA_WINE").empty()
             ? "no test print queue (portas-windows.py creates one in CUPS)"
             : "";
}

std::vector<Ausente> DispositivosAusentes() { return {{"COM231", "\\\\.\\COM231"}}; }

// Windows names a file in any case, with either slash.
std::string OutroNome(const std::string& caminho) {
  std::string outro = caminho;
  std::replace(outro.begin(), outro.end(), '\\', '/');
  const std::size_t nome = outro.rfind('/') + 1;
  std::transform(outro.begin() + static_cast<std::ptrdiff_t>(nome), outro.end(),
                 outro.begin() + static_cast<std::ptrdiff_t>(nome), [](unsigned char c) {
                   return static_cast<char>(std::islower(c) ? std::toupper(c) : std::tolower(c));
                 });
  return outro;
}

std::string PalavrasDoSistema(int) { return ""; }

std::string FilaNaoExiste(const std::string& fila) {
  return "ESpoolerError: Printer \"" + fila + "\" not found";
}

std::string PastaDosFluxos() { return Ambiente("ETQ_TESTE_DADOS"); }

}  // namespace teste
