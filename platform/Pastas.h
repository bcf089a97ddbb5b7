#pragma once
// The running program's folder and the folders the system keeps for the user.

#include <filesystem>

namespace platform {

// The folder of the running executable; the current folder when the system does not say.
std::filesystem::path PastaDoExecutavel();

// The user's home folder as the system's account records hold it; empty when they hold none.
std::filesystem::path PastaPessoal();

// Folders Windows names for programs' files. Empty where the system has no such folder (on
// Linux the XDG variables and /etc serve instead).
enum class PastaConhecida {
  DadosDoUsuario,  // roams with the user: %APPDATA%
  DadosLocais,     // stays on this PC: %LOCALAPPDATA%
  DadosComuns,     // every user of this PC: %PROGRAMDATA%
};
std::filesystem::path Pasta(PastaConhecida qual);

}  // namespace platform
