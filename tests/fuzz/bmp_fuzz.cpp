// libFuzzer target for the BMP reader: any bytes are refused or decoded,
// never read outside their buffer.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "gfx2d/pixel_image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes(data, data + size);  // exactly `size` bytes, so overreads are caught
  vnt::PixelImage image;
  if (vnt::DecodeBmp(bytes.data(), bytes.size(), image)) {
    // A decoded image holds exactly its pixels.
    if (image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) __builtin_trap();
  }
  return 0;
}
