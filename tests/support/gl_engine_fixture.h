// A real Engine with a 640 x 480 window in a headless Mesa context, for the
// drawing tests; pixels are read back in 2D coordinates (origin top-left).
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "gfx2d/engine.h"
#include "system/package.h"

namespace vnt::test {

class GLEngineTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { StartEngine(640, 480); }
  static void TearDownTestSuite();
  // The Engine with a window of that size.
  static void StartEngine(int width, int height);
  void SetUp() override;
  void TearDown() override;

  // The colour at (x, y) of the back buffer, y counted from the top.
  static std::array<int, 3> Pixel(int x, int y);
  // Writes bytes to a file in this test's directory and returns its path.
  std::string File(const std::string& name, const std::vector<uint8_t>& bytes);

  std::string dir_;
  static Package* package_;
};

// The same with the 3D scene made for the Engine.
class GLSceneTest : public GLEngineTest {
 protected:
  static void SetUpTestSuite() { StartScene(640, 480); }
  static void TearDownTestSuite();
  static void StartScene(int width, int height);
};

}  // namespace vnt::test
