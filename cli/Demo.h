#pragma once
// `morvek-etiquetas-cli demo`: a copy of the demo database in the user's data folder and a
// connection file naming it in the user's config folder, so a first run shows data.

#include <filesystem>
#include <iosfwd>

namespace cli {

// `pasta` non-empty (--pasta): both files go there. Returns the exit status.
int Demo(const std::filesystem::path& pasta, std::ostream& saida, std::ostream& erros);

}  // namespace cli
