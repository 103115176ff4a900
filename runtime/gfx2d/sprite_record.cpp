/*
 * Records an image's size and its power-of-two texture's size as 16-bit values, with the extents
 * as image/texture ratios; a 100 x 50 image in a 128 x 64 texture gives 0.78125 for both.
 */
#include "gfx2d/sprite_record.h"

namespace vnt {

void SetImageSize(SpriteRecord& record, int width, int height, int textureWidth, int textureHeight) {
  record.width = static_cast<int16_t>(width);
  record.height = static_cast<int16_t>(height);
  record.textureWidth = static_cast<int16_t>(textureWidth);
  record.textureHeight = static_cast<int16_t>(textureHeight);
  record.uExtent = static_cast<float>(width) / static_cast<float>(textureWidth);
  record.vExtent = static_cast<float>(height) / static_cast<float>(textureHeight);
  record.textureAlpha = TextureAlpha::Mixed;
}

}  // namespace vnt
