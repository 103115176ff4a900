// Saving the screen and sprites: the format a name asks for, the BMP layout
// field by field, each format read back, memory files, and the failures.
#include "gfx2d/image_saving.h"

#include <gtest/gtest.h>
#include <unistd.h>


#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/gl.h"
#include "base/runtime_state.h"
#include "gfx2d/drawing_2d.h"
#include "gfx2d/pixel_image.h"
#include "gfx2d/screen_capture.h"
#include "gfx2d/screen_commands.h"
#include "gfx2d/sprite_loading.h"
#include "support/child_process.h"
#include "support/gl_engine_fixture.h"
#include "support/image_fixtures.h"
#include "system/memory_block.h"

namespace {

using vnt::test::ReadFile;

// The kinds of saved file the tests tell apart by their leading bytes.
enum class Magic { Bmp, Png, Jpeg, Other };

Magic MagicOf(const std::string& bytes) {
  // compare(0, n, ...) on a string shorter than n fails instead of throwing, so an empty or short
  // file gives Other.
  if (bytes.compare(0, 2, "BM") == 0) return Magic::Bmp;
  if (bytes.compare(0, 4, "\x89PNG") == 0) return Magic::Png;
  if (bytes.compare(0, 2, "\xFF\xD8") == 0) return Magic::Jpeg;
  return Magic::Other;
}

// Reads count bytes least significant first; for example, bytes 0x4E 0x00 give 78. The uint8_t
// cast keeps bytes of 0x80 and above from sign-extending.
uint32_t LittleEndian(const std::string& bytes, size_t at, int count) {
  uint32_t value = 0;
  for (int i = 0; i < count; ++i) value |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + i])) << (8 * i);
  return value;
}

class ImageSaving : public vnt::test::GLEngineTest {
 protected:
  // A 3 x 2 sprite: top row red, green, blue; bottom row white, black, grey.
  void ThreeByTwo(Int n) {
    auto image = vnt::test::SolidImage(3, 2, 0, 0, 0);
    image.Set(0, 0, 255, 0, 0);
    image.Set(1, 0, 0, 255, 0);
    image.Set(2, 0, 0, 0, 255);
    image.Set(0, 1, 255, 255, 255);
    image.Set(1, 1, 0, 0, 0);
    image.Set(2, 1, 128, 128, 128);
    // The sprite goes into slot n, and loading must succeed before the test goes on.
    LoadSprite(File("three.png", vnt::test::PngBytes(image, 4)).c_str(), n);
    ASSERT_EQ(errorCode, 0);
  }
  // The screen a test draws: four coloured blocks on grey.
  static void DrawScene() {
    ClearScreen(0x404040);
    DrawRect(0, 0, 320, 240, 0x0000FF);
    DrawRect(320, 0, 320, 240, 0x00FF00);
    DrawRect(0, 240, 320, 240, 0xFF0000);
    DrawRect(100, 100, 50, 30, 0xFFFFFF);
  }
  // The back buffer as the test reads it itself, rows from the top.
  static vnt::test::TestImage BackBuffer() {
    vnt::FlushDrawing();
    vnt::test::TestImage image = vnt::test::SolidImage(640, 480, 0, 0, 0);
    std::vector<uint8_t> rows(640 * 480 * 4);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 640, 480, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    for (int y = 0; y < 480; ++y) std::memcpy(&image.rgba[y * 640 * 4], &rows[(479 - y) * 640 * 4], 640 * 4);
    for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
    return image;
  }
};

TEST_F(ImageSaving, FormatFollowsTheName) {
  ThreeByTwo(1);
  struct Case {
    const char* name;
    Magic magic;
  };
  // Extensions match in any case; a name that is only ".png" saves as BMP; "xjpg" with no dot
  // still gives JPEG; any other name gives BMP.
  const Case cases[] = {{"a.PNG", Magic::Png}, {"x.png", Magic::Png},  {".png", Magic::Bmp},
                        {"b.jpg", Magic::Jpeg}, {"xjpg", Magic::Jpeg}, {"c.jpeg", Magic::Jpeg},
                        {"D.JPEG", Magic::Jpeg}, {"plain", Magic::Bmp}, {"e.gif", Magic::Bmp}};
  // Relative names, in the test's own directory.
  char previous[4096];
  ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
  // The names are relative, so the working directory is moved to the test directory and the
  // previous one is restored afterwards.
  ASSERT_EQ(chdir(dir_.c_str()), 0);
  for (const Case& c : cases) {
    EXPECT_EQ(SaveSprite(c.name, 1), 1) << c.name;
    EXPECT_EQ(errorCode, 0) << c.name;
    EXPECT_EQ(MagicOf(ReadFile(dir_ + "/" + c.name)), c.magic) << c.name;
  }
  ASSERT_EQ(chdir(previous), 0);
}

