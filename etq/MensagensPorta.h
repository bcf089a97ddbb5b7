#pragma once
// What the clerk reads when a printer port cannot be reached: a first line in Portuguese that
// names the cause and the port and says what to do, then the system's own text as it always read.
// One place for these words, so that the ports only say what failed.

#include <string>

namespace etq {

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

}  // namespace etq
