#include "gfx2d/image_saving.h"

#include <cstring>
#include <vector>

#include "base/error_codes.h"
#include "base/gl.h"
#include "base/gl_extensions.h"
#include "base/program_end.h"
#include "base/runtime_state.h"
#include "gfx2d/engine.h"
#include "gfx2d/image_writers.h"
#include "gfx2d/sprite_binding.h"
#include "gfx2d/sprite_table.h"
#include "gfx2d/texture_binder.h"
#include "system/file_reader.h"
#include "system/memory_block.h"

namespace vnt {

namespace {

// Rows of bottom-up RGBA pixels (as GL reads them) turned top-down.
void FlipRows(PixelBuffer& rgba, int width, int height) {
  const size_t rowBytes = static_cast<size_t>(width) * 4;
  std::vector<uint8_t> row(rowBytes);
  for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
    uint8_t* a = rgba.data() + top * rowBytes;
    uint8_t* b = rgba.data() + bottom * rowBytes;
    std::memcpy(row.data(), a, rowBytes);
    std::memcpy(a, b, rowBytes);
    std::memcpy(b, row.data(), rowBytes);
  }
}

// The screen as the window shows it: from the display server where it can
// be read there, else the window's colour buffer as drawn so far.
bool ReadScreen(OpenGLZezazaza& engine, PixelImage& image) {
  if (engine.width <= 0 || engine.height <= 0) return false;
  FlushDrawing(engine);
  image.width = engine.width;
  image.height = engine.height;
  image.rgba.resize(static_cast<size_t>(image.width) * image.height * 4);
  if (platform::ReadWindowPixels(engine.window, image.width, image.height, image.rgba.data())) return true;
  // A current render target draws elsewhere: the window's own buffer is read.
  const RenderTargetRecord* target = engine.currentRenderTarget >= 0 && engine.currentRenderTarget < kRenderTargetCount
                                         ? &engine.renderTargets[engine.currentRenderTarget]
                                         : nullptr;
  const bool targetBound = target != nullptr && target->width != 0 && glExt.glBindFramebufferEXT != nullptr;
  if (targetBound) glExt.glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, target->previousBinding);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
  if (targetBound) glExt.glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, target->framebuffer);
  FlipRows(image.rgba, image.width, image.height);
  for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;  // the screen is opaque
  return true;
}

// A sprite's image: the whole texture level is read, then the image part
// taken (textures hold the image's bottom row first).
bool ReadSprite(OpenGLZezazaza& engine, Int n, PixelImage& image) {
  const SpriteRecord* record = n >= 0 && n < kSpriteCount ? SpriteSlot(engine, n) : nullptr;
  if (record == nullptr || record->width <= 0 || record->height <= 0 || record->texture == 0 ||
      record->textureWidth < record->width || record->textureHeight < record->height) {
    return false;
  }
  FlushDrawing(engine);
  BindSprites(engine, n, -1);
  std::vector<uint8_t> texels(static_cast<size_t>(record->textureWidth) * record->textureHeight * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
  image.width = record->width;
  image.height = record->height;
  image.rgba.resize(static_cast<size_t>(image.width) * image.height * 4);
  for (int y = 0; y < image.height; ++y) {
    const uint8_t* from = texels.data() + static_cast<size_t>(image.height - 1 - y) * record->textureWidth * 4;
    std::memcpy(image.rgba.data() + static_cast<size_t>(y) * image.width * 4, from,
                static_cast<size_t>(image.width) * 4);
  }
  return true;
}

// Writes a finished file: into a memory file's block when it fits (not for
// JPEG), else to disk; a partial file is removed.
bool WriteImage(const DynString& name, ImageFormat format, const std::vector<uint8_t>& bytes) {
  if (IsMemoryName(name.CStr())) {
    size_t size = 0;
    const uint8_t* block = ResolveMemoryName(name.CStr(), size);
    if (format == ImageFormat::Jpeg || block == nullptr || bytes.size() > size) return false;
    std::memcpy(const_cast<uint8_t*>(block), bytes.data(), bytes.size());  // the block is live program memory
    return true;
  }
  FileReader writer;
  if (!OpenWriter(writer, name)) return false;
  const bool written = WriteBytes(writer, bytes.data(), bytes.size());
  CloseReader(writer);
  if (!written) platform::DeleteFile(PlatformPath(name));
  return written;
}

bool Encode(ImageFormat format, const PixelImage& image, std::vector<uint8_t>& bytes) {
  switch (format) {
    case ImageFormat::Png: return EncodePng(image, bytes);
    case ImageFormat::Jpeg: return EncodeJpeg(image, bytes);
    case ImageFormat::Bmp: break;
  }
  return EncodeBmp(image, bytes);
}

Int SaveImage(const DynString& name, const PixelImage& image) {
  const ImageFormat format = ImageFormatFor(name.CStr());
  std::vector<uint8_t> bytes;
  if (name.length == 0 || !Encode(format, image, bytes) || !WriteImage(name, format, bytes)) {
    SetErrorCode(kErrorNoSuchFile);
    return 0;
  }
  return 1;
}

}  // namespace

}  // namespace vnt

Int SaveScreen(const DynString& name) {
  using namespace vnt;
  errorCode = 0;
  PixelImage image;
  if (engine == nullptr || !ReadScreen(*engine, image)) {
    SetErrorCode(kErrorNoSuchFile);
    return 0;
  }
  return SaveImage(name, image);
}

Int SaveSprite(const DynString& name, Int n) {
  using namespace vnt;
  errorCode = 0;
  PixelImage image;
  if (engine == nullptr || !ReadSprite(*engine, n, image)) {
    SetErrorCode(kErrorNoSuchFile);
    return 0;
  }
  return SaveImage(name, image);
}
