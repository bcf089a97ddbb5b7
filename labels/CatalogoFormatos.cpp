/*
 * Builds the per-screen lists of label formats. The built-in descriptions are parsed once into a
 * shared catalogue. ComPastas copies that catalogue and appends each folder's .json files, read
 * through LerArquivoFormato. A file that fails is recorded with its reason and the load goes on.
 * Acrescentar drops any format whose screen is outside 0 to 2, and lookups go by screen index,
 * then by position or by name.
 */
#include "CatalogoFormatos.h"

#include <algorithm>

#include "DescricaoFormato.h"
#include "Embutidos.h"
#include "FonteRegistros.h"
#include "platform/ChamadasDeArquivo.h"

namespace labels {

namespace {

// Far above any format: a file this big is something else dropped into the folder.
constexpr std::uint64_t kMaiorArquivo = 4 * 1024 * 1024;

// Strips every leading space, not only one, so " Gôndola" and "Gôndola" compare equal.
std::string_view SemBrancoInicial(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  return s;
}

}  // namespace

const CatalogoFormatos& EntradasTrabalho::Formatos() const { return CatalogoFormatos::Embutidos(); }

// The lambda runs on the first call only; C++ runs that initialisation exactly once even when
// threads race, and later calls return the same object.
const CatalogoFormatos& CatalogoFormatos::Embutidos() {
  // Read once and never changed: every program and thread sees the same lists.
  static const CatalogoFormatos c = [] {
    CatalogoFormatos r;
    for (const DescricaoEmbutida& d : DescricoesEmbutidas())
      r.Acrescentar(LerFormato(d.texto, std::string(d.arquivo)));
    return r;
  }();
  return c;
}

CatalogoFormatos CatalogoFormatos::ComPastas(const std::vector<PastaFormatos>& pastas) {
  // Starts from a copy, so the shared built-in catalogue is never modified and the built-ins keep
  // the first positions of each list.
  CatalogoFormatos c = Embutidos();
  for (const PastaFormatos& p : pastas) {
    std::error_code erro;
    std::vector<std::filesystem::path> arquivos;
    // The loop stops at the first error, and files collected before it are still loaded below.
    // Only the extension is checked, case-sensitively; a directory named *.json is refused later
    // by LerArquivoFormato with its own message.
    for (std::filesystem::directory_iterator it(p.pasta, erro), fim; !erro && it != fim; it.increment(erro))
      if (it->path().extension() == ".json") arquivos.push_back(it->path());
    // A folder that does not exist, or is not a directory, is skipped without a word; any other
    // error is listed among the refused entries under the folder's path.
    if (erro && erro != std::errc::no_such_file_or_directory && erro != std::errc::not_a_directory)
      c.recusados_.push_back({p.pasta, "não foi possível ler a pasta de formatos " +
                                           platform::TextoUtf8(p.pasta) + ": " + erro.message()});
    // Sorting by path makes the load order independent of the order in which the file system lists
    // entries.
    std::sort(arquivos.begin(), arquivos.end());
    for (const auto& a : arquivos) {
      try {
        c.Acrescentar(LerArquivoFormato(a, p.origem));
      } catch (const EFormato& e) {
        c.recusados_.push_back({a, e.what()});
      }
    }
  }
  return c;
}

Formato LerArquivoFormato(const std::filesystem::path& arquivo, Origem origem) {
  const std::string nome = platform::TextoUtf8(arquivo);
  std::error_code erro;
  // A link in a formats folder is not followed: the folder is ours, the link could be anyone's.
  const platform::Arquivo a = platform::AbrirParaLerSemLink(arquivo, erro);
  // Opening without following links reports a link as this error, which is turned into advice to
  // copy the file.
  if (erro == std::errc::too_many_symbolic_link_levels)
    throw EFormato(nome + ": é um link; copie o próprio arquivo para a pasta de formatos");
  if (erro || !a.Aberto())
    throw EFormato(nome + ": não foi possível abrir (" + erro.message() + ")");
  // Type and size come from the handle just opened, so what is judged is exactly what gets read.
  const auto estado = platform::Estado(a);
  if (!estado || estado->tipo != platform::TipoArquivo::Comum)
    throw EFormato(nome + ": não é um arquivo comum; deixe na pasta de formatos só arquivos .json");
  // The limit is 4 MiB; the message gives the size in whole KiB, so a 5 MiB file shows 5120 KiB.
  if (estado->tamanho > kMaiorArquivo)
    throw EFormato(nome + ": grande demais para uma descrição de formato (" +
                   std::to_string(estado->tamanho / 1024) + " KiB)");
  std::string texto;
  if (const auto e = platform::LerTudo(a, texto))
    throw EFormato(nome + ": não foi possível ler (" + e.message() + ")");
  Formato f = LerFormato(texto, nome);
  // Set after parsing, because LerFormato only receives the name it uses in messages.
  f.origem = origem;
  f.arquivo = arquivo;
  return f;
}

std::span<const Formato> CatalogoFormatos::DaTela(int tela) const {
  // Any other screen yields an empty list, so Achar and PeloNome find nothing for it.
  if (tela < 0 || tela > 2) return {};
  return telas_[tela];
}

const Formato* CatalogoFormatos::Achar(int tela, int indice) const {
  const auto lista = DaTela(tela);
  return indice >= 0 && static_cast<std::size_t>(indice) < lista.size()
             ? &lista[static_cast<std::size_t>(indice)]
             : nullptr;
}

std::optional<int> CatalogoFormatos::PeloNome(int tela, std::string_view nome) const {
  const auto lista = DaTela(tela);
  // The first match wins when two formats share a name.
  for (std::size_t i = 0; i < lista.size(); ++i)
    if (SemBrancoInicial(lista[i].nome) == SemBrancoInicial(nome)) return static_cast<int>(i);
  return std::nullopt;
}

void CatalogoFormatos::Acrescentar(Formato f) {
  // A format with a screen out of range is dropped without notice.
  if (f.tela < 0 || f.tela > 2) return;
  telas_[f.tela].push_back(std::move(f));
}

std::string DescricaoOrigem(const Formato& f) {
  switch (f.origem) {
    case Origem::Embutido: return "embutido";
    case Origem::Loja: return "da loja: " + platform::TextoUtf8(f.arquivo);
    case Origem::Usuario: return "do usuário: " + platform::TextoUtf8(f.arquivo);
  }
  // Reached only by a value outside the enum's three cases.
  return {};
}

}  // namespace labels
