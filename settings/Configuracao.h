#pragma once
// The printer settings as the settings tab holds them, their file, and their activation on the
// label printer component. Plain C++ so that any front end can share them.

#include <filesystem>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace etq {
class TMvkETQ;
}

namespace settings {

struct ArquivoDoPrograma;

inline constexpr std::string_view kSecao = "Configuracao";

// Items of the two choice-only lists; an index is the position in these arrays.
inline constexpr std::string_view kModelos[] = {"Argox OS-214 Plus ppla", "Elgin L42"};
inline constexpr std::string_view kDpis[] = {"dpi203", "dpi300", "dpi600"};

inline constexpr int kTempoLimitePortaPadrao = 10;
// The pause after every printed row (ms), and the job size (labels) above which the window asks
// before printing. A missing or unreadable value in the file gives the default.
inline constexpr int kPausaPadrao = 1000;
inline constexpr int kPausaMaxima = 60000;
inline constexpr int kLimiteConfirmacaoPadrao = 500;

// What a printer profile starts with: the value of every number, resolution and memory-clearing
// key that is missing from the file or left empty, so that a first print works once the port and
// the printer are chosen. Indexed like kModelos; with no model chosen the first one serves.
struct PadroesPerfil {
  const char* avanco;
  const char* temperatura;
  int dpi;  // index in kDpis
  bool limparMemoria;
  int pausa;
};
inline constexpr PadroesPerfil kPadroesPerfil[] = {
    /* Argox OS-214 Plus */ {"600", "10", 0, true, kPausaPadrao},
    /* Elgin L42         */ {"600", "10", 0, true, kPausaPadrao},
};
static_assert(std::size(kPadroesPerfil) == std::size(kModelos));
const PadroesPerfil& Padroes(int modelo);

// The fields of the tab. The initial values are what the tab shows before the file is read.
struct Configuracao {
  std::string porta = "LPT1";
  std::string temperatura = "10";
  int modelo = -1;  // index in kModelos, -1: none chosen
  int dpi = 0;      // index in kDpis
  std::string avanco = "600";
  std::string nomeImagem;  // only passes through the file
  bool limparMemoria = true;
  // Not on the tab: "TempoLimitePorta" is set in the file by hand, and only read.
  int tempoLimitePorta = kTempoLimitePortaPadrao;  // seconds a local port may stall
  std::filesystem::path arquivo;  // the file the settings came from: no port may name it
  int pausa = kPausaPadrao;                          // 0 to kPausaMaxima
  int limiteConfirmacao = kLimiteConfirmacaoPadrao;  // 0 or more
  // "Continuar na mesma carreira": a record fills the free labels of the row the previous one
  // left ("ContinuarCarreira=marcado"); off unless chosen.
  bool continuarCarreira = false;
};

// The executable's path with ".ini" appended (the program file has no extension).
std::filesystem::path CaminhoConfiguracao(const std::filesystem::path& executavel);

// Reads the file into `c` in one pass. The model changes only on an exact match of its item text;
// advance, temperature and resolution missing or empty, and memory clearing missing, take the
// profile's defaults (an empty "LimparMemoria" is a box saved unticked); a resolution of no known
// text leaves the choice as it was; the port and the image name missing are emptied; a port
// time-out that is missing or no whole number from 1 to 3600 is the default; a missing file is
// no error.
void LerConfiguracao(const std::filesystem::path& arquivo, Configuracao& c);

// Writes the keys in order (no "Modelo" while none is chosen). Throws
// settings::EEscritaIni("Unable to write to <path>") at the first key that cannot be written.
void GravarConfiguracao(const std::filesystem::path& arquivo, const Configuracao& c);

// Applies resolution, model, heat, port, memory clearing and the port time-out to the component
// and activates it; the settings file itself is kept out of the port's reach. A heat that is no
// whole number fails naming the field ("Temperatura: 'abc' não é um número inteiro").
void AtivarImpressora(etq::TMvkETQ& etq, const Configuracao& c);

// Adds `arquivos` to the files no port of `etq` may name, each once.
void ProtegerArquivos(etq::TMvkETQ& etq, const std::vector<ArquivoDoPrograma>& arquivos);

}  // namespace settings
