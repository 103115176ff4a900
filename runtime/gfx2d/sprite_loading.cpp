/*
 * Decodes image files and puts them into sprite slots, font slots (numbered from kFontSlotBase) or
 * background sets. LoadImageFile resolves a name and tries each decoder, PutImageInSlot uploads
 * into a slot's texture and records its sizes, and PutImageInBackground cuts an image into tiles.
 * The public commands clear errorCode first and set kErrorNoSuchFile on failure. A font that fails
 * to load gets the built-in image instead.
 */
#include "gfx2d/background_drawing.h"
#include "gfx2d/sprite_loading.h"

#include <algorithm>

#include "base/error_codes.h"
#include "base/program_end.h"
#include "base/runtime_state.h"
#include "gfx2d/builtin_font.h"
#include "gfx2d/engine.h"
#include "gfx2d/screen_commands.h"
#include "gfx2d/sprite_table.h"
#include "gfx2d/texture_upload.h"
#include "system/file_reader.h"
#include "system/package.h"

namespace vnt {

namespace {

constexpr int kBackgroundTileLimit = 512;
constexpr int kBackgroundGrid = 8;

// Loads a file into a slot (sprite or font image); false (slot empty) on failure.
bool LoadIntoSlot(const DynString& name, int slot, int64_t colorKey, bool normalMap) {
  // The slot is emptied before decoding, so a failed load leaves it empty rather than holding the
  // old image.
  if (engine == nullptr || SpriteSlot(*engine, slot) == nullptr) return false;
  DeleteSpriteSlot(*engine, slot);
  PixelImage image;
  if (!LoadImageFile(name, colorKey, image)) return false;
  PutImageInSlot(slot, image, normalMap);
  return true;
}

}  // namespace

bool LoadImageFile(const DynString& name, int64_t colorKey, PixelImage& image) {
  DynString resolved;
  ResolveFile(packages[0], name, resolved, true);
  std::vector<uint8_t> bytes;
  // An empty resolved name means the file was not found.
  if (resolved.length == 0 || !ReadWholeFile(resolved, bytes)) return false;
  int channels = 0;
  // Decoders are tried in order: BMP, then PNG, then JPEG. PNG images with other than three
  // channels and all JPEG images are never keyed.
  if (DecodeBmp(bytes.data(), bytes.size(), image)) {
    ApplyColorKey(image, colorKey);
  } else if (DecodePng(bytes.data(), bytes.size(), name.CStr(), image, channels)) {
    if (channels == 3) ApplyColorKey(image, colorKey);
  } else if (!DecodeJpeg(bytes.data(), bytes.size(), image)) {
    return false;
  }
  return true;
}

void PutImageInSlot(int slot, const PixelImage& image, bool normalMap) {
  SpriteRecord* record = engine != nullptr ? SpriteSlot(*engine, slot) : nullptr;
  if (record == nullptr || image.width == 0 || image.height == 0) return;
  // Font slots get no mip-mapped texture and are uploaded with the font flag.
  const bool font = slot >= kFontSlotBase;
  const UploadedSize size = UploadImage(image, 0, 0, image.width, image.height, record->texture,
                                        font ? nullptr : &record->mipmappedTexture, normalMap, font);
  SetImageSize(*record, size.width, size.height, size.textureWidth, size.textureHeight);
  record->textureAlpha = size.alpha;
  // The upload changed texture bindings, so no sprite counts as bound any more.
  engine->boundSprite = -1;
}

void InstallDefaultFont() {
  if (engine == nullptr) return;
  PutImageInSlot(kFontSlotBase, BuiltInFontImage(), false);
  // The first of these names that opens is loaded, and the loop stops there.
  for (const char* file : {"smalfont.png", "smalfont.bmp"}) {
    DynString resolved;
    ResolveFile(packages[0], file, resolved, true);
    // LoadFont resolves the name again, which frees the package's last
    // extraction: the block of a packed font is kept alive here meanwhile.
    std::unique_ptr<MemoryBlock> packed = packages[0] != nullptr ? packages[0]->TakeExtraction() : nullptr;
    FileReader probe;
    if (OpenReader(probe, resolved)) {
      CloseReader(probe);
      LoadFont(resolved, 0);
      break;
    }
  }
  // LoadFont makes the slot it loads current, so font 0 is selected again whatever happened.
  SetFont(0);
}

}  // namespace vnt

