#pragma once
// The choices of the last job that printed, kept in a section of their own of the settings file
// so that the next start opens where the clerk left off.

#include <filesystem>
#include <string>

namespace app {

inline constexpr const char* kSecaoUltimoTrabalho = "UltimoTrabalho";

// Indexes of the printing tab's selectors (-1: none) and the copies as typed.
struct UltimoTrabalho {
  int tela = -1;
  int filtro = -1;
  bool qualquerParte = false;
  int formato = -1;
  int campos = -1;
  int inicio = -1;
  std::string copias;
};

// A missing file, section or key gives the value above; a value that is no number is ignored.
UltimoTrabalho LerUltimoTrabalho(const std::filesystem::path& arquivo);
// Keeps every other section of the file as it stands. Throws settings::EEscritaIni.
void GravarUltimoTrabalho(const std::filesystem::path& arquivo, const UltimoTrabalho& u);

// The main window's size and place when it was last closed, in a section of its own ("Janela").
struct LugarJanela {
  int x = 0, y = 0;
  int largura = 0, altura = 0;  // 0: never recorded
  bool maximizada = false;
};

LugarJanela LerLugarJanela(const std::filesystem::path& arquivo);
// Throws settings::EEscritaIni.
void GravarLugarJanela(const std::filesystem::path& arquivo, const LugarJanela& l);

}  // namespace app
