/*
 * Looks up sprite slots with range checks, empties them, and builds each slot's alpha map on
 * demand by reading the slot's texture back from GL. Each alpha map stays cached in the engine's
 * per-slot pointer array until DeleteSpriteSlot frees it, so later collision tests reuse the same
 * bytes.
 */
#include "gfx2d/sprite_table.h"

#include <algorithm>

#include "base/gl.h"
#include "gfx2d/engine.h"
#include "gfx2d/texture_binder.h"

namespace vnt {

namespace {
constexpr size_t kMinAlphaMapBytes = 64;
}  // namespace

void DeleteSpriteSlot(OpenGLZezazaza& engine, int slot) {
  SpriteRecord* record = SpriteSlot(engine, slot);
  if (record == nullptr) return;
  // Pending batched drawing is flushed before the deletes, and the binder cache is forgotten
  // afterwards because it may still hold the deleted names; without a GL context the names are
  // only dropped.
  if (engine.glReady != 0 && (record->texture != 0 || record->mipmappedTexture != 0)) {
    FlushDrawing(engine);
    if (record->texture != 0) glDeleteTextures(1, &record->texture);
    if (record->mipmappedTexture != 0) glDeleteTextures(1, &record->mipmappedTexture);
    ForgetTextureState();
  }
  record->texture = 0;
  record->mipmappedTexture = 0;
  record->uExtent = 1.0f;
  record->vExtent = 1.0f;
  record->textureWidth = -1;
  record->textureHeight = -1;
  record->width = 0;
  record->height = 0;
  record->textureAlpha = TextureAlpha::Mixed;
  if (engine.alphaMaps != nullptr && engine.alphaMaps[slot] != nullptr) {
    delete[] engine.alphaMaps[slot]->alpha;
    delete engine.alphaMaps[slot];
    engine.alphaMaps[slot] = nullptr;
  }
}


SpriteRecord* SpriteSlot(OpenGLZezazaza& engine, Int slot) {
  if (slot < 0 || slot >= kSpriteSlotCount || engine.spriteTable == nullptr) return nullptr;
  return &engine.spriteTable[slot];
}

const uint8_t* SpriteAlphaMap(OpenGLZezazaza& engine, int slot) {
  SpriteRecord* record = SpriteSlot(engine, slot);
  if (record == nullptr || record->width == 0 || record->texture == 0 || engine.alphaMaps == nullptr) return nullptr;
  if (engine.alphaMaps[slot] == nullptr) {
    auto* map = new AlphaMap();
    map->width = record->textureWidth;
    map->height = record->textureHeight;
    // The map is texture-sized, padding included, and never smaller than 64 bytes.
    const size_t bytes = std::max(kMinAlphaMapBytes, static_cast<size_t>(map->width) * map->height);
    map->alpha = new uint8_t[bytes]();
    FlushDrawing(engine);
    glBindTexture(GL_TEXTURE_2D, record->texture);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_ALPHA, GL_UNSIGNED_BYTE, map->alpha);
    engine.alphaMaps[slot] = map;
    // The direct bind bypassed the binder, so both the bound-sprite marker and the binder cache
    // are invalidated.
    engine.boundSprite = -1;
    ForgetTextureState();
  }
  return engine.alphaMaps[slot]->alpha;
}

}  // namespace vnt
