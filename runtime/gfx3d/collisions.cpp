// Collision tests of objects placed by the current transform slot against
// spheres, world-axis-aligned boxes and rays, and of spheres against a box
// placed by the slot. Shapes are in world units and meet the object as it is
// drawn, whatever the slot's scale.
#include <algorithm>
#include <cmath>
#include <limits>

#include "base/project_settings.h"
#include "gfx3d/collision_commands.h"
#include "gfx3d/collision_geometry.h"
#include "gfx3d/scene3d.h"

namespace vnt {

namespace {

constexpr Int kMissColour = 0x00FF00;      // green
constexpr Int kHitColour = 0x0000FF;       // red
constexpr Int kBehindColour = 0x00FFFF;    // yellow
constexpr float kThinLine = 1.0f, kThickLine = 5.0f;

Int lastHitTriangle = -1;

bool Finite(std::initializer_list<Num> values) {
  for (Num v : values)
    if (!std::isfinite(v)) return false;
  return true;
}

// The slot matrix as doubles, with what the tests need of it.
struct Placement {
  double m[16];
  double largestScale;  // the longest column of the 3 x 3 part

  explicit Placement(const Matrix4& slot) {
    for (int i = 0; i < 16; ++i) m[i] = slot.m[i];
    largestScale = 0;
    for (int c = 0; c < 3; ++c) {
      largestScale = std::max(largestScale, std::sqrt(m[4 * c] * m[4 * c] + m[4 * c + 1] * m[4 * c + 1] +
                                                      m[4 * c + 2] * m[4 * c + 2]));
    }
  }
  Vec3d Point(double x, double y, double z) const {
    return {m[0] * x + m[4] * y + m[8] * z + m[12], m[1] * x + m[5] * y + m[9] * z + m[13],
            m[2] * x + m[6] * y + m[10] * z + m[14]};
  }
  Vec3d Point(const Vertex& v) const { return Point(v.x, v.y, v.z); }
};

ObjectEntry* Entry(Int n) {
  if (scene3d == nullptr || n < 0 || n >= kObjectCount) return nullptr;
  return &scene3d->objects[static_cast<size_t>(n)];
}

// The frame a test reads: it must exist and hold at least one triangle.
const Frame* TestedFrame(const MeshObjectX& mesh, Int frame) {
  if (frame < 0 || static_cast<size_t>(frame) >= mesh.frames.size()) return nullptr;
  const Frame& f = mesh.frames[static_cast<size_t>(frame)];
  return f.triangles.size() >= 3 ? &f : nullptr;
}

// Triangles of a mesh in the numbering across an object's meshes.
size_t NumberedTriangles(const MeshObjectX& mesh) {
  return mesh.frames.empty() ? 0 : mesh.frames[0].triangles.size() / 3;
}

double Distance2(const Vec3d& a, const Vec3d& b) { return Dot(a - b, a - b); }

// Tests the object's triangles, placed in world space, with `touches`; the
// frame spheres go first through `nearEnough(centre, radius)`.
template <typename Near, typename Touches>
Int TestPlacedTriangles(ObjectEntry& entry, Int frame, Near nearEnough, Touches touches,
                        const Vec3d* sphereCentre = nullptr, double sphereRadius = 0) {
  const Placement place(ComputeSlotMatrix(*scene3d));
  size_t offset = 0;
  for (const MeshObjectX& mesh : entry.meshes) {
    const Frame* f = TestedFrame(mesh, frame);
    if (f != nullptr) {
      const Vec3d centre = place.Point(f->centre[0], f->centre[1], f->centre[2]);
      if (nearEnough(centre, f->radius * place.largestScale)) {
        // A sphere holding the first vertex touches the object without a triangle.
        if (sphereCentre != nullptr && Distance2(place.Point(f->triangles[0]), *sphereCentre) <=
                                           sphereRadius * sphereRadius) {
          lastHitTriangle = -1;
          return 1;
        }
        const std::vector<Vertex>& t = f->triangles;
        for (size_t i = 0; i + 2 < t.size(); i += 3) {
          if (touches(place.Point(t[i]), place.Point(t[i + 1]), place.Point(t[i + 2]))) {
            lastHitTriangle = static_cast<Int>(offset + i / 3);
            return 1;
          }
        }
      }
    }
    offset += NumberedTriangles(mesh);
  }
  return 0;
}

// Where the ray origin + t * direction meets the triangle of nine floats
// `v`, on an edge included, by the barycentric coordinates of the meeting
// point (Moller and Trumbore); false for a degenerate triangle or a ray
// parallel to its plane.
bool RayMeetsTriangle(const float origin[3], const float direction[3], const float* v, float& t) {
  const float e1[3] = {v[3] - v[0], v[4] - v[1], v[5] - v[2]}, e2[3] = {v[6] - v[0], v[7] - v[1], v[8] - v[2]};
  const float p[3] = {direction[1] * e2[2] - direction[2] * e2[1], direction[2] * e2[0] - direction[0] * e2[2],
                      direction[0] * e2[1] - direction[1] * e2[0]};
  const float determinant = e1[0] * p[0] + e1[1] * p[1] + e1[2] * p[2];
  if (determinant == 0.0f) return false;
  const float inverse = 1.0f / determinant;
  const float s[3] = {origin[0] - v[0], origin[1] - v[1], origin[2] - v[2]};
  const float u = (s[0] * p[0] + s[1] * p[1] + s[2] * p[2]) * inverse;
  if (!(u >= 0.0f && u <= 1.0f)) return false;
  const float q[3] = {s[1] * e1[2] - s[2] * e1[1], s[2] * e1[0] - s[0] * e1[2], s[0] * e1[1] - s[1] * e1[0]};
  const float w = (direction[0] * q[0] + direction[1] * q[1] + direction[2] * q[2]) * inverse;
  if (!(w >= 0.0f && u + w <= 1.0f)) return false;
  t = (e2[0] * q[0] + e2[1] * q[1] + e2[2] * q[2]) * inverse;
  return std::isfinite(t);
}

// The frame's triangle positions packed for ray tests (made once).
const std::vector<float>& RayPositions(const Frame& frame) {
  auto& positions = const_cast<Frame&>(frame).rayPositions;
  if (positions.size() != 3 * frame.triangles.size()) {
    positions.clear();
    positions.reserve(3 * frame.triangles.size());
    for (const Vertex& v : frame.triangles) positions.insert(positions.end(), {v.x, v.y, v.z});
  }
  return positions;
}

Zezazaza3D* DebugScene() { return ProjectSettings.debugMode != 0 ? ReadyScene() : nullptr; }

}  // namespace

}  // namespace vnt

