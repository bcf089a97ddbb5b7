#pragma once
// morvek-etiquetas-cli: the window's print job, record sources and settings, driven by a command
// line instead of clicks.

#include <iosfwd>
#include <string>
#include <vector>

namespace cli {

// Runs one command. Returns the exit status: 0 done (with a summary on `saida`), 1 the job or the
// database stopped with an error (the system's message on `erros`), 2 a wrong option or value.
int Executar(const std::vector<std::string>& args, std::ostream& saida, std::ostream& erros);

}  // namespace cli
