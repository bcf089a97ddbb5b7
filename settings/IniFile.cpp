#include "IniFile.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <system_error>

namespace settings {

namespace {

std::string Aparar(std::string_view s) {
  const auto branco = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && branco(s.front())) s.remove_prefix(1);
  while (!s.empty() && branco(s.back())) s.remove_suffix(1);
  return std::string(s);
}

bool IguaisSemCaixa(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           const auto lx = (x >= 'A' && x <= 'Z') ? char(x - 'A' + 'a') : x;
           const auto ly = (y >= 'A' && y <= 'Z') ? char(y - 'A' + 'a') : y;
           return lx == ly;
         });
}

struct Arquivo {
  std::vector<std::string> linhas;  // without their line ends
  std::string fimLinha = "\n";
  bool existe = false;
};

Arquivo Carregar(const std::filesystem::path& caminho) {
  Arquivo a;
  std::ifstream f(caminho, std::ios::binary);
  if (!f) return a;
  a.existe = true;
  std::stringstream ss;
  ss << f.rdbuf();
  std::string texto = ss.str();
  if (texto.starts_with("\xEF\xBB\xBF")) texto.erase(0, 3);
  if (texto.find("\r\n") != std::string::npos) a.fimLinha = "\r\n";
  std::size_t inicio = 0;
  while (inicio < texto.size()) {
    auto fim = texto.find('\n', inicio);
    if (fim == std::string::npos) fim = texto.size();
    std::string linha = texto.substr(inicio, fim - inicio);
    if (!linha.empty() && linha.back() == '\r') linha.pop_back();
    a.linhas.push_back(std::move(linha));
    inicio = fim + 1;
  }
  return a;
}

// The name in "[name]", or false when the line is no section header.
bool Cabecalho(const std::string& linha, std::string& nome) {
  const auto t = Aparar(linha);
  if (t.empty() || t.front() != '[') return false;
  const auto fecha = t.find(']');
  nome = Aparar(std::string_view(t).substr(1, (fecha == std::string::npos ? t.size() : fecha) - 1));
  return true;
}

// Key and value of a "key=value" line; false for comments and lines without "=".
bool Par(const std::string& linha, std::string& chave, std::string& valor) {
  const auto t = Aparar(linha);
  if (t.empty() || t.front() == ';') return false;
  const auto igual = t.find('=');
  if (igual == std::string::npos) return false;
  chave = Aparar(std::string_view(t).substr(0, igual));
  valor = Aparar(std::string_view(t).substr(igual + 1));
  if (valor.size() >= 2 && (valor.front() == '"' || valor.front() == '\'') && valor.back() == valor.front())
    valor = valor.substr(1, valor.size() - 2);
  return !chave.empty();
}

// Index range [inicio, fim) of the lines of the first section called `secao`; inicio is the header.
bool AcharSecao(const Arquivo& a, const std::string& secao, std::size_t& inicio, std::size_t& fim) {
  std::string nome;
  for (std::size_t i = 0; i < a.linhas.size(); ++i) {
    if (!Cabecalho(a.linhas[i], nome) || !IguaisSemCaixa(nome, secao)) continue;
    inicio = i;
    fim = i + 1;
    while (fim < a.linhas.size() && !Cabecalho(a.linhas[fim], nome)) ++fim;
    return true;
  }
  return false;
}

}  // namespace

bool IniFile::Existe() const {
  std::error_code ec;
  return std::filesystem::is_regular_file(caminho_, ec);
}

bool IniFile::ExisteSecao(const std::string& secao) const {
  std::size_t i, f;
  return AcharSecao(Carregar(caminho_), secao, i, f);
}

std::vector<std::pair<std::string, std::string>> IniFile::LerSecao(const std::string& secao) const {
  std::vector<std::pair<std::string, std::string>> pares;
  const auto a = Carregar(caminho_);
  std::size_t inicio, fim;
  if (!AcharSecao(a, secao, inicio, fim)) return pares;
  std::string chave, valor;
  for (auto i = inicio + 1; i < fim; ++i) {
    if (!Par(a.linhas[i], chave, valor)) continue;
    const bool repetida = std::any_of(pares.begin(), pares.end(),
                                      [&](const auto& p) { return IguaisSemCaixa(p.first, chave); });
    if (!repetida) pares.emplace_back(chave, valor);
  }
  return pares;
}

std::string IniFile::LerString(const std::string& secao, const std::string& chave,
                               const std::string& padrao) const {
  for (const auto& [k, v] : LerSecao(secao))
    if (IguaisSemCaixa(k, chave)) return v;
  return padrao;
}

void IniFile::EscreverString(const std::string& secao, const std::string& chave,
                             const std::string& valor) {
  const auto erro = [&] { return EEscritaIni("Unable to write to " + caminho_.string()); };
  // A line break in a name or value would split the entry and corrupt the file.
  if ((secao + chave + valor).find_first_of("\r\n") != std::string::npos) throw erro();

  auto a = Carregar(caminho_);
  const std::string nova = chave + "=" + valor;
  std::size_t inicio, fim;
  if (AcharSecao(a, secao, inicio, fim)) {
    std::string k, v;
    bool trocou = false;
    for (auto i = inicio + 1; i < fim && !trocou; ++i)
      if (Par(a.linhas[i], k, v) && IguaisSemCaixa(k, chave)) {
        a.linhas[i] = nova;
        trocou = true;
      }
    if (!trocou) {
      auto pos = fim;  // after the section's last non-blank line
      while (pos > inicio + 1 && Aparar(a.linhas[pos - 1]).empty()) --pos;
      a.linhas.insert(a.linhas.begin() + static_cast<std::ptrdiff_t>(pos), nova);
    }
  } else {
    while (!a.linhas.empty() && a.linhas.back().empty()) a.linhas.pop_back();
    if (!a.linhas.empty()) a.linhas.emplace_back();
    a.linhas.push_back("[" + secao + "]");
    a.linhas.push_back(nova);
  }

  std::string texto;
  for (const auto& l : a.linhas) texto += l + a.fimLinha;

  // Written beside the file and renamed over it, so a failed write leaves the old file whole.
  const auto temporario = caminho_.string() + ".tmp" + std::to_string(::getpid());
  {
    std::ofstream f(temporario, std::ios::binary | std::ios::trunc);
    if (!f) throw erro();
    f << texto;
    f.flush();
    if (!f) {
      f.close();
      std::remove(temporario.c_str());
      throw erro();
    }
  }
  std::error_code ec;
  std::filesystem::rename(temporario, caminho_, ec);
  if (ec) {
    std::remove(temporario.c_str());
    throw erro();
  }
}

}  // namespace settings
