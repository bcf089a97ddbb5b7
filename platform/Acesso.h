#pragma once
// Whether this process may write in a folder, asked of the system for the real user (not judged
// from the permission bits, which do not tell the whole story on either system).

#include <filesystem>
#include <system_error>

namespace platform {

// May write in `pasta`.
bool PodeGravar(const std::filesystem::path& pasta);

// May write in `pasta` and reach what is inside it (on Windows, where a folder has no "enter"
// right of its own, the same as PodeGravar).
bool PodeGravarEPercorrer(const std::filesystem::path& pasta);

// Why this process may not read `pasta` and reach what is inside it; empty when it may.
std::error_code ProibidoLerEPercorrer(const std::filesystem::path& pasta);

// May read the file `arquivo` (a file the system keeps for a group, say).
bool PodeLer(const std::filesystem::path& arquivo);

}  // namespace platform
