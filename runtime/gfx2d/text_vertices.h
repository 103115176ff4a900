// The vertices of a line of text, four per glyph, kept by the Engine.
#pragma once

#include <cstddef>
#include <vector>

namespace vnt {

struct TextVertex {  // 20 bytes, as the vertex arrays read them
  float x, y, z;
  float u, v;
};
static_assert(sizeof(TextVertex) == 20, "text vertex layout");

// The Engine's text vertex array: four vertices per byte, grown to 512
// vertices when that is enough, else to the next multiple of 128 above the need.
struct TextVertexArray {
  std::vector<TextVertex> vertices;
  size_t capacity = 0;
  void Ensure(size_t needed);
};

}  // namespace vnt