using namespace vnt;

Int ObjectHitsSphere(Int n, Int frame, Num x, Num y, Num z, Num radius) {
  lastHitTriangle = -1;
  ObjectEntry* entry = Entry(n);
  Int hit = 0;
  const Vec3d centre{x, y, z};
  if (entry != nullptr && Finite({x, y, z, radius}) && radius >= 0) {
    hit = TestPlacedTriangles(
        *entry, frame,
        [&](const Vec3d& c, double r) { return Distance2(c, centre) <= (radius + r) * (radius + r); },
        [&](const Vec3d& a, const Vec3d& b, const Vec3d& c) { return TriangleTouchesSphere(a, b, c, centre, radius); },
        &centre, radius);
  }
  if (Zezazaza3D* scene = DebugScene(); scene != nullptr && Finite({x, y, z, radius})) {
    const float c[3] = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
    DrawDebugSphere(*scene, c, static_cast<float>(radius), hit != 0 ? kHitColour : kMissColour,
                    hit != 0 ? kThickLine : kThinLine);
  }
  return hit;
}

Int ObjectHitsBox(Int n, Int frame, Num x, Num y, Num z, Num width, Num height, Num depth) {
  lastHitTriangle = -1;
  ObjectEntry* entry = Entry(n);
  Int hit = 0;
  const Vec3d centre{x, y, z};
  const Vec3d half{std::fabs(width) / 2, std::fabs(height) / 2, std::fabs(depth) / 2};
  if (entry != nullptr && Finite({x, y, z, width, height, depth})) {
    const double reach = std::sqrt(Dot(half, half));  // centre to a corner
    hit = TestPlacedTriangles(
        *entry, frame,
        [&](const Vec3d& c, double r) { return Distance2(c, centre) <= (reach + r) * (reach + r); },
        [&](const Vec3d& a, const Vec3d& b, const Vec3d& c) { return TriangleTouchesBox(a, b, c, centre, half); });
  }
  if (Zezazaza3D* scene = DebugScene(); scene != nullptr && Finite({x, y, z, width, height, depth})) {
    const float c[3] = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
    const float ax[3] = {static_cast<float>(half.x), 0, 0}, ay[3] = {0, static_cast<float>(half.y), 0},
                az[3] = {0, 0, static_cast<float>(half.z)};
    DrawDebugBox(*scene, c, ax, ay, az, hit != 0 ? kHitColour : kMissColour, hit != 0 ? kThickLine : kThinLine);
  }
  return hit;
}

