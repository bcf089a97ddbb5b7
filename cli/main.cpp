#include <clocale>
#include <iostream>

#include "cli/Principal.h"

int main(int argc, char** argv) {
  // Prices take their separators from the user's locale, as in the window.
  std::setlocale(LC_ALL, "");
  return cli::Executar(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
