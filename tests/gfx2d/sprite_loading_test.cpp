// Loading images into sprites, fonts and the background, rendered and read back.
#include "gfx2d/background_drawing.h"
#include "gfx2d/sprite_loading.h"

#include <gtest/gtest.h>

#include "base/gl.h"
#include "base/runtime_state.h"
#include "gfx2d/drawing_2d.h"
#include "gfx2d/gl_window.h"
#include "gfx2d/pixel_image.h"
#include "gfx2d/screen_commands.h"
#include "gfx2d/sprite_table.h"
#include "gfx2d/texture_upload.h"
#include "package_writer.h"
#include "support/gl_engine_fixture.h"
#include "support/image_fixtures.h"

namespace {

using vnt::test::BmpBytes;
using vnt::test::JpegBytes;
using vnt::test::PngBytes;
using vnt::test::SolidImage;
using Rgb = std::array<int, 3>;

// Record returns a reference into the engine's sprite table, so it shows the slot after each later
// load.
class SpriteLoading : public vnt::test::GLEngineTest {
 protected:
  const vnt::SpriteRecord& Record(int slot) { return vnt::engine->spriteTable[slot]; }
};

TEST_F(SpriteLoading, TextureSizesAndExtents) {
  struct Case {
    int width, height, textureWidth, textureHeight;
  };
  // Texture sides are the smallest powers of two not below the image, and at least 16 here: 1
  // gives 16, 17 gives 32, 300 gives 512; extents are image over texture, as 100 / 128.
  for (const Case& c : {Case{100, 30, 128, 32}, Case{1, 1, 16, 16}, Case{16, 17, 16, 32}, Case{300, 64, 512, 64}}) {
    // Every case reloads slot 5, so the check after the loop sees the last case, the 300 x 64
    // image.
    LoadSprite(File("image.png", PngBytes(SolidImage(c.width, c.height, 9, 9, 9), 3)).c_str(), 5);
    EXPECT_EQ(errorCode, 0);
    const vnt::SpriteRecord& r = Record(5);
    EXPECT_EQ(r.width, c.width);
    EXPECT_EQ(r.height, c.height);
    EXPECT_EQ(r.textureWidth, c.textureWidth) << c.width << "x" << c.height;
    EXPECT_EQ(r.textureHeight, c.textureHeight);
    EXPECT_FLOAT_EQ(r.uExtent, static_cast<float>(c.width) / c.textureWidth);
    EXPECT_FLOAT_EQ(r.vExtent, static_cast<float>(c.height) / c.textureHeight);
    EXPECT_NE(r.texture, 0u);
    EXPECT_NE(r.mipmappedTexture, 0u);
  }
  EXPECT_FLOAT_EQ(Record(5).uExtent, 300.0f / 512);
}

TEST_F(SpriteLoading, ColourKeyForBmpAndThreeChannelPngOnly) {
  // The key colour 255, 0, 128 next to an ordinary colour.
  auto keyed = SolidImage(16, 16, 255, 0, 128);
  // Columns 8 to 15 become green; columns 0 to 7 keep the key colour.
  for (int y = 0; y < 16; ++y)
    for (int x = 8; x < 16; ++x) keyed.Set(x, y, 0, 200, 0);
  struct Case {
    const char* file;
    std::vector<uint8_t> bytes;
    bool keyTransparent;
  };
  // Only the BMP and the three-channel PNG are expected to cut the key colour out; the
  // four-channel PNG and the JPEG keep it.
  const Case cases[] = {{"k.bmp", BmpBytes(keyed), true},
                        {"k.png", PngBytes(keyed, 3), true},
                        {"k4.png", PngBytes(keyed, 4), false},
                        {"k.jpg", JpegBytes(keyed, 100), false}};
  for (const Case& c : cases) {
    ClearScreen(0x404040);
    LoadSprite(File(c.file, c.bytes).c_str(), 7);
    ASSERT_EQ(errorCode, 0) << c.file;
    SetAlphaMode(0);
    DrawSprite(7, 100, 100);
    // (102, 104) falls in the key-coloured left half of the sprite drawn at (100, 100); (112, 104)
    // lies in the green half.
    const Rgb left = Pixel(102, 104);
    if (c.keyTransparent) {
      EXPECT_EQ(left, (Rgb{0x40, 0x40, 0x40})) << c.file << ": the key colour is cut out";
    } else {
      EXPECT_GT(left[0], 200) << c.file << ": the key colour stays";
    }
    EXPECT_GT(Pixel(112, 104)[1], 150) << c.file;
  }
}

// JPEG decodes into RGBA several rows at a time: every row lands in its place,
// grey images come out grey, alpha is opaque.
TEST(JpegDecoding, RowsInOrderColourAndGrey) {
  // 37 rows (not a whole number of row batches), each its own shade.
  auto image = SolidImage(20, 37, 0, 0, 0);
  // Red rises by 6 per row, so a row decoded out of place fails the rising check; the tolerance of
  // 5 stays below that step of 6.
  for (int y = 0; y < 37; ++y)
    for (int x = 0; x < 20; ++x) image.Set(x, y, static_cast<uint8_t>(y * 6), 90, static_cast<uint8_t>(250 - y * 6));
  for (const bool grey : {false, true}) {
    SCOPED_TRACE(grey ? "grey" : "colour");
    const auto bytes = JpegBytes(image, 100, grey);
    vnt::PixelImage decoded;
    ASSERT_TRUE(vnt::DecodeJpeg(bytes.data(), bytes.size(), decoded));
    ASSERT_EQ(decoded.width, 20);
    ASSERT_EQ(decoded.height, 37);
    // Four bytes per pixel with no row padding, which Pixel(10, y) relies on.
    ASSERT_EQ(decoded.rgba.size(), 20u * 37 * 4);
    for (int y = 0; y < 37; ++y) {
      const uint8_t* p = decoded.Pixel(10, y);
      EXPECT_NEAR(p[0], y * 6, 5) << "row " << y;
      EXPECT_NEAR(p[1], grey ? y * 6 : 90, 5) << "row " << y;
      EXPECT_NEAR(p[2], grey ? y * 6 : 250 - y * 6, 5) << "row " << y;
      EXPECT_EQ(p[3], 255) << "row " << y;
      if (y > 0) {
        EXPECT_GT(p[0], decoded.Pixel(10, y - 1)[0]) << "rows in order, row " << y;
      }
    }
  }
}

TEST_F(SpriteLoading, BmpDepths) {
  struct Case {
    const char* what;
    int bits;
    std::vector<uint8_t> palette;  // blue, green, red, spare
    std::vector<uint8_t> row;      // one row, padded to 4 bytes
    Rgb first;
  };
  // For example, 1 bit: top bit 0x80 picks palette entry 1, stored 10, 20, 30 as blue, green, red,
  // giving 30, 20, 10; 4 bits: high nibble 2 picks entry 2; 16 bits: 0x7C00 fills only the top
  // five-bit field, red; 32 bits: the fourth byte is not used as alpha.
  const Case cases[] = {
      {"1 bit", 1, {0, 0, 0, 0, 10, 20, 30, 0}, {0x80, 0, 0, 0}, {30, 20, 10}},
      {"4 bits", 4, {0, 0, 0, 0, 0, 0, 0, 0, 5, 6, 7, 0}, {0x20, 0, 0, 0}, {7, 6, 5}},
      {"8 bits", 8, std::vector<uint8_t>(256 * 4, 0), {0, 0, 0, 0}, {0, 0, 0}},
      {"16 bits 0x7FFF", 16, {}, {0xFF, 0x7F, 0, 0}, {255, 255, 255}},
      {"16 bits red", 16, {}, {0x00, 0x7C, 0, 0}, {255, 0, 0}},
      {"32 bits", 32, {}, {1, 2, 3, 4}, {3, 2, 1}},
  };
  for (const Case& c : cases) {
    vnt::PixelImage image;
    const auto bytes = vnt::test::RawBmpBytes(1, 1, c.bits, c.palette, c.row);
    ASSERT_TRUE(vnt::DecodeBmp(bytes.data(), bytes.size(), image)) << c.what;
    EXPECT_EQ((Rgb{image.rgba[0], image.rgba[1], image.rgba[2]}), c.first) << c.what;
    EXPECT_EQ(image.rgba[3], 255);
  }
  // OS/2 header: 12 bytes, 24 bits.
  std::vector<uint8_t> os2 = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 26, 0, 0, 0, 12, 0, 0, 0, 1, 0, 1, 0, 1, 0, 24, 0,
                              50, 60, 70, 0};
  vnt::PixelImage image;
  ASSERT_TRUE(vnt::DecodeBmp(os2.data(), os2.size(), image));
  EXPECT_EQ((Rgb{image.rgba[0], image.rgba[1], image.rgba[2]}), (Rgb{70, 60, 50}));
}

