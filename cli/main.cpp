#include <clocale>
#include <iostream>

#include "cli/Principal.h"

int main(int argc, char** argv) {
  // The user's locale serves the system's own texts only: prices and numbers never depend on it.
  std::setlocale(LC_ALL, "");
  return cli::Executar(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