Num ObjectRayHit(Int n, Int frame, Num x, Num y, Num z, Num dx, Num dy, Num dz) {
  lastHitTriangle = -1;
  ObjectEntry* entry = Entry(n);
  const bool valid = entry != nullptr && Finite({x, y, z, dx, dy, dz}) && (dx != 0 || dy != 0 || dz != 0);
  Vec3d direction{dx, dy, dz};
  const double squared = Dot(direction, direction);
  if (squared >= 0.0000001) direction = direction * (1.0 / std::sqrt(squared));
  double front = std::numeric_limits<double>::infinity(), behind = -std::numeric_limits<double>::infinity();
  Int frontTriangle = -1, behindTriangle = -1;
  double inverse[16];
  double m[16];
  if (valid) {
    const Matrix4& slot = ComputeSlotMatrix(*scene3d);
    for (int i = 0; i < 16; ++i) m[i] = slot.m[i];
  }
  if (valid && InvertMatrix(m, inverse)) {
    // The ray in object space: with the direction mapped as a vector, its
    // parameter stays the distance in world units.
    const Vec3d origin{inverse[0] * x + inverse[4] * y + inverse[8] * z + inverse[12],
                       inverse[1] * x + inverse[5] * y + inverse[9] * z + inverse[13],
                       inverse[2] * x + inverse[6] * y + inverse[10] * z + inverse[14]};
    const Vec3d along{inverse[0] * direction.x + inverse[4] * direction.y + inverse[8] * direction.z,
                      inverse[1] * direction.x + inverse[5] * direction.y + inverse[9] * direction.z,
                      inverse[2] * direction.x + inverse[6] * direction.y + inverse[10] * direction.z};
    const double alongSquared = Dot(along, along);
    size_t offset = 0;
    for (const MeshObjectX& mesh : entry->meshes) {
      const Frame* f = TestedFrame(mesh, frame);
      bool nearLine = f != nullptr && alongSquared > 0;
      if (nearLine) {
        // The line passes the frame's sphere at a distance of at most its radius.
        const Vec3d toCentre = Vec3d{f->centre[0], f->centre[1], f->centre[2]} - origin;
        const Vec3d cross = Cross(toCentre, along);
        const double r = f->radius;
        nearLine = Dot(cross, cross) / alongSquared <= r * r * (1 + 1e-9) + 1e-12;
      }
      if (nearLine) {
        const std::vector<float>& t = RayPositions(*f);
        const float o[3] = {static_cast<float>(origin.x), static_cast<float>(origin.y), static_cast<float>(origin.z)};
        const float a[3] = {static_cast<float>(along.x), static_cast<float>(along.y), static_cast<float>(along.z)};
        for (size_t i = 0; i + 8 < t.size(); i += 9) {
          float hit;
          if (!RayMeetsTriangle(o, a, &t[i], hit)) continue;
          const Int number = static_cast<Int>(offset + i / 9);
          if (hit > 0 && hit < front) {
            front = hit;
            frontTriangle = number;
          } else if (hit < 0 && hit > behind) {
            behind = hit;
            behindTriangle = number;
          }
        }
      }
      offset += NumberedTriangles(mesh);
    }
  }
  Num result = 0;
  if (frontTriangle >= 0) {
    result = front;
    lastHitTriangle = frontTriangle;
  } else if (behindTriangle >= 0) {
    result = behind;
    lastHitTriangle = behindTriangle;
  }
  if (Zezazaza3D* scene = DebugScene(); scene != nullptr && Finite({x, y, z, dx, dy, dz})) {
    const float start[3] = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
    float end[3];
    if (result != 0) {
      end[0] = static_cast<float>(x + result * direction.x);
      end[1] = static_cast<float>(y + result * direction.y);
      end[2] = static_cast<float>(z + result * direction.z);
      DrawDebugLine(*scene, start, end, kThickLine, result > 0 ? kMissColour : kBehindColour);
    } else {
      end[0] = static_cast<float>(x + dx);
      end[1] = static_cast<float>(y + dy);
      end[2] = static_cast<float>(z + dz);
      DrawDebugLine(*scene, start, end, kThinLine, kHitColour);
    }
  }
  return result;
}

Int SphereHitsTransformBox(Num x, Num y, Num z, Num radius, Num width, Num height, Num depth) {
  if (scene3d == nullptr || !Finite({x, y, z, radius, width, height, depth})) return 0;
  const Matrix4& slot = ComputeSlotMatrix(*scene3d);
  // The slot turns and moves the box; its sizes stay in world units.
  const Vec3d offset{x - slot.m[12], y - slot.m[13], z - slot.m[14]};
  const double half[3] = {std::fabs(width) / 2, std::fabs(height) / 2, std::fabs(depth) / 2};
  double excess = 0;
  for (int c = 0; c < 3; ++c) {
    Vec3d axis{slot.m[4 * c], slot.m[4 * c + 1], slot.m[4 * c + 2]};
    const double length = std::sqrt(Dot(axis, axis));
    if (length > 0) axis = axis * (1.0 / length);
    const double outside = std::max(0.0, std::fabs(Dot(offset, axis)) - half[c]);
    excess += outside * outside;
  }
  return excess <= radius * radius ? 1 : 0;
}

Int GetLastHitTriangle() { return lastHitTriangle; }
