/*
 * Copies pixels of the drawing surface (the back buffer, or the current render target's
 * framebuffer) into textures. GrabSprite fills one sprite and GrabBackgroundSet fills a grid of
 * square tiles in a background set. Both flush pending drawing, measure the surface with
 * SurfaceSize, pick the read buffer and turn top-down screen rows into GL's bottom-up rows. When
 * the framebuffer stores no alpha, GrabSprite reads the pixels back and derives alpha from the
 * colour key as KeyAsShown reports it.
 */
#include "gfx2d/screen_capture.h"

#include <algorithm>
#include <vector>

#include "base/gl.h"
#include "gfx2d/drawing_2d.h"
#include "gfx2d/engine.h"
#include "gfx2d/render_target_state.h"
#include "gfx2d/sprite_binding.h"
#include "gfx2d/sprite_table.h"
#include "gfx2d/texture_binder.h"
#include "gfx2d/texture_upload.h"

namespace vnt {

namespace {

constexpr int kSmallestBackgroundTile = 128;
constexpr int kBackgroundGrid = 8;

// Queries GL_ALPHA_BITS only while engine.destinationAlpha is negative, then keeps the answer
// there for later grabs.
Int DestinationAlpha(OpenGLZezazaza& engine) {
  if (engine.destinationAlpha < 0) {
    GLint bits = 0;
    glGetIntegerv(GL_ALPHA_BITS, &bits);
    engine.destinationAlpha = bits;
  }
  return engine.destinationAlpha;
}

void SelectReadBuffer(OpenGLZezazaza& engine) {
  // With a framebuffer object current, reads come from its colour attachment, which holds the
  // target's texture; otherwise they come from the back buffer being drawn.
  glReadBuffer(DrawingIntoFramebuffer(engine) ? GL_COLOR_ATTACHMENT0_EXT : GL_BACK);
}

// Frees both the map's array and its record, then nulls the entry so no stale map outlives the
// sprite's old pixels; with no table or no entry it does nothing.
void FreeAlphaMap(OpenGLZezazaza& engine, Int slot) {
  if (engine.alphaMaps == nullptr || engine.alphaMaps[slot] == nullptr) return;
  delete[] engine.alphaMaps[slot]->alpha;
  delete engine.alphaMaps[slot];
  engine.alphaMaps[slot] = nullptr;
}

}  // namespace

uint32_t KeyAsShown(OpenGLZezazaza& engine) {
  const uint32_t key = engine.colorKey & 0xFFFFFF;
  // Zero is exact at any channel depth, so black needs no probe.
  if (key == 0) return 0;
  GLint red = 0, green = 0, blue = 0;
  glGetIntegerv(GL_RED_BITS, &red);
  glGetIntegerv(GL_GREEN_BITS, &green);
  glGetIntegerv(GL_BLUE_BITS, &blue);
  if (red >= 8 && green >= 8 && blue >= 8) return key;
  // Fewer bits store the key inexactly: draw it once and see what it became.
  const Int old = GetPixel(4, 4);
  SetPixel(4, 4, static_cast<Int>(key));
  const auto shown = static_cast<uint32_t>(GetPixel(4, 4));
  SetPixel(4, 4, old);
  // Pushes the restoring write out before the caller goes on to read the surface.
  FlushDrawing(engine);
  return shown;
}

void GrabBackgroundSet(OpenGLZezazaza& engine, int set) {
  if (set < 0 || set >= kBackgroundSetCount || engine.glReady == 0) return;
  FlushDrawing(engine);
  Int width = 0, height = 0;
  SurfaceSize(engine, width, height);
  if (width <= 0 || height <= 0) return;
  const int limit = MaxTextureSize();
  int tile = kSmallestBackgroundTile;
  while (tile < std::max(width, height) && tile < limit) tile *= 2;
  const int columns = std::min(kBackgroundGrid, (width + tile - 1) / tile);
  const int rows = std::min(kBackgroundGrid, (height + tile - 1) / tile);

  BackgroundImage& image = engine.backgrounds[set];
  std::vector<BackgroundTile> tiles(static_cast<size_t>(columns) * rows);
  SelectReadBuffer(engine);
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      const size_t i = static_cast<size_t>(row) * columns + column;
      BackgroundTile& t = tiles[i];
      // A tile of the right size keeps its texture.
      if (i < image.tiles.size() && image.tiles[i].textureWidth == tile && image.tiles[i].textureHeight == tile) {
        t.texture = image.tiles[i].texture;
        image.tiles[i].texture = 0;
        BindTextureUnit0(true, t.texture);
      } else {
        t.texture = NewBlankTexture(tile, tile);
      }
      t.textureWidth = t.textureHeight = tile;
      const int x = column * tile, y = row * tile;
      t.width = std::min(tile, width - x);
      t.height = std::min(tile, height - y);
      // The tile's bottom row lands in texel row 0, as in every texture.
      glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, x, height - y - t.height, t.width, t.height);
    }
  }
  image.Clear(true);  // the textures not taken over
  image.tiles = std::move(tiles);
  image.columns = columns;
  image.rows = rows;
  // Turns off both texture units and records no bound sprite, because the copies changed the unit
  // 0 binding directly.
  BindSprites(engine, -1, -1);
}

}  // namespace vnt

