#pragma once
// What the clerk reads when a printer port cannot be reached or refuses a job: a first line in
// Portuguese that names the cause and the port and says what to do, then the system's own text
// as it always read. One place for these words, so that each system's ports only say what failed.

#include <string>

namespace etq {

// ---- the system's words, as they always read ----

// `caminho` as the messages name it, with the port it was typed as when that differs.
std::string Quem(const std::string& nome, const std::string& caminho);

// The port `nome` could not open `caminho`; `sistema` is the system's own text for why.
std::string NaoAbriu(const std::string& nome, const std::string& caminho, const std::string& sistema);

// A write that failed or ran out of time; `detalhe` says which.
std::string NaoEscreveu(const std::string& nome, const std::string& detalhe);

// An opened file that could not be emptied.
std::string NaoEsvaziou(const std::string& nome, const std::string& caminho,
                        const std::string& sistema);

// A serial port whose line settings the device refused.
std::string NaoESerial(const std::string& nome, const std::string& caminho,
                       const std::string& sistema);

// A network printer whose name did not resolve, or that no address of took the connection.
std::string NaoResolveu(const std::string& nome, const std::string& host,
                        const std::string& servico, const std::string& sistema);
std::string NaoConectou(const std::string& nome, const std::string& host,
                        const std::string& servico, const std::string& sistema);

// ---- the clerk's words ----

// The causes come as errno values on both systems (the Windows ports translate theirs).
//
// The port `nome` (as typed) could not open `caminho` with errno `err`. A missing device asks
// whether the printer is on and plugged in (a file port whose folder is missing says so); a
// device the user may not open says whom to ask (on Linux the group the user needs, read from
// the device itself); a port another program holds (EBUSY) says to close that program.
std::string FalhaAbrirPorta(const std::string& nome, const std::string& caminho, int err,
                            const std::string& original);

// A network printer that refused, or never answered, a connection (errno `err`), or whose name
// the network does not know (`err` 0).
std::string FalhaImpressoraDeRede(const std::string& nome, const std::string& host,
                                  const std::string& servico, int err, const std::string& original);

// A CUPS queue that this machine does not have (`fila` empty: no default queue).
std::string FalhaFilaDesconhecida(const std::string& nome, const std::string& fila,
                                  const std::string& original);

// A port another job of this program (or another program's job) still held when the wait of
// `timeoutMs` for it ran out.
std::string PortaEmUso(const std::string& nome, int timeoutMs);

// A device that took no byte within the port's limit: a file or a device written like one says
// how long it waited; a serial line, whose own time-out ends each write, does not.
std::string PortaNaoRecebeu(int timeoutMs);
std::string LinhaNaoRecebeu();
// A network printer that took nothing, or stopped taking bytes, for `timeoutMs`.
std::string ImpressoraNaoRecebeu(int timeoutMs);
// A device written like a file (a FIFO) that nobody read within the port's limit.
std::string NinguemLe(const std::string& nome, const std::string& caminho);
// The print server `servidor` that did not answer within `timeoutMs`.
std::string ServidorNaoRespondeu(const std::string& servidor, int timeoutMs);

// What a file port refuses, judged on what it opened. `descricao` names the program's own file
// ("o log de impressão"); `outros` is what this system calls the other things a port may write
// (a FIFO, a pipe).
std::string ArquivoDoPrograma(const std::string& nome, const std::string& caminho,
                              const std::string& descricao);
std::string BancoDeDados(const std::string& nome, const std::string& caminho);
std::string SomenteLeitura(const std::string& nome, const std::string& caminho);
std::string LinkSimbolico(const std::string& nome, const std::string& caminho);
std::string EhPasta(const std::string& nome, const std::string& caminho);
std::string NaoEhImpressora(const std::string& nome, const std::string& caminho,
                            const std::string& outros);

// A USB port number `n` (from 1) on a system that reaches USB printers only through its queues.
std::string UsbPelaFila(const std::string& n);

}  // namespace etq
