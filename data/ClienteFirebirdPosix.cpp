/*
 * The linked client needs no loading; its file is found by asking the dynamic loader which object
 * holds isc_attach_database.
 */
#include "ClienteFirebird.h"

#include <dlfcn.h>
#include <ibase.h>

namespace data {

// Linked: nothing to load.
void ExigirClienteFirebird(const std::string&) {}

std::filesystem::path ArquivoDoClienteFirebird() {
  Dl_info info{};
  if (::dladdr(reinterpret_cast<void*>(&isc_attach_database), &info) == 0 || info.dli_fname == nullptr)
    return {};
  std::error_code ec;
  auto arquivo = std::filesystem::canonical(info.dli_fname, ec);
  // A path that cannot be made canonical gives an empty path.
  return ec ? std::filesystem::path() : arquivo;
}

}  // namespace data
