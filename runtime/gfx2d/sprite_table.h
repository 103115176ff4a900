// The sprite table: 65536 numbered image slots owned by the Engine, and the
// slots' lifetime and alpha maps. The records themselves: sprite_record.h.
#pragma once

#include <cstdint>

#include "base/types.h"
#include "gfx2d/sprite_record.h"

namespace vnt {

class OpenGLZezazaza;

// Empties a slot: deletes its textures (only while the GL context is ready),
// extents 1.0, texture size -1 x -1, image size 0; frees its alpha map. The
// frame size stays.
void DeleteSpriteSlot(OpenGLZezazaza& engine, int slot);
// The slot's record, or null for a number outside the table.
SpriteRecord* SpriteSlot(OpenGLZezazaza& engine, Int slot);
// The alpha channel of the slot's texture (texture width x texture height
// bytes, at least 64), read back from GL on first use; null for an empty slot.
const uint8_t* SpriteAlphaMap(OpenGLZezazaza& engine, int slot);

}  // namespace vnt
