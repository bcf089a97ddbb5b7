#include "Dispositivos.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace platform {

namespace {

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

// The path as it stands, looked at through a descriptor that only looks (it needs no permission
// on the file itself).
bool Examinar(const std::string& caminho, struct stat& st) {
  const int fd = ::open(caminho.c_str(), O_PATH | O_CLOEXEC);
  const bool lido = fd >= 0 && ::fstat(fd, &st) == 0;
  if (fd >= 0) ::close(fd);
  return lido;
}

}  // namespace

std::string PastaAusente(const std::string& caminho) {
  // Under /dev a missing folder is a missing device: /dev/usb appears with the first USB printer.
  const std::string pasta = caminho.substr(0, caminho.find_last_of('/') + 1);
  struct stat st {};
  if (caminho.rfind("/dev/", 0) == 0 || pasta.empty() || Examinar(pasta, st)) return {};
  return pasta;
}

std::string OQueFazerSemPermissao(const std::string& caminho) {
  struct stat st {};
  if (!Examinar(caminho, st) || !(S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))) return {};
  // Whom to ask: the group that may write the device.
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

const char* SistemaDeImpressao() { return "CUPS"; }

}  // namespace platform
