#include <gtest/gtest.h>

#include <clocale>

int main(int argc, char** argv) {
  // Tests that need a locale set it themselves; start from the one a user has.
  std::setlocale(LC_ALL, "");
  std::setlocale(LC_NUMERIC, "C");
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
