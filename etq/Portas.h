#pragma once
// The kinds of port, one class each, behind the Porta interface of the port component.

#include <sys/stat.h>

#include <string>

#include "MvkDevice.h"

namespace etq {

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
  ~PortaArquivo() override { Fechar(); }
  void Abrir() override;
  void Escrever(const std::string& bytes) override;
  void Fechar() override;

private:
  int AbrirSemSeguirLink() const;
  void Recusar(const struct stat& st) const;
  std::string nome_, caminho_;
  bool esvaziar_;
  std::vector<ArquivoProtegido> protegidos_;
  int fd_ = -1;
};

// A serial line at 9600 baud, 8 data bits, no parity, 1 stop bit, no flow control, raw.
class PortaSerial : public Porta {
public:
  PortaSerial(std::string nome, std::string caminho, int timeoutMs)
      : nome_(std::move(nome)), caminho_(std::move(caminho)), timeout_(timeoutMs) {}
  ~PortaSerial() override { Fechar(); }
  void Abrir() override;
  void Escrever(const std::string& bytes) override;
  void Fechar() override;

private:
  std::string nome_, caminho_;
  int timeout_;
  int fd_ = -1;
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
  int Conectar() const;
  std::string nome_, host_, servico_;
  int timeout_;
};

class ConexaoCups;

// A CUPS queue, sent as a raw job; an empty queue name means the default destination. Every
// exchange with the server is bounded by the port's time-out and stops at a cancel; a job that
// does not complete is cancelled on the server.
class PortaCups : public Porta {
public:
  PortaCups(std::string nome, std::string fila) : nome_(std::move(nome)), fila_(std::move(fila)) {}
  void Abrir() override;
  void Escrever(const std::string& bytes) override;
  void Fechar() override {}

private:
  std::string Resolver(ConexaoCups& c) const;
  std::string Falha(const ConexaoCups& c) const;
  std::string nome_, fila_;
};

// Writes all of `bytes` to a file descriptor, waiting at most `timeoutMs` for it to take more
// and checking `cancelamento` at least every 100 ms. Returns 0 or the errno of the failure
// (ETIMEDOUT, ECANCELED when cancelled); `escritos` tells how far it got.
int EscreverTudo(int fd, const std::string& bytes, int timeoutMs, bool socket,
                 const Cancelamento* cancelamento = nullptr, std::size_t* escritos = nullptr);

// Takes the exclusive lock of `fd` for the port `nome`, waiting at most `timeoutMs` for another
// job to release it. Throws etq::Cancelado when cancelled, EMvkETQ when the wait runs out.
void TravarPorta(int fd, const std::string& nome, int timeoutMs, const Cancelamento* cancelamento);

}  // namespace etq
