// Decoded images: RGBA bytes, rows from the top of the image down.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace vnt {

// Bytes whose new elements a resize leaves as they are: decoders write every
// byte of an image, and clearing megabytes first would cost a whole pass.
template <typename T>
struct UninitialisedAllocator : std::allocator<T> {
  template <typename U>
  struct rebind {
    using other = UninitialisedAllocator<U>;
  };
  UninitialisedAllocator() = default;
  template <typename U>
  UninitialisedAllocator(const UninitialisedAllocator<U>&) noexcept {}
  template <typename U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <typename U, typename... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};
using PixelBuffer = std::vector<uint8_t, UninitialisedAllocator<uint8_t>>;

struct PixelImage {
  int width = 0;
  int height = 0;
  PixelBuffer rgba;  // width * height * 4; resize leaves new bytes unset

  uint8_t* Pixel(int x, int y) { return rgba.data() + (static_cast<size_t>(y) * width + x) * 4; }
};

// Images larger than this in either direction are refused as corrupt.
constexpr int kMaxImageSide = 16384;

// Decoders over a whole file in memory; each returns false for data it does
// not accept (and never reads outside it).
bool DecodeBmp(const uint8_t* data, size_t size, PixelImage& image);
// `name` is only used for the messages about unsupported depths and types.
bool DecodePng(const uint8_t* data, size_t size, const char* name, PixelImage& image, int& channels);
bool DecodeJpeg(const uint8_t* data, size_t size, PixelImage& image);

// Makes pixels of the key colour (r + g*256 + b*65536) fully transparent
// black; a key of -1 does nothing.
void ApplyColorKey(PixelImage& image, int64_t key);

}  // namespace vnt
