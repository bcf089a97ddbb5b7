/*
 * Builds the text shown when a printer port fails. One group of functions formats the system-style
 * lines (EFOpenError, EWriteError, ESocketError and others) from the port name, path and the
 * system's text. The Falha* functions put a Portuguese first line before the text passed in as
 * `original`. That first line names the cause, the port and what to do, and is chosen from an
 * errno value. Further functions word time-outs and the files a port refuses. None of them keeps
 * state; a few ask platform helpers for the system-specific parts.
 */
#include "MensagensPorta.h"

#include <cerrno>

#include "platform/Dispositivos.h"

namespace etq {

namespace {

// Appended to the clerk's sentences so that each one names the port as the user typed it, for
// example " (Porta LPT1)".
std::string Porta(const std::string& nome) { return " (Porta " + nome + ")"; }

// A limit in whole seconds, rounded up: a 300 ms wait reads as 1 s, never 0 s.
std::string Segundos(int ms) { return std::to_string((ms + 999) / 1000) + " s"; }

// Shared layout for refusals: Porta NAME: "path" followed by the reason, for example Porta P1:
// "/x" é uma pasta....
std::string Recusa(const std::string& nome, const std::string& caminho, const std::string& oQue) {
  return "Porta " + nome + ": \"" + caminho + "\" " + oQue;
}

}  // namespace

std::string Quem(const std::string& nome, const std::string& caminho) {
  // When the typed name and the path are equal, the path alone is quoted. Example: Quem("LPT1",
  // "/dev/lp0") gives "/dev/lp0" (Porta: LPT1) with the path in quotes.
  return nome == caminho ? "\"" + caminho + "\"" : "\"" + caminho + "\" (Porta: " + nome + ")";
}

std::string NaoAbriu(const std::string& nome, const std::string& caminho, const std::string& sistema) {
  // The EFOpenError, EWriteError, EFCreateError and ESerialError wordings stay in English and keep
  // their fixed prefixes; the Portuguese explanation is a separate line added in front by the
  // Falha* functions.
  return "EFOpenError: Cannot open file " + Quem(nome, caminho) + ". " + sistema;
}

std::string NaoEscreveu(const std::string& nome, const std::string& detalhe) {
  return "EWriteError: Unable to write to " + nome + ". " + detalhe;
}

std::string NaoEsvaziou(const std::string& nome, const std::string& caminho,
                        const std::string& sistema) {
  return "EFCreateError: Cannot create file " + Quem(nome, caminho) + ". " + sistema;
}

std::string NaoESerial(const std::string& nome, const std::string& caminho,
                       const std::string& sistema) {
  return "ESerialError: " + Quem(nome, caminho) + " is not a serial port. " + sistema;
}

std::string NaoResolveu(const std::string& nome, const std::string& host,
                        const std::string& servico, const std::string& sistema) {
  return "ESocketError: Cannot resolve " + host + ":" + servico + " (Porta: " + nome + "). " +
         sistema;
}

std::string NaoConectou(const std::string& nome, const std::string& host,
                        const std::string& servico, const std::string& sistema) {
  return "ESocketError: Cannot connect to " + host + ":" + servico + " (Porta: " + nome + "). " +
         sistema;
}

std::string FalhaAbrirPorta(const std::string& nome, const std::string& caminho, int err,
                            const std::string& original) {
  std::string primeira;
  // ENOENT, ENXIO and ENODEV all mean nothing answers at that path; only ENOENT can also mean that
  // a file port's folder is missing.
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
    // An empty answer means there is no system-specific advice, so the general advice about
    // choosing a file the user can write is used.
    const std::string oQueFazer = platform::OQueFazerSemPermissao(caminho);
    primeira = "Sem permissão para usar " + caminho + Porta(nome) + ": " +
               (oQueFazer.empty() ? "escolha um arquivo que o usuário possa gravar." : oQueFazer);
  } else if (err == EBUSY) {
    primeira = "A porta " + caminho + " está em uso por outro programa" + Porta(nome) +
               ": feche o programa que a usa (outro programa de etiquetas, um terminal) e tente "
               "de novo.";
  }
  // Any errno outside the groups above gets no first line: the system's text comes back unchanged.
  if (primeira.empty()) return original;
  return primeira + "\n" + original;
}

