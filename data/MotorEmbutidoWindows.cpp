#include "MotorEmbutido.h"

#include <mutex>

#include "ClienteFirebird.h"

namespace data {

// On Windows the embedded engine is fbclient.dll with the engine's plugins beside it, and it
// reads the firebird.conf of that folder. Its lock files live in one folder of the PC for every
// user (%ProgramData%\firebird), so there is no group to keep apart; whether several processes
// share a file is the ServerMode of that firebird.conf (SuperClassic shares), which belongs to
// whoever installed the engine: the program leaves it as it is.
const MotorEmbutido& PrepararMotorEmbutido(const std::string&) {
  static std::once_flag uma;
  static MotorEmbutido motor;
  std::call_once(uma, [] { motor.raiz = ArquivoDoClienteFirebird().parent_path(); });
  return motor;
}

// One lock folder for every user: no two to tell apart.
MarcaDoBanco::~MarcaDoBanco() = default;
MarcaDoBanco::Resultado MarcaDoBanco::Tomar(const std::string&, const std::filesystem::path&) { return {}; }
void MarcaDoBanco::Soltar() {}

}  // namespace data
