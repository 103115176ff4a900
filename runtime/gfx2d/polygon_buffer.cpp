// Free polygons: vertices collected by AddPolygonVertex and drawn from one
// vertex array by EndPolygon.
#include <cstring>
#include <vector>

#include "base/gl.h"
#include "gfx2d/drawing_2d.h"
#include "gfx2d/engine.h"
#include "gfx2d/sprite_binding.h"
#include "gfx2d/sprite_table.h"
#include "gfx2d/texture_binder.h"

namespace vnt {

namespace {

// Offsets the vertex arrays use: position at 0, texture coordinates at 8, colour bytes at 16.
struct PolygonVertex {  // 20 bytes, as the vertex arrays read them
  float x, y, u, v;
  uint8_t rgba[4];
};
static_assert(sizeof(PolygonVertex) == 20, "vertex layout");

constexpr size_t kMinimumCapacity = 512;
constexpr size_t kCapacityStep = 128;

// One polygon in progress, shared by the functions below; StartPolygon resets it, and EndPolygon
// draws it without clearing it.
struct PolygonBuffer {
  std::vector<PolygonVertex> vertices;  // capacity managed by the growth rule below
  // Tracks what Ensure has reserved, separately from vertices.capacity().
  size_t capacity = 0;
  // -1 when the polygon is untextured.
  Int sprite = -1;
  Int mode = 0;
  // 1 / texture size, turning image pixel coordinates into 0..1 texture coordinates.
  float inverseTextureWidth = 0;
  float inverseTextureHeight = 0;
  int imageHeight = 0;
  // Set once any vertex carries a non-white colour; EndPolygon then enables the colour array.
  bool coloursUsed = false;
  // BreakPolygonStrip has doubled the last vertex, and the next added vertex must be doubled too.
  bool breakPending = false;

  // Room for `needed` vertices: 512 when that is enough, else the next
  // multiple of 128 above the need.
  void Ensure(size_t needed) {
    // Grows only when needed reaches capacity: at capacity 512, a need of 512 gives 128 * (4 + 1)
    // = 640.
    if (needed < capacity) return;
    capacity = needed < kMinimumCapacity ? kMinimumCapacity : kCapacityStep * (needed / kCapacityStep + 1);
    vertices.reserve(capacity);
  }
  void Append(const PolygonVertex& vertex) {
    Ensure(vertices.size() + 1);
    vertices.push_back(vertex);
  }
};

PolygonBuffer polygon;

}  // namespace

}  // namespace vnt

using namespace vnt;

void StartPolygon(Int n, Int mode) {
  if (engine == nullptr) return;
  // Batched drawing goes out before the texture binding changes.
  FlushDrawing(*engine);
  // A negative number or an empty slot gives an untextured polygon.
  const SpriteRecord* record = n >= 0 ? SpriteSlot(*engine, n) : nullptr;
  BindSprites(*engine, record != nullptr ? n : -1, -1);
  polygon.vertices.clear();
  // On the first polygon this reserves 512 vertices; later it changes nothing, since clear keeps
  // the capacity.
  polygon.Ensure(3);
  polygon.coloursUsed = false;
  polygon.breakPending = false;
  polygon.mode = mode;
  polygon.sprite = record != nullptr ? n : -1;
  // A sprite without a texture size keeps its number but gets zero scale factors, so all of its
  // texture coordinates are 0.
  if (record != nullptr && record->textureWidth > 0 && record->textureHeight > 0) {
    polygon.inverseTextureWidth = 1.0f / record->textureWidth;
    polygon.inverseTextureHeight = 1.0f / record->textureHeight;
    polygon.imageHeight = record->height;
  } else {
    polygon.inverseTextureWidth = polygon.inverseTextureHeight = 0;
    polygon.imageHeight = 0;
  }
}

