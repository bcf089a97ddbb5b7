/*
 * Finds the executable's folder through /proc/self/exe and the home folder from the account
 * records. The named known folders have no Linux equivalent, so each yields an empty path.
 */
#include "platform/Pastas.h"

#include <pwd.h>
#include <unistd.h>

namespace platform {

namespace fs = std::filesystem;

fs::path PastaDoExecutavel() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::current_path() : exe.parent_path();
}

fs::path PastaPessoal() {
  if (const passwd* pw = ::getpwuid(::getuid()); pw != nullptr && pw->pw_dir != nullptr) return pw->pw_dir;
  return {};
}

fs::path Pasta(PastaConhecida) { return {}; }

}  // namespace platform
