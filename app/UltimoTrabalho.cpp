/*
 * Reads and writes two sections of the settings file through settings::IniFile: the printing tab's
 * last choices, and the main window's place. Every number is read through Numero, which falls back
 * to a given default for anything that is not a whole integer. Indice then turns every negative
 * into -1, so -1 is the only "none". The write functions set each key of their own section from
 * the struct. GravarLugarJanela first reads the section back and writes only when something
 * differs.
 */
#include "UltimoTrabalho.h"

#include <algorithm>
#include <charconv>

#include "settings/IniFile.h"

namespace app {

namespace {

// from_chars must consume the whole string: "12" gives 12, while "12a" stops at 'a' and "" fails,
// so both give padrao. Values past int's range also give padrao.
int Numero(const settings::IniFile& ini, const char* secao, const char* chave, int padrao) {
  const std::string v = ini.LerString(secao, chave);
  int n = padrao;
  const auto [fim, erro] = std::from_chars(v.data(), v.data() + v.size(), n);
  return erro == std::errc() && fim == v.data() + v.size() ? n : padrao;
}

// A stored "-5" reads as -1, the same as a missing key.
int Indice(const settings::IniFile& ini, const char* chave) {
  const int n = Numero(ini, kSecaoUltimoTrabalho, chave, -1);
  return n >= 0 ? n : -1;
}

constexpr const char* kSecaoJanela = "Janela";

}  // namespace

UltimoTrabalho LerUltimoTrabalho(const std::filesystem::path& arquivo) {
  const settings::IniFile ini(arquivo);
  UltimoTrabalho u;
  u.tela = Indice(ini, "Tela");
  u.filtro = Indice(ini, "Filtro");
  // Only the exact text "1" is true; "true" or "yes" read as false.
  u.qualquerParte = ini.LerString(kSecaoUltimoTrabalho, "EmQualquerParte") == "1";
  u.formato = Indice(ini, "Formato");
  u.campos = Indice(ini, "Campos");
  u.inicio = Indice(ini, "Inicio");
  // The copies are kept as raw text with no parsing, so an empty or non-numeric entry comes back
  // unchanged.
  u.copias = ini.LerString(kSecaoUltimoTrabalho, "Copias");
  return u;
}

void GravarUltimoTrabalho(const std::filesystem::path& arquivo, const UltimoTrabalho& u) {
  settings::IniFile ini(arquivo);
  // A -1 index is written out as "-1" rather than leaving the key out; Indice reads it back as -1.
  ini.EscreverString(kSecaoUltimoTrabalho, "Tela", std::to_string(u.tela));
  ini.EscreverString(kSecaoUltimoTrabalho, "Filtro", std::to_string(u.filtro));
  ini.EscreverString(kSecaoUltimoTrabalho, "EmQualquerParte", u.qualquerParte ? "1" : "0");
  ini.EscreverString(kSecaoUltimoTrabalho, "Formato", std::to_string(u.formato));
  ini.EscreverString(kSecaoUltimoTrabalho, "Campos", std::to_string(u.campos));
  ini.EscreverString(kSecaoUltimoTrabalho, "Inicio", std::to_string(u.inicio));
  ini.EscreverString(kSecaoUltimoTrabalho, "Copias", u.copias);
}

LugarJanela LerLugarJanela(const std::filesystem::path& arquivo) {
  const settings::IniFile ini(arquivo);
  LugarJanela l;
  l.x = Numero(ini, kSecaoJanela, "X", 0);
  l.y = Numero(ini, kSecaoJanela, "Y", 0);
  // A stored negative size reads as 0, the "never recorded" value. X and Y keep negatives.
  l.largura = std::max(0, Numero(ini, kSecaoJanela, "Largura", 0));
  l.altura = std::max(0, Numero(ini, kSecaoJanela, "Altura", 0));
  l.maximizada = ini.LerString(kSecaoJanela, "Maximizada") == "1";
  return l;
}

void GravarLugarJanela(const std::filesystem::path& arquivo, const LugarJanela& l) {
  // The values in the file are compared field by field, so closing with an unchanged window writes
  // nothing.
  const LugarJanela antes = LerLugarJanela(arquivo);
  if (antes.x == l.x && antes.y == l.y && antes.largura == l.largura && antes.altura == l.altura &&
      antes.maximizada == l.maximizada)
    return;  // nothing moved: the file is left alone
  settings::IniFile ini(arquivo);
  ini.EscreverString(kSecaoJanela, "X", std::to_string(l.x));
  ini.EscreverString(kSecaoJanela, "Y", std::to_string(l.y));
  ini.EscreverString(kSecaoJanela, "Largura", std::to_string(l.largura));
  ini.EscreverString(kSecaoJanela, "Altura", std::to_string(l.altura));
  ini.EscreverString(kSecaoJanela, "Maximizada", l.maximizada ? "1" : "0");
}

}  // namespace app
