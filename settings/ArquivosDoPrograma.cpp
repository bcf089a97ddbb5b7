#include "ArquivosDoPrograma.h"

#include <random>

#include "platform/ChamadasDeArquivo.h"

namespace settings {

namespace {

using platform::TipoArquivo;

std::string OQueE(TipoArquivo tipo) {
  switch (tipo) {
    case TipoArquivo::Pasta: return "uma pasta";
    case TipoArquivo::Fifo: return "um FIFO";
    case TipoArquivo::Socket: return "um socket";
    default: return "um dispositivo";
  }
}

std::optional<std::string> Ler(const platform::Arquivo& arquivo, const std::filesystem::path& caminho) {
  if (!arquivo.Aberto()) return std::nullopt;
  const auto estado = platform::Estado(arquivo);
  if (!estado) return std::nullopt;
  if (estado->tipo != TipoArquivo::Comum)
    throw EArquivo("'" + caminho.string() + "' é " + OQueE(estado->tipo) +
                   ", não um arquivo; apague-o ou troque-o por um arquivo comum");
  std::string texto;
  texto.reserve(static_cast<std::size_t>(estado->tamanho));
  if (const auto e = platform::LerTudo(arquivo, texto))
    throw EArquivo("não foi possível ler '" + caminho.string() + "': " + e.message());
  return texto;
}

}  // namespace

std::optional<std::string> LerArquivoComum(const std::filesystem::path& caminho) {
  std::error_code erro;
  return Ler(platform::AbrirParaLer(caminho, erro), caminho);
}

std::optional<std::string> LerArquivoSemSeguirLink(const std::filesystem::path& caminho) {
  std::error_code erro;
  return Ler(platform::AbrirParaLerSemLink(caminho, erro), caminho);
}

void SubstituirArquivo(const std::filesystem::path& destino, std::string_view conteudo,
                       std::optional<unsigned> modo) {
  const auto falha = [&](const std::error_code& erro) {
    return EArquivo("não foi possível gravar '" + destino.string() + "': " + erro.message());
  };
  // What the name holds now, the name itself and not what a link there names.
  auto antigo = platform::EstadoDoNome(destino);
  // Anything but a regular file (a link planted to a private file) says nothing of how open the
  // new one may be: it is made private.
  if (!modo && antigo && antigo->tipo != TipoArquivo::Comum) modo = 0600;
  if (antigo && antigo->tipo != TipoArquivo::Comum) antigo.reset();

  // A fresh name in the same folder, created here and nowhere else: nobody can have put a link
  // or a file of theirs in its place.
  std::random_device aleatorio;
  std::filesystem::path temporario;
  platform::Arquivo arquivo;
  std::error_code erro;
  for (int tentativa = 0; tentativa < 16 && !arquivo.Aberto(); ++tentativa) {
    temporario = destino;
    temporario += ".novo-" + std::to_string(aleatorio());
    arquivo = platform::CriarNovo(temporario, 0644, erro);
    if (!arquivo.Aberto() && erro != std::errc::file_exists) break;
  }
  if (!arquivo.Aberto()) throw falha(erro);
  erro = platform::Escrever(arquivo, conteudo);
  if (!erro && modo) {
    erro = platform::DefinirModo(arquivo, *modo);
  } else if (!erro && antigo) {
    // A private file stays private; another owner's file (root saving it) stays theirs.
    erro = platform::DefinirModo(arquivo, antigo->modo & 0777);
    platform::CopiarDono(arquivo, *antigo);
  }
  if (!erro) erro = platform::Sincronizar(arquivo);
  if (const auto fechado = arquivo.Fechar(); !erro) erro = fechado;
  if (!erro) erro = platform::Renomear(temporario, destino);
  if (erro) {
    platform::Apagar(temporario);
    throw falha(erro);
  }
}

}  // namespace settings
