#pragma once
// INI files read and written the way Windows profile files are: section and key names match
// whatever their case, values are kept as written. One pass per call: the file is read (and, for
// a write, rewritten) and closed again, so nothing is cached between calls.

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace settings {

// Writing failed; the text is "Unable to write to <path>".
class EEscritaIni : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// The sections of one file as read in one pass: lookups by name, whatever their case, in
// constant time. The first section of a name and the first occurrence of a key count.
class IniLido {
public:
  std::string LerString(const std::string& secao, const std::string& chave,
                        const std::string& padrao = "") const;
  bool ExisteSecao(const std::string& secao) const;
  std::vector<std::pair<std::string, std::string>> LerSecao(const std::string& secao) const;

private:
  friend class IniFile;
  // Names compared and hashed without case, so no lower-case copy is made.
  struct HashSemCaixa {
    std::size_t operator()(std::string_view s) const noexcept;
  };
  struct IgualSemCaixa {
    bool operator()(std::string_view a, std::string_view b) const noexcept;
  };
  using Pares = std::vector<std::pair<std::string_view, std::string_view>>;
  struct Secao {
    Pares pares;  // file order
    std::unordered_map<std::string_view, std::size_t, HashSemCaixa, IgualSemCaixa> indice;
  };
  const Secao* Achar(std::string_view secao) const;
  // Every name and value is a view into the text, held here and never moved.
  std::shared_ptr<const std::string> texto_;
  std::unordered_map<std::string_view, Secao, HashSemCaixa, IgualSemCaixa> secoes_;
};

class IniFile {
public:
  explicit IniFile(std::filesystem::path caminho) : caminho_(std::move(caminho)) {}

  const std::filesystem::path& Caminho() const { return caminho_; }
  bool Existe() const;

  // Reads the whole file once, for several lookups; an absent file reads as empty, and anything
  // but a regular file (a FIFO, a device) throws EArquivo without waiting on it.
  IniLido Ler() const;

  // The value of `chave` in `secao`, or `padrao` when the file, the section or the key is absent.
  // Blanks around the value are dropped, and one pair of enclosing quotes too.
  std::string LerString(const std::string& secao, const std::string& chave,
                        const std::string& padrao = "") const;
  bool ExisteSecao(const std::string& secao) const;
  // The key=value lines of a section in file order (first occurrence of a key wins).
  std::vector<std::pair<std::string, std::string>> LerSecao(const std::string& secao) const;

  // Sets one key and keeps every other line of the file; creates the section and the file as
  // needed. The file is replaced whole (never left half written), never more open than before
  // and with its owner kept (see SubstituirArquivo). A link at the name is neither read nor
  // written through: it is replaced by a file holding only this entry. So is a file that does
  // not read as settings (binary bytes, or text that does not start with a "[section]"): what the
  // program cannot read as settings it does not copy. Throws EEscritaIni when the file
  // cannot be written.
  void EscreverString(const std::string& secao, const std::string& chave, const std::string& valor);

private:
  std::filesystem::path caminho_;
};

}  // namespace settings
