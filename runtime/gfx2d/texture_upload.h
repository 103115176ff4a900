// Turning decoded images into GL textures.
#pragma once

#include <cstdint>
#include <vector>

#include "gfx2d/pixel_image.h"
#include "gfx2d/sprite_record.h"

namespace vnt {

// The smallest power of two >= size, at least 16, at most `limit`.
int TextureSizeFor(int size, int limit);
int MaxTextureSize();

struct UploadedSize {
  int width = 0;  // the image part uploaded (clamped to the maximum texture size)
  int height = 0;
  int textureWidth = 0;
  int textureHeight = 0;
  TextureAlpha alpha = TextureAlpha::Mixed;  // what the texture's alpha holds, padding included
};

// Uploads the w x h rectangle at (x, y) of the image into a new texture in
// `texture` (deleting the old one); the image's bottom row lands at texel row
// 0 and the rest of the texture is transparent black. With `mipmapped`, a
// second, mip-mapped texture of the same pixels goes there. Fonts filter with
// GL_NEAREST, everything else with GL_LINEAR.
UploadedSize UploadImage(const PixelImage& image, int x, int y, int w, int h, uint32_t& texture,
                         uint32_t* mipmapped, bool normalMap, bool font);

// A new texture of the given size, bound on unit 0: wrap GL_REPEAT, filters
// GL_LINEAR, storage RGBA8, every texel transparent black.
uint32_t NewBlankTexture(int width, int height);

// What the alpha bytes of RGBA texels hold.
TextureAlpha AlphaOfTexels(const uint8_t* texels, size_t count);

// The height map (blue channel) of a bottom-row-first texture buffer turned
// into a normal map, in place.
void ConvertToNormalMap(std::vector<uint8_t>& texels, int width, int height);
// One mip level from the previous one: texel pairs averaged along each row,
// then pairs of the resulting rows.
std::vector<uint8_t> HalveTexels(const std::vector<uint8_t>& texels, int width, int height, int& newWidth,
                                 int& newHeight);

}  // namespace vnt