using namespace vnt;

void LoadSprite(const DynString& name, Int n) {
  errorCode = 0;
  // An out-of-range number is reported as a missing file, just as a failed load is.
  if (n < 0 || n >= kSpriteCount || !LoadIntoSlot(name, n, engine->colorKey, false)) SetErrorCode(kErrorNoSuchFile);
}

void LoadBumpMap(const DynString& name, Int n) {
  errorCode = 0;
  if (n < 0 || n >= kSpriteCount || !LoadIntoSlot(name, n, engine->colorKey, true)) SetErrorCode(kErrorNoSuchFile);
}

void LoadSpriteFrames(const DynString& name, Int n, Int frameWidth, Int frameHeight) {
  LoadSprite(name, n);
  SpriteRecord* record = engine != nullptr ? SpriteSlot(*engine, n) : nullptr;
  // Frame sizes are kept only when the load produced an image, and they are stored as 16-bit
  // values.
  if (record != nullptr && record->width > 0) {
    record->frameWidth = static_cast<uint16_t>(frameWidth);
    record->frameHeight = static_cast<uint16_t>(frameHeight);
  }
}

void LoadFont(const DynString& name, Int f) {
  errorCode = 0;
  if (engine == nullptr) return;
  if (name.length == 0) {
    // Only empties the slot; the current font stays.
    if (f >= 0 && f < kFontCount) DeleteSpriteSlot(*engine, kFontSlotBase + f);
    return;
  }
  // Out-of-range numbers load into the nearest font; for example, f = -3 loads font 0 and makes it
  // current.
  f = std::clamp<Int>(f, 0, kFontCount - 1);
  engine->currentFont = f;
  if (!LoadIntoSlot(name, kFontSlotBase + f, engine->fontColorKey, false)) {
    SetErrorCode(kErrorNoSuchFile);
    // The built-in image keeps the failed font usable, and it stays current.
    PutImageInSlot(kFontSlotBase + f, BuiltInFontImage(), false);
  }
}

void SetFont(Int f) {
  if (engine != nullptr) engine->currentFont = std::clamp<Int>(f, 0, kFontCount - 1);
}

namespace vnt {

void PutImageInBackground(int set, const PixelImage& image) {
  if (engine == nullptr || set < 0 || set >= kBackgroundSetCount) return;
  BackgroundImage& target = engine->backgrounds[set];
  target.Clear(engine->glReady != 0);
  if (engine->glReady == 0) return;
  // Example: a 1300 x 700 image with 512-pixel tiles gives 3 columns and 2 rows; the last column
  // is 276 wide and the last row 188 high.
  const int tile = std::min(MaxTextureSize(), kBackgroundTileLimit);
  // At most 8 x 8 tiles: a larger image is cut off at the grid's edge.
  target.columns = std::min(kBackgroundGrid, (image.width + tile - 1) / tile);
  target.rows = std::min(kBackgroundGrid, (image.height + tile - 1) / tile);
  for (int row = 0; row < target.rows; ++row) {
    for (int column = 0; column < target.columns; ++column) {
      BackgroundTile t;
      const int x = column * tile, y = row * tile;
      t.width = std::min(tile, image.width - x);
      t.height = std::min(tile, image.height - y);
      // The tile's pixels start at texel row 0 like every image; a tile cut by
      // the image's edge gets the power-of-two texture that holds its part.
      const UploadedSize size = UploadImage(image, x, y, t.width, t.height, t.texture, nullptr, false, false);
      t.textureWidth = size.textureWidth;
      t.textureHeight = size.textureHeight;
      target.tiles.push_back(t);
    }
  }
  engine->boundSprite = -1;
}

}  // namespace vnt

void LoadBackground(const DynString& name) {
  errorCode = 0;
  if (engine == nullptr) return;
  // The old background is dropped before decoding; on failure ClearScreen also clears to black.
  engine->backgrounds[0].Clear(engine->glReady != 0);
  PixelImage image;
  if (!LoadImageFile(name, engine->colorKey, image)) {
    SetErrorCode(kErrorNoSuchFile);
    ClearScreen(0);
    return;
  }
  // Without GL the decoded image is discarded.
  if (engine->glReady == 0) return;
  PutImageInBackground(0, image);
  DrawBackground(*engine, 0);
}