TEST_F(SpriteLoading, BadBmpsAreRefused) {
  const std::vector<uint8_t> good = BmpBytes(SolidImage(4, 4, 1, 2, 3));
  // Copies the good file, writes value little-endian into the four bytes from at, and cuts the
  // copy to size when size is non-zero.
  auto with = [&](size_t at, uint32_t value, size_t size = 0) {
    std::vector<uint8_t> b = good;
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(value >> (8 * i));
    if (size != 0) b.resize(size);
    return b;
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  const Case cases[] = {
      {"truncated header", std::vector<uint8_t>(good.begin(), good.begin() + 20)},
      {"truncated pixels", std::vector<uint8_t>(good.begin(), good.end() - 5)},
      {"width larger than the data", with(18, 1000)},
      {"absurd width", with(18, 0x7FFFFFFF)},
      {"absurd height", with(22, 0x80000001u)},
      {"zero width", with(18, 0)},
      {"data offset beyond the file", with(10, 100000)},
      {"unknown header size", with(14, 20)},
      {"unknown depth", with(28, 7 | (1u << 16))},
      {"run-length compression", with(30, 1)},
  };
  for (const Case& c : cases) {
    vnt::PixelImage image;
    EXPECT_FALSE(vnt::DecodeBmp(c.bytes.data(), c.bytes.size(), image)) << c.what;
    // The same bytes through LoadSprite must set errorCode 3 and leave slot 3 with width 0.
    LoadSprite(File("bad.bmp", c.bytes).c_str(), 3);
    EXPECT_EQ(errorCode, 3) << c.what;
    EXPECT_EQ(Record(3).width, 0);
  }
  // A palette that claims more entries than the file holds reads only what is there.
  std::vector<uint8_t> palette = {1, 2, 3, 0};
  auto bytes = vnt::test::RawBmpBytes(1, 1, 8, palette, {0, 0, 0, 0});
  // Byte 46 is the colours-used field of the 40-byte info header; 200 entries are claimed while
  // one is present.
  bytes[46] = 200;  // colours used
  vnt::PixelImage image;
  EXPECT_TRUE(vnt::DecodeBmp(bytes.data(), bytes.size(), image));
}

TEST_F(SpriteLoading, FailedLoadsEmptyTheSlotAndKeepTheFrameSize) {
  // An 8 x 4 sheet with 4 x 4 frames sets slot 9's frame size before the failing loads.
  LoadSpriteFrames(File("sheet.png", PngBytes(SolidImage(8, 4, 1, 1, 1), 3)).c_str(), 9, 4, 4);
  ASSERT_EQ(Record(9).frameWidth, 4);
  LoadSprite((dir_ + "/missing.png").c_str(), 9);
  EXPECT_EQ(errorCode, 3);
  EXPECT_EQ(Record(9).width, 0);
  // A failed load leaves the texture sides at -1, width 0 and no texture, but not the frame size.
  EXPECT_EQ(Record(9).textureWidth, -1);
  EXPECT_EQ(Record(9).textureHeight, -1);
  EXPECT_EQ(Record(9).texture, 0u);
  EXPECT_EQ(Record(9).frameWidth, 4) << "the frame size stays";

  // Captures standard output so the loader's message about the 16-bit PNG can be checked.
  testing::internal::CaptureStdout();
  LoadSprite(File("deep.png", PngBytes(SolidImage(4, 4, 1, 2, 3), 3, true)).c_str(), 9);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(errorCode, 3);
  EXPECT_NE(out.find("has bit depth 16."), std::string::npos) << out;
  EXPECT_NE(out.find("Only bit depth of 8 is supported."), std::string::npos) << out;

  const auto png = PngBytes(SolidImage(64, 64, 1, 2, 3), 3);
  LoadSprite(File("cut.png", std::vector<uint8_t>(png.begin(), png.begin() + png.size() / 2)).c_str(), 9);
  EXPECT_EQ(errorCode, 3) << "a PNG that ends mid-way";
  auto jpeg = JpegBytes(SolidImage(64, 64, 1, 2, 3));
  // Overwrites bytes 2 to 39, after the two-byte start marker.
  for (size_t i = 2; i < 40; ++i) jpeg[i] = 0x5A;  // markers destroyed: libjpeg gives up mid-way
  LoadSprite(File("broken.jpg", jpeg).c_str(), 9);
  EXPECT_EQ(errorCode, 3) << "a JPEG that libjpeg rejects";
  EXPECT_EQ(Record(9).width, 0);
}

TEST_F(SpriteLoading, EveryDecoderFromAPackageEntry) {
  std::string error;
  ASSERT_TRUE(vnt::tools::WritePackage(dir_ + "/media.pak",
                                       {{"a.bmp", BmpBytes(SolidImage(3, 3, 200, 0, 0))},
                                        {"b.png", PngBytes(SolidImage(5, 5, 0, 200, 0), 4)},
                                        {"c.jpg", JpegBytes(SolidImage(7, 7, 0, 0, 200))}},
                                       false, vnt::tools::OffsetBase::FromEnd, error))
      << error;
  // With a package name set, LoadSprite looks names up as entries of that package; it is set back
  // to empty at the end.
  package_->packageName = (dir_ + "/media.pak").c_str();
  for (const auto& [name, width] : {std::pair{"a.bmp", 3}, std::pair{"b.png", 5}, std::pair{"c.jpg", 7}}) {
    LoadSprite(name, 11);
    EXPECT_EQ(errorCode, 0) << name;
    EXPECT_EQ(Record(11).width, width) << name;
  }
  package_->packageName = "";
}

TEST_F(SpriteLoading, FontsFallBackToTheBuiltInImage) {
  // Slot 40 is clamped to 31; the missing file sets errorCode 3, yet the slot gets the 128 x 64
  // built-in image and becomes current.
  LoadFont((dir_ + "/nofont.png").c_str(), 40);
  EXPECT_EQ(errorCode, 3);
  EXPECT_EQ(vnt::engine->currentFont, 31) << "clamped to 31 and made current";
  EXPECT_EQ(Record(vnt::kFontSlotBase + 31).width, 128);
  EXPECT_EQ(Record(vnt::kFontSlotBase + 31).height, 64);
  EXPECT_EQ(Record(vnt::kFontSlotBase + 31).mipmappedTexture, 0u) << "fonts get no mip-mapped copy";
  // An empty name empties the slot while currentFont stays 31; SetFont(-3) then gives 0.
  LoadFont("", 31);
  EXPECT_EQ(Record(vnt::kFontSlotBase + 31).width, 0);
  EXPECT_EQ(vnt::engine->currentFont, 31);
  SetFont(-3);
  EXPECT_EQ(vnt::engine->currentFont, 0);
}

TEST_F(SpriteLoading, DefaultFontFromAPackage) {
  // Without a package the built-in 128 x 64 image becomes font 0; once the package holds
  // smalfont.png, the 256 x 128 image replaces it and errorCode is 0.
  vnt::InstallDefaultFont();
  EXPECT_EQ(Record(vnt::kFontSlotBase).width, 128) << "the built-in image without a font file";
  std::string error;
  ASSERT_TRUE(vnt::tools::WritePackage(dir_ + "/fonts.pak", {{"smalfont.png", PngBytes(SolidImage(256, 128, 255, 255, 255), 3)}},
                                       false, vnt::tools::OffsetBase::FromEnd, error))
      << error;
  package_->packageName = (dir_ + "/fonts.pak").c_str();
  vnt::InstallDefaultFont();
  EXPECT_EQ(errorCode, 0);
  EXPECT_EQ(Record(vnt::kFontSlotBase).width, 256) << "smalfont.png packed with the program becomes font 0";
  EXPECT_EQ(vnt::engine->currentFont, 0);
  package_->packageName = "";
}

TEST_F(SpriteLoading, BackgroundTilesAndDrawing) {
  auto image = SolidImage(700, 100, 0, 0, 180);
  for (int y = 0; y < 100; ++y)
    for (int x = 600; x < 700; ++x) image.Set(x, y, 180, 0, 0);
  // A 700-pixel-wide image is split into two tile columns and one row; the load draws it at once,
  // blue with red from x 600.
  LoadBackground(File("back.png", PngBytes(image, 3)).c_str());
  EXPECT_EQ(errorCode, 0);
  const vnt::BackgroundImage& set = vnt::engine->backgrounds[0];
  EXPECT_EQ(set.columns, 2);
  EXPECT_EQ(set.rows, 1);
  EXPECT_EQ(Pixel(10, 10), (Rgb{0, 0, 180}));
  EXPECT_EQ(Pixel(620, 99), (Rgb{180, 0, 0})) << "the second tile, bottom row";
  EXPECT_EQ(Pixel(590, 0), (Rgb{0, 0, 180})) << "the second tile, left of the red part";
  // Clearing and redrawing background 0 must give the same blue at (599, 0).
  ClearToColor(*vnt::engine, 0);
  vnt::DrawBackground(*vnt::engine, 0);
  EXPECT_EQ(Pixel(599, 0), (Rgb{0, 0, 180}));
  // A failed load empties the background set, and the screen is then black at (10, 10).
  LoadBackground((dir_ + "/none.png").c_str());
  EXPECT_EQ(errorCode, 3);
  EXPECT_TRUE(set.Empty());
  EXPECT_EQ(Pixel(10, 10), (Rgb{0, 0, 0}));
}

TEST_F(SpriteLoading, MipLevelsAndNormalMaps) {
  // Halving: pairs along each row first, then pairs of rows.
  const std::vector<uint8_t> texels = {10, 0, 0, 0, 20, 0, 0, 0,  //
                                       30, 0, 0, 0, 41, 0, 0, 0};
  int w = 0, h = 0;
  // 2 x 2 halves to 1 x 1: rows give (10 + 20) / 2 = 15 and (30 + 41) / 2 = 35, the integer
  // division dropping the half, then (15 + 35) / 2 = 25.
  const auto half = vnt::HalveTexels(texels, 2, 2, w, h);
  EXPECT_EQ(w, 1);
  EXPECT_EQ(h, 1);
  EXPECT_EQ(half[0], ((10 + 20) / 2 + (30 + 41) / 2) / 2);

  // A flat height map becomes the straight-up normal.
  LoadBumpMap(File("flat.png", PngBytes(SolidImage(16, 16, 0, 0, 90), 3)).c_str(), 12);
  ASSERT_EQ(errorCode, 0);
  std::vector<uint8_t> texture(16 * 16 * 4);
  glBindTexture(GL_TEXTURE_2D, Record(12).texture);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texture.data());
  // A flat height map gives the straight-up normal, with x and y at 127 and z at 255.
  EXPECT_EQ((Rgb{texture[0], texture[1], texture[2]}), (Rgb{127, 127, 255}));

  // SpriteAlphaMap gives the slot's per-pixel alpha, opaque here, and nullptr for an empty slot.
  const uint8_t* alpha = vnt::SpriteAlphaMap(*vnt::engine, 12);
  ASSERT_NE(alpha, nullptr);
  EXPECT_EQ(alpha[0], 255);
  EXPECT_EQ(vnt::SpriteAlphaMap(*vnt::engine, 13), nullptr) << "an empty slot has none";
}

}  // namespace
