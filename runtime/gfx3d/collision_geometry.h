// Exact tests of one triangle against a sphere and an axis-aligned box, in
// double precision. Touching counts as a hit.
#pragma once

namespace vnt {

struct Vec3d {
  double x, y, z;
};

inline Vec3d operator-(const Vec3d& a, const Vec3d& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3d operator+(const Vec3d& a, const Vec3d& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3d operator*(const Vec3d& a, double s) { return {a.x * s, a.y * s, a.z * s}; }
inline double Dot(const Vec3d& a, const Vec3d& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3d Cross(const Vec3d& a, const Vec3d& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// The point of triangle (a, b, c) closest to p.
Vec3d ClosestPointOnTriangle(const Vec3d& p, const Vec3d& a, const Vec3d& b, const Vec3d& c);
// True when the triangle comes within `radius` of `centre`.
bool TriangleTouchesSphere(const Vec3d& a, const Vec3d& b, const Vec3d& c, const Vec3d& centre, double radius);
// True when the triangle and the box centre +- half (world axes) overlap or
// touch, by separating axes: the box's three axes, the triangle's normal and
// the nine cross products of their edges.
bool TriangleTouchesBox(const Vec3d& a, const Vec3d& b, const Vec3d& c, const Vec3d& centre, const Vec3d& half);
}  // namespace vnt
