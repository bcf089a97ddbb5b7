/*
 * Checks that PastaDoExecutavel gives an absolute folder holding this test's own executable,
 * ETQ_NOME_TESTE.
 */
#include "platform/Pastas.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

TEST(Pastas, DoExecutavelEhAQueGuardaEsteTeste) {
  const fs::path pasta = platform::PastaDoExecutavel();
  EXPECT_TRUE(pasta.is_absolute()) << pasta;
  EXPECT_TRUE(fs::is_regular_file(pasta / ETQ_NOME_TESTE)) << pasta;
}

}  // namespace
