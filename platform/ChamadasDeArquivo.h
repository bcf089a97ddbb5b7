#pragma once
// Files opened first and judged on the open handle, created only where no name exists, replaced
// by renaming a new file over the name, synced and locked: the same steps on every system.
// Paths in the program's own strings are UTF-8; CaminhoUtf8 turns one into a path.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace platform {

// The path named by UTF-8 text. A plain std::string would be read in the C runtime's code page
// on Windows, which turns "José" into something else.
inline std::filesystem::path CaminhoUtf8(std::string_view texto) {
  return std::filesystem::path(std::u8string(texto.begin(), texto.end()));
}

// The UTF-8 text of a path, for the program's own strings; path::string() gives the C runtime's
// code page on Windows.
inline std::string TextoUtf8(const std::filesystem::path& caminho) {
  const std::u8string u = caminho.u8string();
  return std::string(u.begin(), u.end());
}

enum class TipoArquivo { Comum, Pasta, Link, Fifo, Socket, Dispositivo };

// What the system says of an open file or of a name. On Windows the mode, owner and group are 0.
struct EstadoArquivo {
  TipoArquivo tipo = TipoArquivo::Comum;
  std::uint64_t tamanho = 0;
  // The same file under any of its names: device and inode, or volume serial and file index.
  std::uint64_t volume = 0;
  std::uint64_t indice = 0;
  unsigned modo = 0;  // permission bits
  unsigned dono = 0;
  unsigned grupo = 0;
  bool MesmoArquivo(const EstadoArquivo& o) const { return volume == o.volume && indice == o.indice; }
};

// An open file of the system (a descriptor, or a handle on Windows), closed with the object.
class Arquivo {
public:
  Arquivo() = default;
  explicit Arquivo(std::intptr_t nativo) : nativo_(nativo) {}
  ~Arquivo() { Fechar(); }
  Arquivo(Arquivo&& o) noexcept : nativo_(o.nativo_) { o.nativo_ = kNenhum; }
  Arquivo& operator=(Arquivo&& o) noexcept {
    if (this != &o) {
      Fechar();
      nativo_ = o.nativo_;
      o.nativo_ = kNenhum;
    }
    return *this;
  }
  Arquivo(const Arquivo&) = delete;
  Arquivo& operator=(const Arquivo&) = delete;

  bool Aberto() const { return nativo_ != kNenhum; }
  std::intptr_t Nativo() const { return nativo_; }
  // Closes it; the error says whether what was written reached the file.
  std::error_code Fechar();

  static constexpr std::intptr_t kNenhum = -1;

private:
  std::intptr_t nativo_ = kNenhum;
};

// Opens the file the user named (a link is followed) to read, without waiting on what is no file
// (a FIFO with no writer); a folder opens too, so the caller can say it is one.
Arquivo AbrirParaLer(const std::filesystem::path& caminho, std::error_code& erro);

// The same for what the name itself holds: a link or reparse point there is not opened at all
// (std::errc::too_many_symbolic_link_levels), so what it names is never read.
Arquivo AbrirParaLerSemLink(const std::filesystem::path& caminho, std::error_code& erro);

// Opens `caminho` to append, creating it with `modoNovo` when missing (no `modoNovo`: a missing
// file stays missing, no_such_file_or_directory), never through a link or reparse point
// (too_many_symbolic_link_levels) and without waiting on a FIFO.
Arquivo AbrirParaAcrescentar(const std::filesystem::path& caminho, std::optional<unsigned> modoNovo,
                             std::error_code& erro);

// Creates `caminho` to write only when no entry of that name exists, a dangling link included;
// std::errc::file_exists otherwise.
Arquivo CriarNovo(const std::filesystem::path& caminho, unsigned modo, std::error_code& erro);

// What the open file is.
std::optional<EstadoArquivo> Estado(const Arquivo& arquivo);
// What the name itself is, not what a link there names; nothing when there is no such name.
std::optional<EstadoArquivo> EstadoDoNome(const std::filesystem::path& caminho);

// All of `texto`, or the error that stopped it.
std::error_code Escrever(const Arquivo& arquivo, std::string_view texto);
// Appends the rest of the file to `destino`.
std::error_code LerTudo(const Arquivo& arquivo, std::string& destino);
// Waits until what was written is on the disk.
std::error_code Sincronizar(const Arquivo& arquivo);

// The permission bits of the open file (no effect where the system has none).
std::error_code DefinirModo(const Arquivo& arquivo, unsigned modo);
// Gives the open file the owner and group of `antigo`, where the system has them and allows it.
void CopiarDono(const Arquivo& arquivo, const EstadoArquivo& antigo);
// A file of this user that others may read or write is made private to them.
void TornarPrivado(const Arquivo& arquivo, const EstadoArquivo& estado);
// Whether the file belongs to the user this process runs as. Always so on Windows, whose files
// carry their rights in access lists and whose programs keep theirs in the user's own folders.
bool DoUsuario(const EstadoArquivo& estado);
// The name of the file's owner, or its number when the system knows no name for it.
std::string NomeDoDono(const EstadoArquivo& estado);

// Renames `de` over `para`, replacing the entry `para` names (never what a link there names).
std::error_code Renomear(const std::filesystem::path& de, const std::filesystem::path& para);
// Removes the name.
void Apagar(const std::filesystem::path& caminho);

enum class Trava {
  Obtida,
  Ocupada,     // another holder kept it past the bound, or `desistir` said to stop waiting
  SemSuporte,  // the file system has no locks: go on without
};

// The exclusive lock of an open file, advisory (what others write is not blocked), released when
// the file is closed. Tries at once, then every few milliseconds for at most `prazo`, asking
// `desistir` after each failed try.
Trava TravarArquivo(const Arquivo& arquivo, std::chrono::milliseconds prazo,
                    const std::function<bool()>& desistir);

// Holds `pasta` for this process until `trava` is closed: one holder at a time, others wait as
// TravarArquivo does. Files are still created in it and it can still be listed. `erro` tells
// why the folder could not be opened (then the result is SemSuporte and `trava` stays closed).
Trava TravarPasta(const std::filesystem::path& pasta, Arquivo& trava, std::chrono::milliseconds prazo,
                  const std::function<bool()>& desistir, std::error_code& erro);

}  // namespace platform
