#include "platform/PastaDeExecucao.h"

#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace platform {

std::filesystem::path PastaDeExecucaoPropria() {
  const std::string pasta = "/tmp/runtime-" + std::to_string(::getuid());
  ::mkdir(pasta.c_str(), 0700);
  // Judged without following a link: one planted there by another user names their folder.
  struct stat st {};
  if (::lstat(pasta.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
      (st.st_mode & 0777) == 0700)
    return pasta;
  return {};
}

}  // namespace platform
