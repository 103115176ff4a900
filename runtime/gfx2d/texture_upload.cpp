/*
 * Turns decoded RGBA images into power-of-two GL textures. The chosen rectangle is copied bottom
 * row first into a zero-filled buffer, optionally turned into a normal map, scanned for its alpha
 * kind and uploaded; an optional mip chain is built by repeated halving. UploadImage talks to GL
 * directly and then calls ForgetTextureState, while NewBlankTexture goes through the binder so the
 * binder's cache stays correct.
 */
#include "gfx2d/texture_upload.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/gl.h"
#include "gfx2d/draw_batch.h"
#include "gfx2d/texture_binder.h"

namespace vnt {

int MaxTextureSize() {
  GLint size = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
  // A query that returns nothing usable falls back to 1024.
  return size > 0 ? size : 1024;
}

int TextureSizeFor(int size, int limit) {
  // Example: size 100 with limit 2048 doubles through 16, 32 and 64 to 128; size 5000 with limit
  // 4096 stops at 4096.
  int texture = 16;
  while (texture < size && texture < limit) texture *= 2;
  // A limit under 16 still gives 16.
  return std::min(texture, std::max(limit, 16));
}

void ConvertToNormalMap(std::vector<uint8_t>& texels, int width, int height) {
  std::vector<float> h(static_cast<size_t>(width) * height);
  // Heights are copied out first, so writing normals into the buffer cannot change neighbours that
  // are still to be read.
  for (size_t i = 0; i < h.size(); ++i) h[i] = texels[i * 4 + 2] / 255.0f;
  auto at = [&](int x, int y) {
    // Coordinates wrap around the edges, matching the GL_REPEAT wrap the textures are given.
    x = (x % width + width) % width;
    y = (y % height + height) % height;
    return h[static_cast<size_t>(y) * width + x];
  };
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const float gx = (at(x - 1, y - 1) + 2 * at(x - 1, y) + at(x - 1, y + 1)) -
                       (at(x + 1, y - 1) + 2 * at(x + 1, y) + at(x + 1, y + 1));
      const float gy = (at(x - 1, y + 1) + 2 * at(x, y + 1) + at(x + 1, y + 1)) -
                       (at(x - 1, y - 1) + 2 * at(x, y - 1) + at(x + 1, y - 1));
      const float s = 1.0f / std::sqrt(gx * gx + gy * gy + 1.0f);
      uint8_t* t = &texels[(static_cast<size_t>(y) * width + x) * 4];
      // A flat height gives gx = gy = 0 and s = 1, so the texel becomes (127, 127, 255); alpha is
      // left as it was.
      t[0] = static_cast<uint8_t>((gx * s + 1.0f) * 0.5f * 255.0f);
      t[1] = static_cast<uint8_t>((gy * s + 1.0f) * 0.5f * 255.0f);
      t[2] = static_cast<uint8_t>((s + 1.0f) * 0.5f * 255.0f);
    }
  }
}

std::vector<uint8_t> HalveTexels(const std::vector<uint8_t>& texels, int width, int height, int& newWidth,
                                 int& newHeight) {
  // Odd and unit sizes clamp: a 4 x 1 level gives 2 x 1, with its single row averaged with itself.
  newWidth = std::max(1, width / 2);
  newHeight = std::max(1, height / 2);
  // Along each row first.
  std::vector<uint8_t> rows(static_cast<size_t>(newWidth) * height * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < newWidth; ++x) {
      const uint8_t* a = &texels[(static_cast<size_t>(y) * width + std::min(2 * x, width - 1)) * 4];
      const uint8_t* b = &texels[(static_cast<size_t>(y) * width + std::min(2 * x + 1, width - 1)) * 4];
      uint8_t* out = &rows[(static_cast<size_t>(y) * newWidth + x) * 4];
      for (int c = 0; c < 4; ++c) out[c] = static_cast<uint8_t>((a[c] + b[c]) >> 1);
    }
  }
  // Then pairs of rows.
  std::vector<uint8_t> half(static_cast<size_t>(newWidth) * newHeight * 4);
  for (int y = 0; y < newHeight; ++y) {
    const uint8_t* a = &rows[static_cast<size_t>(std::min(2 * y, height - 1)) * newWidth * 4];
    const uint8_t* b = &rows[static_cast<size_t>(std::min(2 * y + 1, height - 1)) * newWidth * 4];
    uint8_t* out = &half[static_cast<size_t>(y) * newWidth * 4];
    for (int i = 0; i < newWidth * 4; ++i) out[i] = static_cast<uint8_t>((a[i] + b[i]) >> 1);
  }
  return half;
}

