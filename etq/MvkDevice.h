#pragma once
// The printer port: deduces the kind of port from its name and writes byte streams to it.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Cancelamento.h"
#include "MvkETQTypes.h"

namespace etq {

enum class TMvkDeviceType {
  dtNenhum, dtFile, dtSerial, dtParallel, dtTCP, dtRawPrinter, dtHook, dtUSB, dtBlueTooth
};
enum class TMvkHardwareType { htUnknown, htLabelPrinter, htPosPrinter, htDisplay, htOther };

// One opened port. Escrever writes every byte or throws. A local port gives up after
// TempoLimite() ms without progress (TCP and serial lines keep their own limits), and every port
// stops waiting at once (etq::Cancelado) when the cancel request it was given is raised.
class Porta {
public:
  virtual ~Porta() = default;
  virtual void Abrir() = 0;
  virtual void Escrever(const std::string& bytes) = 0;
  virtual void Fechar() = 0;

  void DefinirLimites(int tempoLimiteMs, const Cancelamento* cancelamento) {
    tempoLimite_ = tempoLimiteMs;
    cancelamento_ = cancelamento;
  }
  int TempoLimite() const { return tempoLimite_; }

protected:
  int tempoLimite_ = 10000;
  const Cancelamento* cancelamento_ = nullptr;
};

// A file that no port may name: its activation would wipe it.
struct ArquivoProtegido {
  std::string caminho;
  std::string descricao;  // what it is, as the clerk reads it: "o log de impressão"
};

// Builds a port for a name the built-in kinds do not know; returns null to decline.
using FabricaPorta = std::function<std::unique_ptr<Porta>(const std::string& nome)>;

class TMvkDevice {
public:
  TMvkDevice();
  ~TMvkDevice();
  TMvkDevice(const TMvkDevice&) = delete;
  TMvkDevice& operator=(const TMvkDevice&) = delete;

  const std::string& Porta() const { return fPorta; }
  void SetPorta(const std::string& nome);
  TMvkDeviceType Tipo() const { return fTipo; }
  bool Ativo() const { return fAtivo; }

  // What the port names: a file or device path, "host:port", a print queue ("" = default).
  const std::string& Destino() const { return fDestino; }

  int TimeOut = 3000;            // ms: connect, write and acknowledgement waits
  int DeadLockTimeOut = 1000;    // ms: serial lines
  int TempoLimitePorta = 10000;  // ms: files, devices and the wait for a port in use
  std::vector<ArquivoProtegido> ArquivosProtegidos;

  // While set, a port waiting for the printer checks it at least every 100 ms.
  void SetCancelamento(const Cancelamento* c);
  TMvkHardwareType HardwareUSB = TMvkHardwareType::htLabelPrinter;

  void DetectarTipoEProtocoloDispositivoUSB(TMvkHardwareType& TipoHardware, int& ProtocoloMvk);
  void Ativar();
  void Desativar();
  void EnviaString(const std::string& AString);
  std::string DeviceToString(bool comPorta = false) const;

  // Extra kinds of port (tried before a name is declared of no kind). A port name set before
  // the factory is judged again, so the order of the two calls does not matter.
  void DefinirFabricaExtra(FabricaPorta fabrica);

private:
  void Deduzir();
  std::unique_ptr<etq::Porta> CriarPorta() const;

  std::string fPorta;
  std::string fDestino;
  std::string fMotivo;  // why a device name has no device on this system
  TMvkDeviceType fTipo = TMvkDeviceType::dtNenhum;
  bool fExtra = false;
  bool fAtivo = false;
  std::unique_ptr<etq::Porta> fAberta;
  FabricaPorta fFabricaExtra;
  const Cancelamento* fCancelamento = nullptr;
};

// Names of the print queues installed on this machine (CUPS's, or the Windows printers; empty
// when the print server does not answer).
std::vector<std::string> FilasDeImpressao();

}  // namespace etq
