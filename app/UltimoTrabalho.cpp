#include "UltimoTrabalho.h"

#include <charconv>

#include "settings/IniFile.h"

namespace app {

namespace {

int Indice(const settings::IniFile& ini, const char* chave) {
  const std::string v = ini.LerString(kSecaoUltimoTrabalho, chave, "-1");
  int n = -1;
  const auto [fim, erro] = std::from_chars(v.data(), v.data() + v.size(), n);
  return erro == std::errc() && fim == v.data() + v.size() && n >= 0 ? n : -1;
}

}  // namespace

UltimoTrabalho LerUltimoTrabalho(const std::filesystem::path& arquivo) {
  const settings::IniFile ini(arquivo);
  UltimoTrabalho u;
  u.tela = Indice(ini, "Tela");
  u.filtro = Indice(ini, "Filtro");
  u.qualquerParte = ini.LerString(kSecaoUltimoTrabalho, "EmQualquerParte") == "1";
  u.formato = Indice(ini, "Formato");
  u.campos = Indice(ini, "Campos");
  u.inicio = Indice(ini, "Inicio");
  u.copias = ini.LerString(kSecaoUltimoTrabalho, "Copias");
  return u;
}

void GravarUltimoTrabalho(const std::filesystem::path& arquivo, const UltimoTrabalho& u) {
  settings::IniFile ini(arquivo);
  ini.EscreverString(kSecaoUltimoTrabalho, "Tela", std::to_string(u.tela));
  ini.EscreverString(kSecaoUltimoTrabalho, "Filtro", std::to_string(u.filtro));
  ini.EscreverString(kSecaoUltimoTrabalho, "EmQualquerParte", u.qualquerParte ? "1" : "0");
  ini.EscreverString(kSecaoUltimoTrabalho, "Formato", std::to_string(u.formato));
  ini.EscreverString(kSecaoUltimoTrabalho, "Campos", std::to_string(u.campos));
  ini.EscreverString(kSecaoUltimoTrabalho, "Inicio", std::to_string(u.inicio));
  ini.EscreverString(kSecaoUltimoTrabalho, "Copias", u.copias);
}

}  // namespace app
