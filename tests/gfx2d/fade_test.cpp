// FadeToBackground headless: images that do not load change nothing; a PNG
// from disk or from a package becomes background set 0; durations of 0 or
// less take one frame.
#include <gtest/gtest.h>

#include <chrono>

#include "app/frame_loop.h"
#include "app/modal_waits.h"
#include "base/runtime_state.h"
#include "gfx2d/drawing_2d.h"
#include "gfx2d/gl_window.h"
#include "gfx2d/screen_commands.h"
#include "gfx2d/sprite_loading.h"
#include "package_writer.h"
#include "support/gl_engine_fixture.h"
#include "support/image_fixtures.h"

namespace {

using Rgb = std::array<int, 3>;

class Fade : public vnt::test::GLEngineTest {
 protected:
  void TearDown() override {
    // Every background set is cleared with Clear(true) before the base fixture's own teardown, so
    // images loaded by one test are not left for the next.
    for (auto& set : vnt::engine->backgrounds) set.Clear(true);
    GLEngineTest::TearDown();
  }
};

// A green 64 x 64 PNG is loaded first so that set 0 holds something; each failed fade must then
// leave both it and the screen exactly as they were.
TEST_F(Fade, ImagesThatDoNotLoadChangeNothing) {
  LoadBackground(File("green.png", vnt::test::PngBytes(vnt::test::SolidImage(64, 64, 0, 255, 0), 3)).c_str());
  ASSERT_FALSE(vnt::engine->backgrounds[0].Empty());
  // The first tile's texture id is kept so the loop can show that set 0 was not rebuilt, not
  // merely left non-empty.
  const uint32_t texture = vnt::engine->backgrounds[0].tiles[0].texture;
  // A blue rectangle covering 100..120 on both axes is drawn over the background, and the pixel at
  // (105, 105) inside it is kept as the screen before the fades.
  DrawRect(100, 100, 20, 20, 0x0000FF);
  const Rgb before = Pixel(105, 105);
  // Two ways to fail: a path in the test directory with no file, and a file whose eight bytes are
  // plain text rather than a PNG.
  for (const std::string& name : {dir_ + "/missing.png", File("notes.png", {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i'})}) {
    // currentLine is set just before the call so that errorLine can show the failure records the
    // line it happened on.
    currentLine = 77;
    FadeToBackground(name.c_str(), 100);
    EXPECT_EQ(errorCode, 3) << name;
    EXPECT_EQ(errorLine, 77) << name;
    // An unchanged pixel means no fade frames were drawn over the screen for an image that failed
    // to load.
    EXPECT_EQ(Pixel(105, 105), before) << name << ": the screen as it was";
    ASSERT_FALSE(vnt::engine->backgrounds[0].Empty()) << name;
    EXPECT_EQ(vnt::engine->backgrounds[0].tiles[0].texture, texture) << name << ": set 0 as it was";
  }
}

TEST_F(Fade, AnImageBecomesTheBackgroundFromDiskOrPackage) {
  // The image is 640 x 480, the window's size, so the centre pixel (320, 240) checked after the
  // fade must come from it.
  const auto blue = vnt::test::PngBytes(vnt::test::SolidImage(640, 480, 0, 0, 255), 3);
  std::string error;
  // A package holding one entry, packed.png, with the same blue bytes; on failure WritePackage
  // fills error, which the assertion prints.
  ASSERT_TRUE(vnt::tools::WritePackage(dir_ + "/images.pak", {{"packed.png", blue}}, false,
                                       vnt::tools::OffsetBase::FromEnd, error))
      << error;
  // The same fade runs twice: first from a loose file on disk, then from inside images.pak.
  for (const bool packed : {false, true}) {
    // 0x0000FF clears to red (red is the low byte), so the blue seen afterwards can only come from
    // the faded-in image.
    ClearScreen(0x0000FF);
    // packageName is set only for the packed run, so that the bare name resolves inside
    // images.pak. It is emptied straight after the call so that later loads read from disk.
    if (packed) package_->packageName = (dir_ + "/images.pak").c_str();
    const std::string name = packed ? "packed.png" : File("blue.png", blue);
    FadeToBackground(name.c_str(), 150);
    package_->packageName = "";
    EXPECT_EQ(errorCode, 0) << packed;
    EXPECT_FALSE(vnt::engine->backgrounds[0].Empty()) << packed;
    // Only set 0 is filled; sets 1 and 2 stay empty.
    EXPECT_TRUE(vnt::engine->backgrounds[1].Empty());
    EXPECT_TRUE(vnt::engine->backgrounds[2].Empty());
    PresentFrame();
    EXPECT_EQ(Pixel(320, 240), (Rgb{0, 0, 255})) << packed << ": the next frame shows it";
  }
  // A duration of 0 or less: one frame.
  for (Int duration : {0, -5}) {
    const auto start = std::chrono::steady_clock::now();
    FadeToBackground(File("again.png", blue).c_str(), duration);
    EXPECT_EQ(errorCode, 0);
    // Finishing in well under a second shows that no timed fade ran for 0 or a negative duration.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000)) << duration;
  }
}

}  // namespace
