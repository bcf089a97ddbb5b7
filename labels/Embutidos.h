#pragma once
// The built-in format descriptions, embedded at build time from labels/embutidos.

#include <string_view>
#include <vector>

namespace labels {

struct DescricaoEmbutida {
  std::string_view arquivo;  // its name in labels/embutidos, for messages
  std::string_view texto;
};

// In the order of the screens' lists.
const std::vector<DescricaoEmbutida>& DescricoesEmbutidas();

}  // namespace labels
