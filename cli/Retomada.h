#pragma once
// An `imprimir` that stopped before its end leaves a note of what the job was and where it
// stopped, in the user's state folder; `imprimir ... --retomar` with the same job then prints
// only the rest, as "Imprimir" again does in the window. Only the same job over the same records
// may go on: anything else starts afresh.

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cli/Opcoes.h"
#include "labels/FonteRegistros.h"
#include "settings/Configuracao.h"
#include "settings/Locais.h"

namespace data {
class FonteSql;
}

namespace cli {

using settings::kArquivoRetomada;

// A job as its choices make it: each option with its value as the job used it, in a fixed order.
using Identidade = std::vector<std::pair<std::string, std::string>>;

// The records a job read, to know them again: how many, and a digest of every field but the tick.
struct RegistrosLidos {
  std::size_t quantidade = 0;
  std::string resumo;  // empty: the job reads no record (free text)
  friend bool operator==(const RegistrosLidos&, const RegistrosLidos&) = default;
};

RegistrosLidos LerRegistros(const data::FonteSql& fonte);

struct TrabalhoInterrompido {
  Identidade identidade;
  RegistrosLidos registros;
  // Positions in the walk of the records whose labels all reached the port, in any run of it.
  std::vector<int> concluidos;
  // The record cut in two, as the print job reported it.
  std::optional<labels::Interrupcao> parcial;
};

// The note at `arquivo`, or nothing when there is none. Throws settings::EArquivo when the file
// cannot be read or is not such a note, with the reason.
std::optional<TrabalhoInterrompido> LerTrabalhoInterrompido(const std::filesystem::path& arquivo);
// Written as a new file renamed over the name. Throws settings::EArquivo.
void GravarTrabalhoInterrompido(const std::filesystem::path& arquivo, const TrabalhoInterrompido& t);

// What differs between the job noted and this one, a line per option, for the clerk.
std::vector<std::string> Diferencas(const Identidade& anotada, const Identidade& atual);

// The job the options and the settings (model and port as resolved) describe.
Identidade IdentidadeDoTrabalho(const Opcoes& o, const settings::Configuracao& cfg);

// `--retomar`: the note at `arquivo` when it is of this job over these records; otherwise says
// why on `erros` (nothing noted, another job, other records, a file that cannot serve) and
// gives nothing: then nothing may be printed.
std::optional<TrabalhoInterrompido> ConferirRetomada(const std::filesystem::path& arquivo,
                                                     const TrabalhoInterrompido& este,
                                                     std::ostream& erros);

// The note of the job being printed, `este` holding what earlier runs of it finished: written
// when the job stops before its end, removed when it ends. A failure of either is a warning on
// `erros`, the job's status unchanged.
void AnotarParada(const std::filesystem::path& arquivo, TrabalhoInterrompido este,
                  const std::optional<labels::Interrupcao>& parcial,
                  const std::vector<int>& concluidos, std::ostream& erros);
void AnotarFim(const std::filesystem::path& arquivo, std::ostream& erros);

}  // namespace cli
