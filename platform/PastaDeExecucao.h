#pragma once
// A private folder for the runtime files of the graphics library (Qt's XDG_RUNTIME_DIR), for
// programs started without a login session.

#include <filesystem>

namespace platform {

// /tmp/runtime-<uid>, made when missing, when it is a folder of this user that only they can
// enter; empty when it is not, or where the system needs no such folder.
std::filesystem::path PastaDeExecucaoPropria();

}  // namespace platform
