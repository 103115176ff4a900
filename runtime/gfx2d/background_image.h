// BackgroundImage: an image larger than one texture, held as a grid of tiles.
// The Engine keeps eight sets; set 0 is drawn behind every frame.
#pragma once

#include <cstdint>
#include <vector>

namespace vnt {

class OpenGLZezazaza;

constexpr int kBackgroundSetCount = 8;

struct BackgroundImage {
  int width = 0;  // image size in pixels
  int height = 0;
  int columns = 0;  // tile grid
  int rows = 0;
  std::vector<uint32_t> tiles;  // GL texture names, row by row

  bool Empty() const { return tiles.empty(); }
  // Deletes the tile textures (only while the GL context is ready) and empties the set.
  void Clear(bool glReady);
};

// Draws a background set behind the 2D scene; nothing when the set is empty.
void DrawBackground(OpenGLZezazaza& engine, int set);

}  // namespace vnt
