#include "IniFile.h"

#include "ArquivosDoPrograma.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <system_error>

namespace settings {

namespace {

std::string_view AparadoV(std::string_view s) {
  const auto branco = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && branco(s.front())) s.remove_prefix(1);
  while (!s.empty() && branco(s.back())) s.remove_suffix(1);
  return s;
}

std::string Aparar(std::string_view s) { return std::string(AparadoV(s)); }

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
};

// Whether the text reads as a settings file: no control byte but a tab, and its first line that
// is neither blank nor a comment is a "[section]". Another program's file, binary bytes or a
// private key were never written as settings; a stray line inside a settings file (a key typed
// without its "=") is kept, as the profile functions keep it, so a typo loses nothing else.
bool TextoIni(std::string_view texto) {
  bool secao = false;
  for (std::size_t inicio = 0; inicio < texto.size();) {
    auto fim = texto.find('\n', inicio);
    if (fim == std::string_view::npos) fim = texto.size();
    std::string_view linha = texto.substr(inicio, fim - inicio);
    inicio = fim + 1;
    if (linha.ends_with('\r')) linha.remove_suffix(1);
    for (const char c : linha)
      if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F) return false;
    const std::string_view t = AparadoV(linha);
    if (secao || t.empty() || t.front() == ';' || t.front() == '#') continue;
    if (t.front() != '[' || t.find(']') == std::string_view::npos) return false;
    secao = true;
  }
  return true;
}

// The lines to keep around the entry being written: those of the regular file the name holds,
// read without following a link (a link planted there to a private file must not have that file
// copied into a new one), and only when it reads as settings.
Arquivo Carregar(const std::filesystem::path& caminho) {
  Arquivo a;
  auto lido = LerArquivoSemSeguirLink(caminho);
  if (!lido) return a;
  std::string texto = std::move(*lido);
  if (texto.starts_with("\xEF\xBB\xBF")) texto.erase(0, 3);
  if (!TextoIni(texto)) return a;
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
  // Whatever is there but a folder: reading a FIFO or a device says what it is.
  std::error_code ec;
  const auto estado = std::filesystem::status(caminho_, ec);
  return std::filesystem::exists(estado) && !std::filesystem::is_directory(estado);
}

namespace {

char Minuscula(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string LerTexto(const std::filesystem::path& caminho) {
  std::string texto = LerArquivoComum(caminho).value_or(std::string());
  if (texto.starts_with("\xEF\xBB\xBF")) texto.erase(0, 3);
  return texto;
}

}  // namespace

std::size_t IniLido::HashSemCaixa::operator()(std::string_view s) const noexcept {
  std::size_t h = 14695981039346656037ull;  // FNV-1a
  for (char c : s) h = (h ^ static_cast<unsigned char>(Minuscula(c))) * 1099511628211ull;
  return h;
}

bool IniLido::IgualSemCaixa::operator()(std::string_view a, std::string_view b) const noexcept {
  return IguaisSemCaixa(a, b);
}

IniLido IniFile::Ler() const {
  IniLido lido;
  lido.texto_ = std::make_shared<const std::string>(LerTexto(caminho_));
  const std::string_view tudo(*lido.texto_);
  IniLido::Secao* atual = nullptr;  // null: before any section, or a repeated section's lines
  for (std::size_t inicio = 0; inicio < tudo.size();) {
    auto fim = tudo.find('\n', inicio);
    if (fim == std::string_view::npos) fim = tudo.size();
    const std::string_view t = AparadoV(tudo.substr(inicio, fim - inicio));
    inicio = fim + 1;
    if (t.empty() || t.front() == ';') continue;
    if (t.front() == '[') {
      const auto fecha = t.find(']');
      const auto nome =
          AparadoV(t.substr(1, (fecha == std::string_view::npos ? t.size() : fecha) - 1));
      const auto [it, nova] = lido.secoes_.try_emplace(nome);
      atual = nova ? &it->second : nullptr;
      continue;
    }
    const auto igual = t.find('=');
    if (atual == nullptr || igual == std::string_view::npos) continue;
    const auto chave = AparadoV(t.substr(0, igual));
    auto valor = AparadoV(t.substr(igual + 1));
    if (chave.empty()) continue;
    if (valor.size() >= 2 && (valor.front() == '"' || valor.front() == '\'') &&
        valor.back() == valor.front())
      valor = valor.substr(1, valor.size() - 2);
    if (atual->indice.try_emplace(chave, atual->pares.size()).second)
      atual->pares.emplace_back(chave, valor);
  }
  return lido;
}

const IniLido::Secao* IniLido::Achar(std::string_view secao) const {
  const auto it = secoes_.find(secao);
  return it == secoes_.end() ? nullptr : &it->second;
}

bool IniLido::ExisteSecao(const std::string& secao) const { return Achar(secao) != nullptr; }

std::vector<std::pair<std::string, std::string>> IniLido::LerSecao(const std::string& secao) const {
  std::vector<std::pair<std::string, std::string>> pares;
  if (const Secao* s = Achar(secao))
    for (const auto& [k, v] : s->pares) pares.emplace_back(k, v);
  return pares;
}

std::string IniLido::LerString(const std::string& secao, const std::string& chave,
                               const std::string& padrao) const {
  const Secao* s = Achar(secao);
  if (s == nullptr) return padrao;
  const auto it = s->indice.find(chave);
  return it == s->indice.end() ? padrao : std::string(s->pares[it->second].second);
}

bool IniFile::ExisteSecao(const std::string& secao) const { return Ler().ExisteSecao(secao); }

std::vector<std::pair<std::string, std::string>> IniFile::LerSecao(const std::string& secao) const {
  return Ler().LerSecao(secao);
}

std::string IniFile::LerString(const std::string& secao, const std::string& chave,
                               const std::string& padrao) const {
  return Ler().LerString(secao, chave, padrao);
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

  try {
    SubstituirArquivo(caminho_, texto);
  } catch (const EArquivo&) {
    throw erro();
  }
}

}  // namespace settings