std::string FalhaImpressoraDeRede(const std::string& nome, const std::string& host,
                                  const std::string& servico, int err, const std::string& original) {
  const std::string onde = host + ":" + servico;
  std::string primeira;
  // By the callers' convention, err 0 means name resolution failed rather than a socket error.
  if (err == 0)
    primeira = "O nome " + host + " não foi encontrado na rede" + Porta(nome) +
               ": confira o nome da impressora ou use o seu endereço IP.";
  else if (err == ECONNREFUSED)
    primeira = "A impressora de rede " + onde + " recusou a conexão" + Porta(nome) +
               ": confira se o endereço e a porta (9100 para impressão direta) são os dela.";
  else if (err == ETIMEDOUT || err == EHOSTUNREACH || err == ENETUNREACH)
    primeira = "A impressora de rede " + onde + " não responde" + Porta(nome) +
               ": confira se ela está ligada, com o cabo de rede conectado e com esse endereço.";
  // Refused connections and unreachable hosts get a first line; any other errno returns `original`
  // alone.
  if (primeira.empty()) return original;
  return primeira + "\n" + original;
}

std::string FalhaFilaDesconhecida(const std::string& nome, const std::string& fila,
                                  const std::string& original) {
  // An empty fila means the default queue was asked for and this machine has none. A named queue
  // gets the advice to install a printer under that name.
  const std::string primeira =
      fila.empty() ? "Este computador não tem fila de impressão padrão" + Porta(nome) +
                         ": digite na porta o nome de uma fila, ou defina a padrão no " +
                         platform::SistemaDeImpressao() + "."
                   : "A fila de impressão \"" + fila + "\" não existe neste computador" + Porta(nome) +
                         ": escolha uma das filas da lista de portas, ou instale a impressora no " +
                         platform::SistemaDeImpressao() + " com esse nome.";
  // Unlike the other Falha* functions, this one always adds a first line, because both of its
  // cases are known causes.
  return primeira + "\n" + original;
}

// The wait is given in whole seconds, rounded up by Segundos. Example: PortaEmUso("LPT1", 10000)
// ends with "(esperou 10 s)".
std::string PortaEmUso(const std::string& nome, int timeoutMs) {
  return "Porta " + nome + " em uso por outro trabalho de impressão (esperou " +
         Segundos(timeoutMs) + ")";
}

std::string PortaNaoRecebeu(int timeoutMs) {
  // Built on LinhaNaoRecebeu, so the file and device message and the serial one start with the
  // same words; only this one adds the limit.
  return LinhaNaoRecebeu() + " em " + Segundos(timeoutMs);
}

std::string LinhaNaoRecebeu() { return "Tempo esgotado: a porta não recebeu os dados"; }

std::string ImpressoraNaoRecebeu(int timeoutMs) {
  return "Tempo esgotado: a impressora não recebeu os dados em " + Segundos(timeoutMs);
}

std::string NinguemLe(const std::string& nome, const std::string& caminho) {
  // Wrapped in NaoAbriu, so a FIFO that nobody reads reports as a file that could not be opened.
  return NaoAbriu(nome, caminho, "Tempo esgotado: nenhum programa lê a porta");
}

std::string ServidorNaoRespondeu(const std::string& servidor, int timeoutMs) {
  return "O servidor de impressão (" + servidor + ") não respondeu em " + Segundos(timeoutMs);
}

std::string ArquivoDoPrograma(const std::string& nome, const std::string& caminho,
                              const std::string& descricao) {
  // `descricao` completes the sentence "é ... do programa", so it has to carry its own article, as
  // in "o log de impressão".
  return Recusa(nome, caminho, "é " + descricao + " do programa e não pode receber etiquetas");
}

std::string BancoDeDados(const std::string& nome, const std::string& caminho) {
  return Recusa(nome, caminho, "é um banco de dados Firebird e não pode receber etiquetas");
}

std::string SomenteLeitura(const std::string& nome, const std::string& caminho) {
  // This one does not use Recusa because its sentence names the path as a file and says it will
  // not be emptied, not that it cannot receive labels.
  return "Porta " + nome + ": o arquivo \"" + caminho + "\" é somente leitura e não será apagado";
}

std::string LinkSimbolico(const std::string& nome, const std::string& caminho) {
  return Recusa(nome, caminho,
                "é um link simbólico; informe o caminho do próprio arquivo ou dispositivo");
}

std::string EhPasta(const std::string& nome, const std::string& caminho) {
  return Recusa(nome, caminho, "é uma pasta e não pode receber etiquetas");
}

std::string NaoEhImpressora(const std::string& nome, const std::string& caminho,
                            const std::string& outros) {
  return Recusa(nome, caminho,
                "não é um arquivo, um dispositivo nem " + outros + " e não pode receber etiquetas");
}

std::string UsbPelaFila(const std::string& n) {
  // `n` is appended directly after "USB", so "2" reads as "Porta USB2".
  return "Porta USB" + n +
         ": no Windows a impressora USB é usada pela sua fila de impressão. Instale a impressora "
         "no Windows (Configurações > Impressoras, com o driver do fabricante ou como \"Genérico "
         "/ Somente texto\") e digite na porta o nome dela, ou * para a impressora padrão.";
}

}  // namespace etq
