/*
 * Turns the settings file into a Configuracao, writes it back, and hands it to the label printer
 * component. LerConfiguracao reads the file once through IniFile::Ler and resolves the model
 * first, because every missing value is then taken from that model's profile. GravarConfiguracao
 * writes one key at a time through IniFile::EscreverString. Each write re-reads and replaces the
 * whole file, so keys it never writes, such as TempoLimitePorta, survive as the file has them.
 * AtivarImpressora sets the component's fields, protects the settings file from the port, and only
 * then calls Ativar.
 */
#include "Configuracao.h"

#include <algorithm>
#include <iterator>
#include <limits>

#include "IniFile.h"
#include "Locais.h"
#include "etq/MvkETQ.h"
#include "platform/ChamadasDeArquivo.h"
#include "settings/Conversao.h"

namespace settings {

namespace {

const std::string kPorta = "Porta";
const std::string kTemperatura = "Temperatura";
const std::string kModelo = "Modelo";
const std::string kDpi = "Dpi";
const std::string kAvanco = "Avanco";
const std::string kNomeImagem = "NomeImagem";
const std::string kLimparMemoria = "LimparMemoria";
const std::string kMarcado = "marcado";
const std::string kTempoLimitePorta = "TempoLimitePorta";

// Digits only and at most four of them, so stoi cannot overflow. "30" gives 30, while "0", "5000",
// " 5" or "+5" give the default of 10.
int Segundos(const std::string& texto) {
  if (texto.empty() || texto.size() > 4 ||
      texto.find_first_not_of("0123456789") != std::string::npos)
    return kTempoLimitePortaPadrao;
  const int s = std::stoi(texto);
  return s >= 1 && s <= 3600 ? s : kTempoLimitePortaPadrao;
}

const std::string kPausa = "Pausa";
const std::string kLimiteConfirmacao = "LimiteConfirmacao";
const std::string kContinuarCarreira = "ContinuarCarreira";

// A whole number of digits only within [minimo, maximo], or `padrao`.
int Numero(const std::string& valor, int minimo, int maximo, int padrao) {
  // Ten digits at most stay below 10^10, so the long long cannot overflow. "3000000000" is read
  // whole and then rejected as above the int maximum.
  if (valor.empty() || valor.size() > 10) return padrao;
  long long n = 0;
  for (const char c : valor) {
    if (c < '0' || c > '9') return padrao;
    n = n * 10 + (c - '0');
  }
  // For example, Numero("70000", 0, 60000, 1000) gives 1000.
  return n >= minimo && n <= maximo ? static_cast<int>(n) : padrao;
}

// The index of the item whose text is exactly `valor`, or `atual` when none is.
template <std::size_t N>
int Escolha(const std::string_view (&itens)[N], const std::string& valor, int atual) {
  // The match is exact and case-sensitive: "elgin l42" matches nothing and keeps `atual`.
  for (std::size_t i = 0; i < N; ++i)
    if (itens[i] == valor) return static_cast<int>(i);
  return atual;
}

template <std::size_t N>
bool NoIntervalo(const std::string_view (&)[N], int i) {
  return i >= 0 && static_cast<std::size_t>(i) < N;
}

}  // namespace

const PadroesPerfil& Padroes(int modelo) {
  // A model of -1 (none chosen) or any other out-of-range index gets the first profile.
  return NoIntervalo(kModelos, modelo) ? kPadroesPerfil[modelo] : kPadroesPerfil[0];
}

std::filesystem::path CaminhoConfiguracao(const std::filesystem::path& executavel) {
  std::filesystem::path p = executavel;
  // Appends to the file name rather than replacing an extension: "etq.bin" becomes "etq.bin.ini".
  p += ".ini";
  return p;
}

void LerConfiguracao(const std::filesystem::path& arquivo, Configuracao& c) {
  const IniLido ini = IniFile(arquivo).Ler();
  const std::string secao(kSecao);
  // A value can never hold a line break, so this default tells a missing key from an empty one.
  const std::string ausente = "\n";

  const auto ouPadrao = [&](const std::string& chave, const char* padrao) {
    std::string v = ini.LerString(secao, chave);
    return v.empty() ? std::string(padrao) : v;
  };

  // The "\n" default can never equal an item, so a missing key keeps c.modelo, and so does an
  // empty value.
  c.modelo = Escolha(kModelos, ini.LerString(secao, kModelo, ausente), c.modelo);
  const PadroesPerfil& padrao = Padroes(c.modelo);
  // A missing port or image name reads as "", emptying the field.
  c.porta = ini.LerString(secao, kPorta);
  c.temperatura = ouPadrao(kTemperatura, padrao.temperatura);
  const std::string dpi = ini.LerString(secao, kDpi);
  // A missing or empty value takes the profile's resolution; unknown text keeps c.dpi.
  c.dpi = dpi.empty() ? padrao.dpi : Escolha(kDpis, dpi, c.dpi);
  c.avanco = ouPadrao(kAvanco, padrao.avanco);
  c.nomeImagem = ini.LerString(secao, kNomeImagem);
  const std::string limpar = ini.LerString(secao, kLimparMemoria, ausente);
  // Only "marcado" ticks the box. An empty value or any other text is false, not the profile
  // default.
  c.limparMemoria = limpar == ausente ? padrao.limparMemoria : limpar == kMarcado;
  c.tempoLimitePorta = Segundos(ini.LerString(secao, kTempoLimitePorta));
  // Recorded so that AtivarImpressora can keep the port away from this file.
  c.arquivo = arquivo;
  // Out of range or non-digit text falls back to the profile's pause; the confirmation limit falls
  // back to the constant.
  c.pausa = Numero(ini.LerString(secao, kPausa), 0, kPausaMaxima, padrao.pausa);
  c.limiteConfirmacao = Numero(ini.LerString(secao, kLimiteConfirmacao), 0,
                               std::numeric_limits<int>::max(), kLimiteConfirmacaoPadrao);
  c.continuarCarreira = ini.LerString(secao, kContinuarCarreira) == kMarcado;
}

void GravarConfiguracao(const std::filesystem::path& arquivo, const Configuracao& c) {
  IniFile ini(arquivo);
  const std::string secao(kSecao);
  // Each call rewrites the file, so a throw partway through leaves the earlier keys written and
  // the later ones as they were.
  ini.EscreverString(secao, kPorta, c.porta);
  ini.EscreverString(secao, kTemperatura, c.temperatura);
  // With model -1 nothing is written, so any "Modelo" already in the file stays.
  if (NoIntervalo(kModelos, c.modelo))
    ini.EscreverString(secao, kModelo, std::string(kModelos[c.modelo]));
  if (NoIntervalo(kDpis, c.dpi)) ini.EscreverString(secao, kDpi, std::string(kDpis[c.dpi]));
  ini.EscreverString(secao, kAvanco, c.avanco);
  ini.EscreverString(secao, kNomeImagem, c.nomeImagem);
  // Unticked is written as an empty value, which reads back as false rather than as missing.
  ini.EscreverString(secao, kLimparMemoria, c.limparMemoria ? kMarcado : std::string());
  ini.EscreverString(secao, kPausa, std::to_string(c.pausa));
  ini.EscreverString(secao, kLimiteConfirmacao, std::to_string(c.limiteConfirmacao));
  ini.EscreverString(secao, kContinuarCarreira, c.continuarCarreira ? kMarcado : std::string());
}

void AtivarImpressora(etq::TMvkETQ& etq, const Configuracao& c) {
  // Only an index within kDpis reaches the component.
  if (NoIntervalo(kDpis, c.dpi)) etq.SetDPI(static_cast<etq::TMvkETQDPI>(c.dpi));
  // Both printers speak PPLA; the model only picks the job's layouts.
  if (c.modelo == 0 || c.modelo == 1) etq.SetModelo(etq::TMvkETQModelo::etqPpla);
  // After the model: the driver the model made takes it (0 sends no heat command).
  etq.SetTemperatura(settings::CampoInteiro("Temperatura", c.temperatura));
  etq.SetPorta(c.porta);
  etq.SetLimparMemoria(c.limparMemoria);
  // Seconds to milliseconds: the default of 10 becomes 10000.
  etq.Device().TempoLimitePorta = c.tempoLimitePorta * 1000;
  // When c.arquivo is empty, no file is added.
  if (!c.arquivo.empty()) ProtegerArquivos(etq, {{c.arquivo, "o arquivo de configurações"}});
  etq.Ativar();
}

void ProtegerArquivos(etq::TMvkETQ& etq, const std::vector<ArquivoDoPrograma>& arquivos) {
  auto& protegidos = etq.Device().ArquivosProtegidos;
  for (const auto& a : arquivos) {
    // UTF-8, as every port reads a path: an accented folder stays the same folder.
    std::string caminho = platform::TextoUtf8(a.caminho);
    // Entries are compared by their exact UTF-8 text, so the same path given twice is added once,
    // but two spellings of one file count as two.
    if (std::none_of(protegidos.begin(), protegidos.end(),
                     [&](const auto& p) { return p.caminho == caminho; }))
      protegidos.push_back({std::move(caminho), a.descricao});
  }
}

}  // namespace settings
