// One slot of the sprite table: 65536 numbered image slots. Sprites use
// slots 0..65503, the images of fonts 0..31 the last 32 slots.
#pragma once

#include <cstdint>

namespace vnt {

constexpr int kSpriteSlotCount = 65536;
constexpr int kSpriteCount = 65504;  // sprites 0..65503
constexpr int kFontSlotBase = 65504;
constexpr int kFontCount = 32;

// What a sprite texture's alpha channel holds, padding included; known for
// textures made from decoded images, Mixed for everything else.
enum class TextureAlpha : uint8_t {
  Mixed,   // partial alpha somewhere, or not known
  Binary,  // only 0 and 255
  Opaque,  // only 255
};

struct SpriteRecord {
  uint32_t texture;           // GL name of the image texture, 0 = none
  uint32_t mipmappedTexture;  // GL name of the mip-mapped copy, 0 = none
  float uExtent;              // image width / texture width
  float vExtent;              // image height / texture height
  int16_t textureWidth;       // power of two (-1 for an empty slot)
  int16_t textureHeight;
  int16_t width;  // image width; 0 = empty slot
  int16_t height;
  uint16_t frameWidth;  // animation frame size, 0 = not set
  uint16_t frameHeight;
  TextureAlpha textureAlpha;  // of `texture`
};

// Alpha channel of a sprite's texture, made on first use by the collision tests.
struct AlphaMap {
  int width = 0;
  int height = 0;
  uint8_t* alpha = nullptr;
};

// Records an image of w x h in a texture of textureWidth x textureHeight:
// sizes and the texture-coordinate extents; its alpha counts as Mixed.
void SetImageSize(SpriteRecord& record, int width, int height, int textureWidth, int textureHeight);

}  // namespace vnt
