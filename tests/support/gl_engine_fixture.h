// A real Engine with a 640 x 480 window in a headless Mesa context, for the
// drawing tests; pixels are read back in 2D coordinates (origin top-left).
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "core/engine.h"
#include "system/package.h"

namespace vnt::test {

class GLEngineTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;
  void TearDown() override;

  // The colour at (x, y) of the back buffer, y counted from the top.
  static std::array<int, 3> Pixel(int x, int y);
  // Writes bytes to a file in this test's directory and returns its path.
  std::string File(const std::string& name, const std::vector<uint8_t>& bytes);

  std::string dir_;
  static Package* package_;
};

}  // namespace vnt::test
