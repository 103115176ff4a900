// Debug drawing in the 3D scene: points, lines, the axes gizmo, wire spheres
// and boxes. Each call leaves lighting, texturing and the current colour as a
// 3D draw expects them.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "base/gl.h"
#include "gfx2d/engine.h"
#include "gfx2d/sprite_binding.h"
#include "gfx2d/texture_binder.h"
#include "gfx3d/scene3d.h"
#include "gfx3d/scene_commands.h"

namespace vnt {

namespace {

using Vec3 = std::array<float, 3>;

// The colour is packed with red in the low byte, green in bits 8 to 15 and blue in bits 16 to 23.
// The top byte is ignored and alpha is always full, so 0x00FF00 draws opaque green.
void SetPackedColour(Int colour) {
  glColor4ub(static_cast<GLubyte>(colour & 255), static_cast<GLubyte>((colour >> 8) & 255),
             static_cast<GLubyte>((colour >> 16) & 255), 255);
}

float ClampSize(Num size) {
  if (!(size >= 1.0)) return 1.0f;  // NaN too
  return static_cast<float>(std::min(size, 512.0));
}

// Draws `vertices` as one primitive of `mode` in the debug state: colour
// material on, smoothing on, lighting off while lights are on, no texture.
void DrawDebugPrimitive(Zezazaza3D& scene, GLenum mode, const std::vector<Vec3>& vertices, float size, Int colour,
                        bool blendingOff) {
  // Nothing is drawn, and no GL state is touched, without an engine whose GL is ready.
  if (engine == nullptr || engine->glReady == 0) return;
  // Pending engine drawing is flushed before any of the GL state below is changed.
  FlushDrawing(*engine);
  const bool points = mode == GL_POINTS;
  const GLenum smoothing = points ? GL_POINT_SMOOTH : GL_LINE_SMOOTH;
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glEnable(GL_COLOR_MATERIAL);
  SetPackedColour(colour);
  glEnable(smoothing);
  // Lighting is switched only while some light is on (lightMask nonzero), so the re-enable at the
  // end restores exactly what was switched off. With no lights on, the lighting state is left
  // alone.
  if (scene.lightMask != 0) glDisable(GL_LIGHTING);
  // Binding -1 for both sprite slots leaves the primitive untextured.
  BindSprites(*engine, -1, -1);
  // Blending is switched off only on request (the wire sphere) and is not switched back on here.
  if (blendingOff) glDisable(GL_BLEND);
  if (points) {
    glPointSize(size);
  } else {
    glLineWidth(size);
  }
  glBegin(mode);
  for (const Vec3& v : vertices) glVertex3f(v[0], v[1], v[2]);
  glEnd();
  // Sizes go back to 1 and smoothing and colour material go off, so later draws don't inherit the
  // debug state.
  if (points) {
    glPointSize(1.0f);
  } else {
    glLineWidth(1.0f);
  }
  glDisable(smoothing);
  glDisable(GL_COLOR_MATERIAL);
  if (scene.lightMask != 0) glEnable(GL_LIGHTING);
  // The colour ends as white with the engine's current alpha, the colour an ordinary 3D draw
  // starts from.
  glColor4f(1.0f, 1.0f, 1.0f, engine->currentAlpha);
  glPopMatrix();
}

// The unit icosahedron subdivided once: 80 triangles on the unit sphere.
std::vector<std::array<Vec3, 3>> SubdividedIcosahedron() {
  // The twelve vertices come in three mutually perpendicular rectangles built from these two
  // values.
  constexpr float a = 0.525731f, b = 0.850651f;
  static const Vec3 kVertices[12] = {{-a, 0, b}, {a, 0, b},  {-a, 0, -b}, {a, 0, -b}, {0, b, a},  {0, b, -a},
                                     {0, -b, a}, {0, -b, -a}, {b, a, 0},   {-b, a, 0}, {b, -a, 0}, {-b, -a, 0}};
  static const int kFaces[20][3] = {{0, 4, 1},  {0, 9, 4},  {9, 5, 4},  {4, 5, 8},  {4, 8, 1},
                                    {8, 10, 1}, {8, 3, 10}, {5, 3, 8},  {5, 2, 3},  {2, 7, 3},
                                    {7, 10, 3}, {7, 6, 10}, {7, 11, 6}, {11, 0, 6}, {0, 1, 6},
                                    {6, 1, 10}, {9, 0, 11}, {9, 11, 2}, {9, 2, 5},  {7, 2, 11}};
  // The average of two unit vectors lies inside the sphere. Dividing by its length pushes it back
  // out to radius 1, so every subdivided corner stays on the unit sphere.
  auto midpoint = [](const Vec3& p, const Vec3& q) {
    Vec3 m = {(p[0] + q[0]) / 2, (p[1] + q[1]) / 2, (p[2] + q[2]) / 2};
    const float length = std::sqrt(m[0] * m[0] + m[1] * m[1] + m[2] * m[2]);
    for (float& c : m) c /= length;
    return m;
  };
  std::vector<std::array<Vec3, 3>> triangles;
  // Each face splits into three corner triangles and one middle triangle. All four keep the face's
  // p, q, r winding, so 20 faces give the 80 triangles.
  for (const auto& f : kFaces) {
    const Vec3 &p = kVertices[f[0]], &q = kVertices[f[1]], &r = kVertices[f[2]];
    const Vec3 pq = midpoint(p, q), qr = midpoint(q, r), rp = midpoint(r, p);
    triangles.push_back({p, pq, rp});
    triangles.push_back({pq, q, qr});
    triangles.push_back({rp, qr, r});
    triangles.push_back({pq, qr, rp});
  }
  return triangles;
}

}  // namespace

void DrawDebugPoint(Zezazaza3D& scene, const float p[3], float size, Int colour) {
  // A single vertex drawn as GL_POINTS, with `size` as the point size.
  DrawDebugPrimitive(scene, GL_POINTS, {{p[0], p[1], p[2]}}, size, colour, false);
}

void DrawDebugLine(Zezazaza3D& scene, const float a[3], const float b[3], float width, Int colour) {
  DrawDebugPrimitive(scene, GL_LINES, {{a[0], a[1], a[2]}, {b[0], b[1], b[2]}}, width, colour, false);
}

void DrawDebugSphere(Zezazaza3D& scene, const float centre[3], float radius, Int colour, float width) {
  // The triangle list is built on the first call only and kept for every later sphere.
  static const std::vector<std::array<Vec3, 3>> kTriangles = SubdividedIcosahedron();
  std::vector<Vec3> lines;
  lines.reserve(kTriangles.size() * 6);
  // Each triangle adds its three edges as separate segments (6 vertices), 480 in all. Edges shared
  // by two triangles are drawn twice. Each unit vertex is scaled by `radius` and moved to
  // `centre`.
  for (const auto& t : kTriangles) {
    for (int k = 0; k < 3; ++k) {
      for (const Vec3* v : {&t[k], &t[(k + 1) % 3]}) {
        lines.push_back({centre[0] + radius * (*v)[0], centre[1] + radius * (*v)[1], centre[2] + radius * (*v)[2]});
      }
    }
  }
  DrawDebugPrimitive(scene, GL_LINES, lines, width, colour, true);
}

void DrawDebugBox(Zezazaza3D& scene, const float centre[3], const float axisX[3], const float axisY[3],
                  const float axisZ[3], Int colour, float width) {
  // Corner c has the signs of bits 0, 1 and 2 along the three half axes.
  Vec3 corners[8];
  // The axes are half extents: corner c = centre ± axisX ± axisY ± axisZ. For example c = 5
  // (binary 101) takes +axisX, -axisY, +axisZ.
  for (int c = 0; c < 8; ++c) {
    const float sx = (c & 1) ? 1.0f : -1.0f, sy = (c & 2) ? 1.0f : -1.0f, sz = (c & 4) ? 1.0f : -1.0f;
    for (int i = 0; i < 3; ++i) corners[c][i] = centre[i] + sx * axisX[i] + sy * axisY[i] + sz * axisZ[i];
  }
  std::vector<Vec3> lines;
  // An edge joins corner c to c | bit only when that bit is clear in c. Of the 24 corner and bit
  // pairs, exactly 12 qualify, so each box edge is emitted once.
  for (int c = 0; c < 8; ++c) {
    for (int bit : {1, 2, 4}) {
      if ((c & bit) == 0) {
        lines.push_back(corners[c]);
        lines.push_back(corners[c | bit]);
      }
    }
  }
  DrawDebugPrimitive(scene, GL_LINES, lines, width, colour, false);
}

}  // namespace vnt

