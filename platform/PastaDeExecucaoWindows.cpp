#include "platform/PastaDeExecucao.h"

namespace platform {

// Qt on Windows keeps its runtime files in the user's own folders.
std::filesystem::path PastaDeExecucaoPropria() { return {}; }

}  // namespace platform
