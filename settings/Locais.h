#pragma once
// Where the program's files are. Each is looked for beside the executable first, so a portable
// copy (a folder with the programs and their files) works as it always did; an installed copy
// keeps them where the system does: on Linux the user's XDG folders, /etc and the install's data
// folder; on Windows %APPDATA%, %LOCALAPPDATA% and %PROGRAMDATA%.

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace settings {

inline constexpr const char* kArquivoConexoes = "dbxconnections.ini";
inline constexpr const char* kArquivoConfiguracao = "morvek-etiquetas.ini";
inline constexpr const char* kArquivoLog = "etq.txt";
// The command line's note of a job it did not finish, in the state folder.
inline constexpr const char* kArquivoRetomada = "trabalho-interrompido.txt";
// The window's settings file on Windows before every program read the same one: taken over by
// the first start that finds it alone.
inline constexpr const char* kArquivoConfiguracaoAntigo = "morvek-etiquetas.exe.ini";

struct Locais {
  std::filesystem::path executavel;  // the executable's folder
  std::filesystem::path config;      // $XDG_CONFIG_HOME/morvek-etiquetas, %APPDATA%\Morvek Etiquetas
  std::filesystem::path dados;       // $XDG_DATA_HOME/morvek-etiquetas, %LOCALAPPDATA%\Morvek Etiquetas
  std::filesystem::path estado;      // $XDG_STATE_HOME/morvek-etiquetas, %LOCALAPPDATA%\Morvek Etiquetas
  std::filesystem::path sistema;     // /etc/morvek-etiquetas, %PROGRAMDATA%\Morvek Etiquetas
  std::filesystem::path instalacao;  // the install's data folder, found from the executable's
  // The print log goes to the current folder when it can (Linux); on Windows, where a program
  // starts in its install folder, it always goes to `estado`.
  bool logNaPastaAtual = true;
};

// The variables come through `ambiente` (UTF-8; the process's environment in the programs). On
// Linux an XDG variable that is unset, empty or relative falls back to its default under $HOME;
// on Windows such an APPDATA, LOCALAPPDATA or PROGRAMDATA falls back to the folder the system
// names for it.
Locais LocaisDoAmbiente(const std::filesystem::path& pastaExecutavel,
                        const std::function<const char*(const char*)>& ambiente = std::getenv);
// The running program's: its folder, the process's environment.
Locais LocaisDoProcesso();

// The label formats' folders: the shop's, shared by every PC, and the user's own.
inline std::filesystem::path PastaFormatosLoja(const Locais& l) { return l.sistema / "formatos"; }
inline std::filesystem::path PastaFormatosUsuario(const Locais& l) { return l.config / "formatos"; }

// The settings file `nome`: beside the executable when it is there, or when that folder is a
// portable copy (it holds the connection file); otherwise in the user's config folder (made
// when missing), where it is saved too. Every program reads and saves the same one; a file the
// window kept under its old name there is renamed to it when `nome` is missing.
std::filesystem::path ArquivoConfiguracao(const Locais& l,
                                          const std::string& nome = kArquivoConfiguracao);

// A file of the program's own, as the clerk hears of it: "o arquivo de conexão".
struct ArquivoDoPrograma {
  std::filesystem::path caminho;
  std::string descricao;
};

// Every file of the program's own that a port must never write over, whichever program runs
// and wherever the file is looked for: the settings file under both its names, the connection
// files of every folder, the logs and the command line's note of an unfinished job. (Databases
// are known by their first page.)
std::vector<ArquivoDoPrograma> ArquivosDoPrograma(const Locais& l);

// The folders the connection file is looked for in, in order.
std::vector<std::filesystem::path> PastasConexao(const Locais& l);

// The folder that holds Recursos/ with the preview pictures.
std::filesystem::path PastaRecursos(const Locais& l);

// The print log: "etq.txt" in the current folder, unless that is "/" or not writable (or the
// system keeps logs elsewhere), or an "etq.txt" there cannot be the user's own log (another
// user's, one others may change, a link: see etq::RecusaDoLog); then in the user's state folder,
// made when missing. `atual` empty: the process's current folder. `aviso`, when given, gets the
// clerk's words about a file refused there (empty when none was).
std::filesystem::path ArquivoLog(const Locais& l, std::filesystem::path atual = {},
                                 std::string* aviso = nullptr);

// Where the records go should the chosen log turn out not to be the user's own later on (a file
// put in the current folder after the start): the state folder's, made when missing.
std::filesystem::path ArquivoLogReserva(const Locais& l);

// Firebird's embedded engine keeps its lock files in /tmp/firebird, which the server package
// makes for its own group only: a user outside it gets a folder of their own (FIREBIRD_LOCK),
// unless one is set already. Call before the first connect.
void PrepararTravasFirebird(const Locais& l);

// "'a', 'b' e 'c'": the paths tried, for the messages.
std::string ListaCaminhos(const std::vector<std::filesystem::path>& caminhos);

}  // namespace settings
