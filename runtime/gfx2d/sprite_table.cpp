#include "gfx2d/sprite_table.h"

#include "core/engine.h"
#include "core/gl.h"

namespace vnt {

void ResetSpriteSlot(OpenGLZezazaza& engine, int slot) {
  if (slot < 0 || slot >= kSpriteSlotCount || engine.spriteTable == nullptr) return;
  SpriteRecord& record = engine.spriteTable[slot];
  if (engine.glReady != 0) {
    if (record.texture != 0) glDeleteTextures(1, &record.texture);
    if (record.mipmappedTexture != 0) glDeleteTextures(1, &record.mipmappedTexture);
  }
  record = SpriteRecord{};
  if (engine.alphaMaps != nullptr && engine.alphaMaps[slot] != nullptr) {
    delete[] engine.alphaMaps[slot]->alpha;
    delete engine.alphaMaps[slot];
    engine.alphaMaps[slot] = nullptr;
  }
}

}  // namespace vnt
