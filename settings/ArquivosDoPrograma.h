#pragma once
// Reading and replacing the program's files without being turned against the user: a file is
// opened first and judged on its descriptor, nothing waits on what is no file (a FIFO), and a
// file is replaced by a new one renamed over its name, never written through a link.

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace settings {

// A file that cannot serve; the text names it and says why, for the clerk.
class EArquivo : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// The content of the file at `caminho`, or nothing when no file can be opened there (absent,
// or not readable). Opened without blocking; anything but a regular file throws EArquivo.
std::optional<std::string> LerArquivoComum(const std::filesystem::path& caminho);

// The same for what the name itself holds: a link there reads as nothing and what it names is
// never opened, for a file about to be replaced whose content would be copied into the new one.
std::optional<std::string> LerArquivoSemSeguirLink(const std::filesystem::path& caminho);

// Makes `destino` a new regular file holding `conteudo`: written into a file created exclusively
// in the same folder, given the permission bits `modo` where the system has them, synced, then
// renamed over the name. With no `modo` the new file is never more open than what it replaces:
// the permission bits (set-id bits dropped) and owner of the regular file the name holds now;
// 0600 for a link or anything else there, whose target is never looked at; 0644 narrowed by the
// umask where there was nothing. A link at the name is replaced, never followed; on failure the
// old file stays whole. Throws EArquivo.
void SubstituirArquivo(const std::filesystem::path& destino, std::string_view conteudo,
                       std::optional<unsigned> modo = std::nullopt);

}  // namespace settings
