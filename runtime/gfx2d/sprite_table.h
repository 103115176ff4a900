// The sprite table: 65536 numbered image slots owned by the Engine. Sprites
// use slots 0..65503, the images of fonts 0..31 the last 32 slots.
#pragma once

#include <cstdint>

namespace vnt {

class OpenGLZezazaza;

constexpr int kSpriteSlotCount = 65536;
constexpr int kFontSlotBase = 65504;

struct SpriteRecord {
  uint32_t texture;           // GL name of the image texture, 0 = none
  uint32_t mipmappedTexture;  // GL name of the mip-mapped copy, 0 = none
  float uExtent;              // image width / texture width
  float vExtent;              // image height / texture height
  int16_t textureWidth;       // power of two
  int16_t textureHeight;
  int16_t width;  // image width; 0 = empty slot
  int16_t height;
  uint16_t frameWidth;  // animation frame size, 0 = not set
  uint16_t frameHeight;
};

// Alpha channel of a sprite's texture, made on first use by the collision tests.
struct AlphaMap {
  int width = 0;
  int height = 0;
  uint8_t* alpha = nullptr;
};

// Empties a slot: deletes its textures (only while the GL context is ready),
// frees its alpha map and zeroes the record.
void ResetSpriteSlot(OpenGLZezazaza& engine, int slot);

}  // namespace vnt
