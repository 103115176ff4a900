// BackgroundImage: an image larger than one texture, held as a grid of up to
// 8 x 8 tiles. The Engine keeps eight sets; set 0 is drawn behind every frame.
#pragma once

#include <cstdint>
#include <vector>

namespace vnt {

constexpr int kBackgroundSetCount = 8;

struct BackgroundTile {
  uint32_t texture = 0;
  int textureWidth = 0;
  int textureHeight = 0;
  int width = 0;  // the image part in this tile
  int height = 0;
};

struct BackgroundImage {
  int columns = 0;  // tiles along x
  int rows = 0;     // tiles along y
  std::vector<BackgroundTile> tiles;  // row by row from the top-left

  bool Empty() const { return tiles.empty(); }
  // Deletes the tile textures (only while the GL context is ready) and empties the set.
  void Clear(bool glReady);
};

}  // namespace vnt