TEST_F(ImageSaving, BmpLayoutFieldByField) {
  ThreeByTwo(1);
  const std::string path = dir_ + "/three.bmp";
  ASSERT_EQ(SaveSprite(path.c_str(), 1), 1);
  const std::string bmp = ReadFile(path);
  // 78 = a 54-byte header plus 2 rows of 12 bytes.
  ASSERT_EQ(bmp.size(), 78u) << "54 + 12 x 2";
  struct Field {
    size_t offset;
    int bytes;
    uint32_t value;
  };
  // File size 78, pixel data at offset 54, a 40-byte info header, width 3 and a positive height 2
  // (stored bottom-up), 1 plane, 24 bits, no compression, and 10000 in both resolution fields.
  for (const Field& f : {Field{2, 4, 78}, Field{6, 2, 0}, Field{8, 2, 0}, Field{10, 4, 54}, Field{14, 4, 40},
                         Field{18, 4, 3}, Field{22, 4, 2}, Field{26, 2, 1}, Field{28, 2, 24}, Field{30, 4, 0},
                         Field{34, 4, 0}, Field{38, 4, 10000}, Field{42, 4, 10000}, Field{46, 4, 0},
                         Field{50, 4, 0}}) {
    EXPECT_EQ(LittleEndian(bmp, f.offset, f.bytes), f.value) << "offset " << f.offset;
  }
  // Bottom row first, blue-green-red, each row padded from 9 to 12 bytes.
  const std::string rows = bmp.substr(54);
  EXPECT_EQ(rows, std::string("\xFF\xFF\xFF" "\x00\x00\x00" "\x80\x80\x80" "\x00\x00\x00"
                              "\x00\x00\xFF" "\x00\xFF\x00" "\xFF\x00\x00" "\x00\x00\x00", 24));
}

TEST_F(ImageSaving, EachFormatReadsBack) {
  DrawScene();
  const vnt::test::TestImage screen = BackBuffer();
  struct Expect {
    int x, y, r, g, b;
  };
  // The spots are in top-origin coordinates: top-left red (0x0000FF), top-right green, bottom-left
  // blue, the white block's centre, and the grey 0x40 = 64 at the bottom-right.
  const Expect spots[] = {{10, 10, 255, 0, 0}, {600, 10, 0, 255, 0}, {10, 470, 0, 0, 255},
                          {125, 115, 255, 255, 255}, {600, 470, 64, 64, 64}};
  for (const char* name : {"screen.bmp", "screen.png", "screen.jpg"}) {
    const std::string path = dir_ + "/" + name;
    ASSERT_EQ(SaveScreen(path.c_str()), 1) << name;
    const std::string bytes = ReadFile(path);
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    vnt::PixelImage decoded;
    int channels = 0;
    // The decoder is chosen by the file's leading bytes, so a file written in the wrong format
    // fails the size or pixel checks.
    const bool read = MagicOf(bytes) == Magic::Bmp   ? vnt::DecodeBmp(data, bytes.size(), decoded)
                      : MagicOf(bytes) == Magic::Png ? vnt::DecodePng(data, bytes.size(), name, decoded, channels)
                                                     : vnt::DecodeJpeg(data, bytes.size(), decoded);
    ASSERT_TRUE(read) << name;
    ASSERT_EQ(decoded.width, 640);
    ASSERT_EQ(decoded.height, 480);
    // JPEG is lossy, so its channels may be off by up to 6; BMP and PNG must match exactly.
    const int tolerance = MagicOf(bytes) == Magic::Jpeg ? 6 : 0;
    for (const Expect& e : spots) {
      const uint8_t* p = decoded.Pixel(e.x, e.y);
      EXPECT_NEAR(p[0], e.r, tolerance) << name << " at " << e.x << ", " << e.y;
      EXPECT_NEAR(p[1], e.g, tolerance) << name << " at " << e.x << ", " << e.y;
      EXPECT_NEAR(p[2], e.b, tolerance) << name << " at " << e.x << ", " << e.y;
    }
    if (MagicOf(bytes) == Magic::Jpeg) {
      // The saved JPEG must match, byte for byte, the test library's quality-80 encode of the same
      // back-buffer pixels.
      const std::vector<uint8_t> reference = vnt::test::JpegBytes(screen, 80);
      EXPECT_TRUE(bytes == std::string(reference.begin(), reference.end()))
          << "the library's own quality-80 baseline encode of the same pixels";
    }
  }
}