uint32_t NewBlankTexture(int width, int height) {
  uint32_t texture = 0;
  glGenTextures(1, &texture);
  BindTextureUnit0(true, texture);
  SetBoundTextureWrap(GL_REPEAT);
  SetBoundTextureFilter(GL_LINEAR);
  // Zero bytes are uploaded so the texture's storage is not left undefined.
  const std::vector<uint8_t> zeros(static_cast<size_t>(width) * height * 4, 0);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, zeros.data());
  return texture;
}

TextureAlpha AlphaOfTexels(const uint8_t* texels, size_t count) {
  bool opaque = true;
  for (size_t i = 0; i < count; ++i) {
    const uint8_t a = texels[i * 4 + 3];
    if (a != 255) {
      if (a != 0) return TextureAlpha::Mixed;
      opaque = false;
    }
  }
  // An empty texel range counts as Opaque.
  return opaque ? TextureAlpha::Opaque : TextureAlpha::Binary;
}

UploadedSize UploadImage(const PixelImage& image, int x, int y, int w, int h, uint32_t& texture,
                         uint32_t* mipmapped, bool normalMap, bool font) {
  // Batched drawing is flushed before any texture objects change underneath it.
  FlushDrawing();
  const int limit = MaxTextureSize();
  UploadedSize size;
  size.width = std::min(w, limit);
  size.height = std::min(h, limit);
  size.textureWidth = TextureSizeFor(size.width, limit);
  size.textureHeight = TextureSizeFor(size.height, limit);

  std::vector<uint8_t> texels(static_cast<size_t>(size.textureWidth) * size.textureHeight * 4, 0);
  for (int row = 0; row < size.height; ++row) {
    const int sourceY = y + row;
    if (sourceY < 0 || sourceY >= image.height) continue;
    // Rows are clipped at the image's right edge; a negative x, or a row outside the image, leaves
    // that texel row transparent.
    const int copyWidth = std::min(size.width, image.width - x);
    if (x < 0 || copyWidth <= 0) continue;
    const uint8_t* from = image.rgba.data() + (static_cast<size_t>(sourceY) * image.width + x) * 4;
    // Row 0 of the rectangle goes to texel row height - 1, so the image's bottom row lands at
    // texel row 0.
    uint8_t* to = texels.data() + static_cast<size_t>(size.height - 1 - row) * size.textureWidth * 4;
    std::memcpy(to, from, static_cast<size_t>(copyWidth) * 4);
  }
  if (normalMap) ConvertToNormalMap(texels, size.textureWidth, size.textureHeight);
  // Padding is scanned too, so a 100 x 50 image in a 128 x 64 texture can be at most Binary, never
  // Opaque.
  size.alpha = AlphaOfTexels(texels.data(), texels.size() / 4);

  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
  // The caller's old name is deleted, and the new one is written back through the reference.
  if (texture != 0) glDeleteTextures(1, &texture);
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  const GLint filter = font ? GL_NEAREST : GL_LINEAR;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.textureWidth, size.textureHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               texels.data());

  if (mipmapped != nullptr) {
    if (*mipmapped != 0) glDeleteTextures(1, mipmapped);
    glGenTextures(1, mipmapped);
    glBindTexture(GL_TEXTURE_2D, *mipmapped);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    int levelWidth = size.textureWidth, levelHeight = size.textureHeight;
    // The texels are moved only after the alpha scan above, which still reads them.
    std::vector<uint8_t> level = std::move(texels);
    for (int l = 0;; ++l) {
      glTexImage2D(GL_TEXTURE_2D, l, GL_RGBA8, levelWidth, levelHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
      // Example: a 128 x 64 texture uploads 8 levels, from 128 x 64 through 2 x 1 down to 1 x 1.
      if (levelWidth == 1 && levelHeight == 1) break;
      int nextWidth, nextHeight;
      level = HalveTexels(level, levelWidth, levelHeight, nextWidth, nextHeight);
      levelWidth = nextWidth;
      levelHeight = nextHeight;
    }
  }
  ForgetTextureState();  // textures were deleted, made and bound here
  return size;
}

}  // namespace vnt