using namespace vnt;

void DrawAxes(Num x, Num y, Num z) {
  // The gizmo is drawn in world space under the scene's view matrix, at (x, y, z), with each axis
  // 20 units long.
  Zezazaza3D* scene = ReadyScene();
  if (scene == nullptr) return;
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadMatrixf(scene->viewMatrix.m);
  glEnable(GL_LINE_SMOOTH);
  // The bound sprite is remembered so it can be bound again after the untextured gizmo is drawn.
  const Int boundSprite = engine->boundSprite;
  if (boundSprite >= 0) BindSprites(*engine, -1, -1);
  const bool lit = scene->lightMask != 0;
  if (lit) glDisable(GL_LIGHTING);
  glTranslatef(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
  glScalef(20.0f, 20.0f, 20.0f);
  // Each axis a strip from the origin to its tip with four arrow-head barbs.
  for (int axis = 0; axis < 3; ++axis) {
    // The two axes across this one, e.g. for axis 1 (y) they are 2 (z) and 0 (x). The axis gets
    // colour red, green or blue for x, y or z.
    const int across1 = (axis + 1) % 3, across2 = (axis + 2) % 3;
    glColor3f(axis == 0 ? 1.0f : 0.0f, axis == 1 ? 1.0f : 0.0f, axis == 2 ? 1.0f : 0.0f);
    float tip[3] = {0, 0, 0};
    tip[axis] = 1.0f;
    glBegin(GL_LINE_STRIP);
    glVertex3f(0.0f, 0.0f, 0.0f);
    glVertex3fv(tip);
    // The barbs sit at 0.75 along the axis and ±0.25 along one cross axis: barbs 0 and 1 along
    // across1, barbs 2 and 3 along across2. The strip returns to the tip after each barb, so one
    // strip draws the shaft and all four barbs.
    for (int barb = 0; barb < 4; ++barb) {
      float head[3] = {0, 0, 0};
      head[axis] = 0.75f;
      head[barb < 2 ? across1 : across2] = barb % 2 == 0 ? 0.25f : -0.25f;
      glVertex3fv(head);
      glVertex3fv(tip);
    }
    glEnd();
  }
  if (lit) glEnable(GL_LIGHTING);
  glDisable(GL_LINE_SMOOTH);
  glDisable(GL_COLOR_MATERIAL);
  // When the remembered sprite is the scene's first object texture, both object textures go back
  // with the mipmap variant. Any other sprite is bound again alone.
  if (boundSprite >= 0) {
    const bool objectPair = boundSprite == scene->objectTextures[0];
    BindSprites(*engine, boundSprite, objectPair ? scene->objectTextures[1] : -1, scene->mipmapVariant != 0);
  }
  glColor4f(1.0f, 1.0f, 1.0f, engine->currentAlpha);
  glPopMatrix();
}

// World-space line. The width is clamped to [1, 512] and the colour is packed as SetPackedColour
// reads it.
void DrawLine3D(Num x1, Num y1, Num z1, Num x2, Num y2, Num z2, Num width, Int colour) {
  Zezazaza3D* scene = ReadyScene();
  if (scene == nullptr) return;
  const float a[3] = {static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(z1)};
  const float b[3] = {static_cast<float>(x2), static_cast<float>(y2), static_cast<float>(z2)};
  DrawDebugLine(*scene, a, b, ClampSize(width), colour);
}

// World-space point. The size is clamped the same way as a line width.
void DrawPoint3D(Num x, Num y, Num z, Num size, Int colour) {
  Zezazaza3D* scene = ReadyScene();
  if (scene == nullptr) return;
  const float p[3] = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
  DrawDebugPoint(*scene, p, ClampSize(size), colour);
}
