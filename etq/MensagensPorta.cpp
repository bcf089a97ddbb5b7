#include "MensagensPorta.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace etq {

namespace {

std::string Porta(const std::string& nome) { return " (Porta " + nome + ")"; }

std::string Usuario() {
  if (const passwd* p = ::getpwuid(::geteuid())) return p->pw_name;
  return std::to_string(::geteuid());
}

bool NoGrupo(gid_t g) {
  if (::getegid() == g) return true;
  const int n = ::getgroups(0, nullptr);
  std::vector<gid_t> grupos(static_cast<std::size_t>(n > 0 ? n : 0));
  if (n > 0 && ::getgroups(n, grupos.data()) == n)
    for (const gid_t x : grupos)
      if (x == g) return true;
  return false;
}

// The port's path as it stands, looked at through a descriptor that only looks (it needs no
// permission on the file itself).
bool Examinar(const std::string& caminho, struct stat& st) {
  const int fd = ::open(caminho.c_str(), O_PATH | O_CLOEXEC);
  const bool lido = fd >= 0 && ::fstat(fd, &st) == 0;
  if (fd >= 0) ::close(fd);
  return lido;
}

// Whom to ask for a device the user may not open: the group that may write it.
std::string OQueFazerSemPermissao(const struct stat& st) {
  const group* g = ::getgrgid(st.st_gid);
  if (g == nullptr || st.st_gid == 0 || (st.st_mode & S_IWGRP) == 0)
    return "peça ao administrador do computador acesso a esse dispositivo.";
  const std::string grupo = g->gr_name;
  if (NoGrupo(st.st_gid))
    return "o usuário " + Usuario() + " já foi posto no grupo " + grupo +
           ": saia da sessão e entre de novo para que valha.";
  return "o usuário " + Usuario() + " precisa pertencer ao grupo " + grupo + " (sudo adduser " +
         Usuario() + " " + grupo + "; depois saia da sessão e entre de novo).";
}

}  // namespace

std::string FalhaAbrirPorta(const std::string& nome, const std::string& caminho, int err,
                            const std::string& original) {
  struct stat st {};
  const bool existe = Examinar(caminho, st);
  std::string primeira;
  if (err == ENOENT || err == ENXIO || err == ENODEV) {
    // A file port makes its file: only a missing folder stops it. Anything else is a device
    // (under /dev, a missing folder too: /dev/usb appears with the first USB printer).
    const std::string pasta = caminho.substr(0, caminho.find_last_of('/') + 1);
    struct stat sp {};
    if (err == ENOENT && caminho.rfind("/dev/", 0) != 0 && !pasta.empty() && !Examinar(pasta, sp))
      primeira = "A pasta " + pasta + " não existe" + Porta(nome) +
                 ": confira o caminho digitado na porta.";
    else
      primeira = "Impressora não encontrada em " + caminho + Porta(nome) +
                 ": confira se ela está ligada e com o cabo conectado a este computador.";
  } else if (err == EACCES || err == EPERM) {
    primeira = "Sem permissão para usar " + caminho + Porta(nome) + ": " +
               (existe && (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
                    ? OQueFazerSemPermissao(st)
                    : std::string("escolha um arquivo que o usuário possa gravar."));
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
  else if (err == ETIMEDOUT || err == EHOSTUNREACH || err == ENETUNREACH || err == EHOSTDOWN)
    primeira = "A impressora de rede " + onde + " não responde" + Porta(nome) +
               ": confira se ela está ligada, com o cabo de rede conectado e com esse endereço.";
  if (primeira.empty()) return original;
  return primeira + "\n" + original;
}

std::string FalhaFilaDesconhecida(const std::string& nome, const std::string& fila,
                                  const std::string& original) {
  const std::string primeira =
      fila.empty() ? "Este computador não tem fila de impressão padrão" + Porta(nome) +
                         ": digite na porta o nome de uma fila, ou defina a padrão no CUPS."
                   : "A fila de impressão \"" + fila + "\" não existe neste computador" + Porta(nome) +
                         ": escolha uma das filas da lista de portas, ou instale a impressora no "
                         "CUPS com esse nome.";
  return primeira + "\n" + original;
}

}  // namespace etq