void AddPolygonVertex(Num x, Num y, Num tx, Num ty, Int colour) {
  if (engine == nullptr) return;
  PolygonVertex vertex{static_cast<float>(x), static_cast<float>(y), 0, 0, {255, 255, 255, 255}};
  if (polygon.sprite >= 0) {
    vertex.u = static_cast<float>(tx) * polygon.inverseTextureWidth;
    // v counts from the image's bottom: an image height of 100 in a 128-high texture with ty 0
    // gives 100/128 = 0.78125.
    vertex.v = static_cast<float>(polygon.imageHeight - ty) * polygon.inverseTextureHeight;
  }
  // A colour whose low 24 bits are all set keeps the default white; any other is split as
  // 0x00BBGGRR into red, green and blue.
  if ((colour & 0xFFFFFF) != 0xFFFFFF) {
    polygon.coloursUsed = true;
    vertex.rgba[0] = static_cast<uint8_t>(colour);
    vertex.rgba[1] = static_cast<uint8_t>(colour >> 8);
    vertex.rgba[2] = static_cast<uint8_t>(colour >> 16);
  }
  const float alpha = engine->currentAlpha;
  // A vertex in the key colour becomes fully transparent; otherwise the current alpha is
  // truncated, 0.5 giving 127.
  if ((static_cast<uint32_t>(colour) & 0xFFFFFF) == (engine->colorKey & 0xFFFFFF)) {
    vertex.rgba[3] = 0;
  } else if (alpha != 1.0f) {
    vertex.rgba[3] = static_cast<uint8_t>(static_cast<int>(255 * alpha));
  }
  polygon.Append(vertex);
  if (polygon.breakPending) {
    polygon.Append(vertex);  // the doubled vertex closes the degenerate join
    polygon.breakPending = false;
  }
}

// Ends a strip run by doubling the last vertex. The next AddPolygonVertex doubles its own vertex,
// and the zero-area triangles between them join two strips in one draw. Nothing happens on an
// empty polygon or when a break is already pending.
void BreakPolygonStrip() {
  if (polygon.vertices.empty() || polygon.breakPending) return;
  const PolygonVertex last = polygon.vertices.back();
  polygon.Append(last);
  polygon.breakPending = true;
}

void EndPolygon() {
  // An empty polygon draws nothing and touches no GL state.
  if (engine == nullptr || polygon.vertices.empty()) return;
  FlushDrawing(*engine);
  const bool textured = polygon.sprite >= 0;
  // The colour array is needed also for a non-opaque current alpha, since each vertex carries that
  // alpha.
  const bool colours = polygon.coloursUsed || engine->currentAlpha != 1.0f;
  // Rebound because drawing between StartPolygon and EndPolygon may have changed the binding.
  BindSprites(*engine, textured ? polygon.sprite : -1, -1);
  const auto* base = reinterpret_cast<const uint8_t*>(polygon.vertices.data());
  glEnableClientState(GL_VERTEX_ARRAY);
  glVertexPointer(2, GL_FLOAT, sizeof(PolygonVertex), base);
  if (textured) {
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, sizeof(PolygonVertex), base + 8);
  }
  if (colours) {
    glEnableClientState(GL_COLOR_ARRAY);
    glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(PolygonVertex), base + 16);
    glEnable(GL_DITHER);
    glShadeModel(GL_SMOOTH);
  }
  if (textured) ApplySmoothingFilter(*engine);
  // Mode 1 draws separate triangles, 2 draws a strip, and any other value draws a fan.
  const GLenum primitive = polygon.mode == 1 ? GL_TRIANGLES : polygon.mode == 2 ? GL_TRIANGLE_STRIP : GL_TRIANGLE_FAN;
  glDrawArrays(primitive, 0, static_cast<GLsizei>(polygon.vertices.size()));
  glDisableClientState(GL_VERTEX_ARRAY);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  if (colours) {
    glDisableClientState(GL_COLOR_ARRAY);
    // After drawing with a colour array the current GL colour is unspecified, so it is reset to
    // white at the current alpha.
    glColor4f(1, 1, 1, engine->currentAlpha);
    glShadeModel(GL_FLAT);
    glDisable(GL_DITHER);
  }
}
