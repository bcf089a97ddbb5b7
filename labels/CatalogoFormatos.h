#pragma once
// The label formats a program offers: the built-in ones, embedded in the programs as the same
// descriptions a shop writes, and then the shop's and the user's own files. The built-ins come
// first, so that a saved choice keeps naming the same format.

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ModeloFormato.h"

namespace labels {

// A folder of format files (*.json) and whose they are.
struct PastaFormatos {
  std::filesystem::path pasta;
  Origem origem = Origem::Usuario;
};

// A file that was left out, and why, in words for the clerk.
struct FormatoRecusado {
  std::filesystem::path arquivo;
  std::string motivo;
};

class CatalogoFormatos {
public:
  // The built-in formats alone: what every program starts from.
  static const CatalogoFormatos& Embutidos();

  // The built-ins, then the formats of each folder in the order given, files by name. A file
  // that cannot serve is named in Recusados() and left out; every other one still loads. A
  // missing folder is no error.
  static CatalogoFormatos ComPastas(const std::vector<PastaFormatos>& pastas);

  // The screen's cbxEtq list.
  std::span<const Formato> DaTela(int tela) const;
  // The format at `indice` of the screen's list, or nothing.
  const Formato* Achar(int tela, int indice) const;
  // The position of the format so named (the list's leading blank not needed), or nothing.
  std::optional<int> PeloNome(int tela, std::string_view nome) const;

  const std::vector<FormatoRecusado>& Recusados() const { return recusados_; }

  // Adds a format at the end of its screen's list (a file read elsewhere, an edited copy).
  void Acrescentar(Formato f);

private:
  std::vector<Formato> telas_[3];
  std::vector<FormatoRecusado> recusados_;
};

// Where a format came from, as a listing shows it: "embutido", "da loja: /etc/...".
std::string DescricaoOrigem(const Formato& f);

// Reads one format file: opened first, judged on what was opened (a regular file, not a link
// the folder holds), then described. Throws EFormato naming the file.
Formato LerArquivoFormato(const std::filesystem::path& arquivo, Origem origem);

}  // namespace labels
