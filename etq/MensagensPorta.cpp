#include "MensagensPorta.h"

#include <cerrno>

#include "platform/Dispositivos.h"

namespace etq {

namespace {

std::string Porta(const std::string& nome) { return " (Porta " + nome + ")"; }

}  // namespace

std::string FalhaAbrirPorta(const std::string& nome, const std::string& caminho, int err,
                            const std::string& original) {
  std::string primeira;
  if (err == ENOENT || err == ENXIO || err == ENODEV) {
    // A file port makes its file: only a missing folder stops it. Anything else is a device.
    const std::string pasta = err == ENOENT ? platform::PastaAusente(caminho) : std::string();
    if (!pasta.empty())
      primeira = "A pasta " + pasta + " não existe" + Porta(nome) +
                 ": confira o caminho digitado na porta.";
    else
      primeira = "Impressora não encontrada em " + caminho + Porta(nome) +
                 ": confira se ela está ligada e com o cabo conectado a este computador.";
  } else if (err == EACCES || err == EPERM) {
    const std::string oQueFazer = platform::OQueFazerSemPermissao(caminho);
    primeira = "Sem permissão para usar " + caminho + Porta(nome) + ": " +
               (oQueFazer.empty() ? "escolha um arquivo que o usuário possa gravar." : oQueFazer);
  } else if (err == EBUSY) {
    primeira = "A porta " + caminho + " está em uso por outro programa" + Porta(nome) +
               ": feche o programa que a usa (outro programa de etiquetas, um terminal) e tente "
               "de novo.";
  }
  if (primeira.empty()) return original;
  return primeira + "\n" + original;
}

std::string FalhaImpressoraDeRede(const std::string& nome, const std::string& host,
                                  const std::string& servico, int err, const std::string& original) {
  const std::string onde = host + ":" + servico;
  std::string primeira;
  if (err == 0)
    primeira = "O nome " + host + " não foi encontrado na rede" + Porta(nome) +
               ": confira o nome da impressora ou use o seu endereço IP.";
  else if (err == ECONNREFUSED)
    primeira = "A impressora de rede " + onde + " recusou a conexão" + Porta(nome) +
               ": confira se o endereço e a porta (9100 para impressão direta) são os dela.";
  else if (err == ETIMEDOUT || err == EHOSTUNREACH || err == ENETUNREACH)
    primeira = "A impressora de rede " + onde + " não responde" + Porta(nome) +
               ": confira se ela está ligada, com o cabo de rede conectado e com esse endereço.";
  if (primeira.empty()) return original;
  return primeira + "\n" + original;
}

std::string FalhaFilaDesconhecida(const std::string& nome, const std::string& fila,
                                  const std::string& original) {
  const std::string primeira =
      fila.empty() ? "Este computador não tem fila de impressão padrão" + Porta(nome) +
                         ": digite na porta o nome de uma fila, ou defina a padrão no " +
                         platform::SistemaDeImpressao() + "."
                   : "A fila de impressão \"" + fila + "\" não existe neste computador" + Porta(nome) +
                         ": escolha uma das filas da lista de portas, ou instale a impressora no " +
                         platform::SistemaDeImpressao() + " com esse nome.";
  return primeira + "\n" + original;
}

std::string PortaEmUso(const std::string& nome, int timeoutMs) {
  return "Porta " + nome + " em uso por outro trabalho de impressão (esperou " +
         std::to_string((timeoutMs + 999) / 1000) + " s)";
}

}  // namespace etq