Int GrabSprite(Int n, Int x, Int y, Int w, Int h) {
  using namespace vnt;
  // Bad input returns 0 before anything is flushed or freed.
  if (engine == nullptr || engine->glReady == 0 || n < 0 || n >= kSpriteCount || w < 1 || h < 1) return 0;
  OpenGLZezazaza& e = *engine;
  SpriteRecord& record = e.spriteTable[n];
  FlushDrawing(e);
  const int limit = MaxTextureSize();
  w = std::min(w, limit);
  h = std::min(h, limit);
  // A grabbed image has no frames, and any alpha map no longer matches its pixels.
  record.frameWidth = record.frameHeight = 0;
  FreeAlphaMap(e, n);

  // Powers of two from 16 up.
  const int textureWidth = TextureSizeFor(w, limit), textureHeight = TextureSizeFor(h, limit);
  // A texture of a new size is made from scratch; the mip-mapped copy would be stale and is
  // dropped, and the binder's cache forgets the deleted names.
  if (record.texture == 0 || record.textureWidth != textureWidth || record.textureHeight != textureHeight) {
    if (record.texture != 0) glDeleteTextures(1, &record.texture);
    if (record.mipmappedTexture != 0) glDeleteTextures(1, &record.mipmappedTexture);
    record.mipmappedTexture = 0;
    ForgetTextureState();
    record.texture = NewBlankTexture(textureWidth, textureHeight);
  } else {
    // The same texture again: emptied, so nothing of the last grab stays outside this one.
    BindTextureUnit0(true, record.texture);
    // RGBA zeros, for example 64 x 32 x 4 = 8192 bytes.
    const std::vector<uint8_t> zeros(static_cast<size_t>(textureWidth) * textureHeight * 4, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, textureWidth, textureHeight, GL_RGBA, GL_UNSIGNED_BYTE, zeros.data());
  }
  SetImageSize(record, w, h, textureWidth, textureHeight);
  e.boundSprite = n;

  // Only the part of the rectangle that lies on the surface is read.
  Int surfaceWidth = 0, surfaceHeight = 0;
  SurfaceSize(e, surfaceWidth, surfaceHeight);
  const Int left = std::max<Int>(x, 0), top = std::max<Int>(y, 0);
  const Int right = std::min<Int>(x + w, surfaceWidth), bottom = std::min<Int>(y + h, surfaceHeight);
  // Fully off the surface: the sprite stays fully transparent and the call still returns 1.
  if (left >= right || top >= bottom) return 1;
  const Int cw = right - left, ch = bottom - top;
  // Image row j (from the top) is texel row h - 1 - j.
  const Int texelX = left - x, texelY = h - (top - y) - ch;
  const Int readY = surfaceHeight - top - ch;
  SelectReadBuffer(e);
  if (DestinationAlpha(e) > 0) {
    // The surface's own alpha goes straight into the texture.
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, texelX, texelY, left, readY, cw, ch);
  } else {
    // Without alpha in the framebuffer the colour key marks what is transparent.
    const uint32_t key = KeyAsShown(e);
    BindTextureUnit0(true, record.texture);
    e.grabScratch.assign(static_cast<size_t>(cw) * ch * 4, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(left, readY, cw, ch, GL_RGBA, GL_UNSIGNED_BYTE, e.grabScratch.data());
    // Pixels are packed as 0x00BBGGRR like the key; an exact match gets alpha 0 and every other
    // pixel gets 255.
    for (size_t i = 0; i < e.grabScratch.size(); i += 4) {
      const uint8_t* p = &e.grabScratch[i];
      const uint32_t colour = p[0] | p[1] << 8 | p[2] << 16;
      e.grabScratch[i + 3] = colour == key ? 0 : 255;
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, texelX, texelY, cw, ch, GL_RGBA, GL_UNSIGNED_BYTE, e.grabScratch.data());
  }
  return 1;
}

void GrabBackground() {
  // Set 0 is the set drawn behind every frame.
  if (vnt::engine != nullptr) vnt::GrabBackgroundSet(*vnt::engine, 0);
}
