#pragma once
// The kinds of port, one class each, behind the Porta interface of the port component. What the
// system keeps of an opened port lives in the system's own source (PortasPosix.cpp,
// PortasWindows.cpp), so this header is the same on both.

#include <memory>
#include <string>
#include <vector>

#include "MvkDevice.h"

namespace etq {

// What a port held open between activation and deactivation keeps: the system's own handle,
// defined and released in the system's source.
struct PortaAberta;
struct SoltarPorta {
  void operator()(PortaAberta* aberta) const noexcept;
};
using Aberta = std::unique_ptr<PortaAberta, SoltarPorta>;

// A file, or a device written like one (parallel and USB printer devices, FIFOs). The port is
// held open and locked from activation to deactivation, so two jobs never share it. A file port
// empties its file at activation (never a read-only file nor one of `protegidos`) and appends at
// every write; a device is never emptied. A link as the last part of the path is refused.
class PortaArquivo : public Porta {
public:
  PortaArquivo(std::string nome, std::string caminho, bool esvaziarAoAbrir,
               std::vector<ArquivoProtegido> protegidos = {})
      : nome_(std::move(nome)), caminho_(std::move(caminho)), esvaziar_(esvaziarAoAbrir),
        protegidos_(std::move(protegidos)) {}
  void Abrir() override;
  void Escrever(const std::string& bytes) override;
  void Fechar() override { aberta_.reset(); }

private:
  std::string nome_, caminho_;
  bool esvaziar_;
  std::vector<ArquivoProtegido> protegidos_;
  Aberta aberta_;
};

// A serial line at 9600 baud, 8 data bits, no parity, 1 stop bit, no flow control, raw.
class PortaSerial : public Porta {
public:
  PortaSerial(std::string nome, std::string caminho, int timeoutMs)
      : nome_(std::move(nome)), caminho_(std::move(caminho)), timeout_(timeoutMs) {}
  void Abrir() override;
  void Escrever(const std::string& bytes) override;
  void Fechar() override { aberta_.reset(); }

private:
  std::string nome_, caminho_;
  int timeout_;
  Aberta aberta_;
};

// A raw TCP printer port: one connection per stream, written whole, then closed by both ends.
class PortaTcp : public Porta {
public:
  PortaTcp(std::string nome, std::string host, std::string servico, int timeoutMs)
      : nome_(std::move(nome)), host_(std::move(host)), servico_(std::move(servico)),
        timeout_(timeoutMs) {}
  void Abrir() override;
  void Escrever(const std::string& bytes) override;
  void Fechar() override {}

private:
  std::string nome_, host_, servico_;
  int timeout_;
};

// A print queue of this system (CUPS, or the Windows spooler), sent as a raw job; an empty
// queue name means the default one. A job that does not complete is dropped from the queue.
class PortaFila : public Porta {
public:
  PortaFila(std::string nome, std::string fila) : nome_(std::move(nome)), fila_(std::move(fila)) {}
  void Abrir() override;
  void Escrever(const std::string& bytes) override;
  void Fechar() override {}

private:
  std::string nome_, fila_;
};

// The device a numbered port name stands for on this system (`numero` counts from 0: "LPT1" is
// parallel port 0). Empty when this system has no such device; `motivo` then tells the clerk
// why and what to use instead, or stays empty when the name is simply not a port.
std::string CaminhoDoDispositivo(TMvkDeviceType tipo, int numero, std::string* motivo = nullptr);

// Takes the exclusive lock of the open file `fd` for the port `nome`, waiting at most
// `timeoutMs` for another job to release it. Throws etq::Cancelado when cancelled, EMvkETQ when
// the wait runs out.
void TravarPorta(int fd, const std::string& nome, int timeoutMs, const Cancelamento* cancelamento);

}  // namespace etq
