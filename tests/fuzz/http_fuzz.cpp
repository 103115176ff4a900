// The HTTP response reader fed arbitrary responses cut into arbitrary blocks:
// it must stay inside its input and its text buffer, hand on exactly the
// bytes after the header, and never fill the buffer past its size.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "net/http_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  // The first byte picks the text buffer's size, the second the block size.
  const size_t bufferSize = data[0] % 40;
  const size_t block = 1 + data[1] % 64;
  data += 2;
  size -= 2;
  std::vector<char> buffer(bufferSize + 8, 'x');  // eight guard bytes after the buffer
  vnt::HttpResponseReader reader(bufferSize > 0 ? buffer.data() : nullptr, bufferSize);
  size_t bodyBytes = 0;
  for (size_t at = 0; at < size; at += block) {
    const size_t n = size - at < block ? size - at : block;
    reader.Feed(data + at, n, [&](const uint8_t* part, size_t length) {
      if (part < data + at || part + length > data + at + n) std::abort();
      bodyBytes += length;
    });
  }
  if (bodyBytes != reader.BodyBytes()) std::abort();
  for (size_t i = bufferSize; i < buffer.size(); ++i)
    if (buffer[i] != 'x') std::abort();
  return 0;
}
