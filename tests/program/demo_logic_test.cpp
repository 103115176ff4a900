// The demo's own steps, run against a real 640 x 480 engine and inspected
// between frames.
#include <gtest/gtest.h>

#include <cstdlib>

#include "demo_steps.h"
#include "support/gl_engine_fixture.h"

namespace {

// Each test runs against the engine that GLEngineTest sets up; the fixture adds nothing of its
// own.
class DemoLogic : public vnt::test::GLEngineTest {};

TEST_F(DemoLogic, SetUpGivesAFlatGreyGraphAndNineSpokes) {
  DemoState s;
  DemoSetUp(s);
  EXPECT_EQ(s.sw, 640);
  EXPECT_EQ(s.sh, 480);
  // 160 points placed 4 pixels apart span x from 0 to 636 on a 640-wide screen, all at mid-height
  // 240 in grey 0x808080.
  ASSERT_EQ(s.pointCount, 160);
  ASSERT_EQ(s.points.DimSize(0), 160);
  for (Int i = 0; i < 160; ++i) {
    EXPECT_EQ(s.points.At(i).x, i * 4);
    EXPECT_EQ(s.points.At(i).y, 240);
    EXPECT_EQ(s.points.At(i).colour, 0x808080);
  }
  EXPECT_EQ(s.points.At(159).x, 636);
  ASSERT_EQ(s.spokes.DimSize(0), 9);
  for (Int j = 0; j < 9; ++j) {
    const Spoke& spoke = s.spokes.At(j);
    // Spoke j has alphaMode -0.1 * (j + 1), so the values run from -0.1 to -0.9.
    EXPECT_NEAR(spoke.alphaMode, -0.1 * (j + 1), 1e-9) << "spoke " << j;
    EXPECT_NE(spoke.speed, 0.0);
    EXPECT_GE(spoke.speed, -2.5);
    EXPECT_LE(spoke.speed, 2.5);
    EXPECT_GE(spoke.radius, 8);
    // The radius lies between 8 and 248, which is half the height plus 8.
    EXPECT_LE(spoke.radius, 240 + 8);
    EXPECT_GE(spoke.angle, 0);
    EXPECT_LE(spoke.angle, 359);
  }
  EXPECT_DOUBLE_EQ(vnt::engine->frameInterval, 2.0) << "LimitFrameRate(-1)";
}

TEST_F(DemoLogic, AfterHundredsOfFramesTheGraphStaysOnScreenAndSmooth) {
  DemoState s;
  DemoSetUp(s);
  const Num firstAngle = s.spokes.At(0).angle;
  // Each frame runs the four demo steps in the demo's order.
  for (int frame = 0; frame < 300; ++frame) {
    DemoDrawSpokes(s);
    DemoDrawGraph(s);
    DemoScroll(s);
    DemoNewPoint(s);
  }
  bool anyColoured = false;
  for (Int i = 0; i < 160; ++i) {
    const WavePoint& p = s.points.At(i);
    EXPECT_EQ(p.x, i * 4) << "x values stay fixed";
    EXPECT_GE(p.y, 0);
    EXPECT_LE(p.y, 480);
    if (i > 0) {
      // Neighbouring points differ in y by at most 20.
      EXPECT_LE(std::abs(p.y - s.points.At(i - 1).y), 20) << "between points " << i - 1 << " and " << i;
    }
    anyColoured |= p.colour != 0x808080;
  }
  EXPECT_TRUE(anyColoured) << "new points have random colours";
  const Spoke& spoke = s.spokes.At(0);
  EXPECT_NE(spoke.angle, firstAngle);
  // With a negative speed the angle keeps falling past 0 instead of wrapping; with a positive
  // speed it stays below 360.
  if (spoke.speed < 0) {
    EXPECT_LT(spoke.angle, firstAngle) << "turning backwards, the angle keeps decreasing below 0";
  } else {
    EXPECT_LT(spoke.angle, 360);
  }
}

TEST(DemoLogicDeathTest, AnIndexOutsideTheArrayEndsWithError9) {
  auto outside = [] {
    DynArray<WavePoint> points;
    points.Dim(4);
    // Index -1 gives the last element, so this line passes; index 4 is one past the end and ends
    // the process with exit code 0 and "errorCode=9" in its error output.
    CompiledElement(points, -1).y = 1;  // the last element
    CompiledElement(points, 4).y = 1;
  };
  EXPECT_EXIT(outside(), testing::ExitedWithCode(0), "errorCode=9");
  auto empty = [] {
    DynArray<Spoke> spokes;
    // Any index into an empty array ends the same way.
    CompiledElement(spokes, 0).speed = 1;
  };
  EXPECT_EXIT(empty(), testing::ExitedWithCode(0), "errorCode=9");
}

}  // namespace