TEST_F(ImageSaving, FailuresAndMemoryFiles) {
  ThreeByTwo(1);
  struct Case {
    const char* what;
    std::string name;
    Int sprite;
  };
  // Slots 2 and 65504 and the numbers 70000 and -1 are expected to fail the same way as bad paths,
  // with error 3.
  const Case failures[] = {{"missing directory", dir_ + "/no/such/dir/x.bmp", 1},
                           {"a directory as name", dir_, 1},
                           {"an empty slot", dir_ + "/empty.png", 2},
                           {"a font's slot", dir_ + "/font.png", 65504},
                           {"a number past the table", dir_ + "/past.png", 70000},
                           {"a negative number", dir_ + "/neg.bmp", -1}};
  for (const Case& c : failures) {
    EXPECT_EQ(SaveSprite(c.name.c_str(), c.sprite), 0) << c.what;
    EXPECT_EQ(errorCode, 3) << c.what;
  }
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/empty.png")) << "no file for an empty slot";
  EXPECT_EQ(SaveScreen((dir_ + "/no/such/dir/s.png").c_str()), 0);
  EXPECT_EQ(errorCode, 3);
  EXPECT_EQ(SaveScreen((dir_ + "/ok.bmp").c_str()), 1);
  EXPECT_EQ(errorCode, 0) << "success resets the error code";

  // Memory files (their names end in hex digits: BMP): a block large enough
  // takes the whole file; one too small fails without a byte written.
  vnt::MemoryBlock big(4096);
  std::memset(big.data(), 0, 4096);
  EXPECT_EQ(SaveSprite(big.Name(), 1), 1);
  vnt::PixelImage back;
  ASSERT_TRUE(vnt::DecodeBmp(big.data(), 78, back));
  EXPECT_EQ(back.width, 3);
  // Pixel (2, 0) is the top row's third pixel, so channel 2 (blue) is 255.
  EXPECT_EQ(back.Pixel(2, 0)[2], 255) << "the top row's blue pixel";
  vnt::MemoryBlock small(40);
  // The block is filled with 0x5A so that any byte written by the failed save would show.
  std::memset(small.data(), 0x5A, 40);
  EXPECT_EQ(SaveSprite(small.Name(), 1), 0) << "78 bytes do not fit in 40";
  EXPECT_EQ(errorCode, 3);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(small.data()), 40), std::string(40, '\x5A')) << "nothing written";
}

// A write that stops short (here: the file size limit) fails with error 3
// and leaves no partial file behind.
TEST_F(ImageSaving, ShortWriteRemovesThePartialFile) {
  ClearScreen(0x336699);
  // 100 x 100 at 24 bits gives 300-byte rows, already a multiple of 4, so 54 + 300 x 100 = 30054
  // bytes.
  ASSERT_EQ(GrabSprite(1, 0, 0, 100, 100), 1);  // a BMP of 30054 bytes
  const std::string path = dir_ + "/cut.bmp";
  Int saved = -1;
  // With a 1000-byte limit the write stops short of the 30054 bytes the file needs.
  vnt::test::WithFileSizeLimit(1000, [&] { saved = SaveSprite(path.c_str(), 1); });
  EXPECT_EQ(saved, 0);
  EXPECT_EQ(errorCode, 3);
  EXPECT_FALSE(std::filesystem::exists(path)) << "the partial file is removed";
}

}  // namespace
