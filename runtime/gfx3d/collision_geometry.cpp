/*
 * Finds the point of a triangle nearest a given point by working out which corner, edge or face
 * region the point falls in. The sphere test uses that point. A separate separating-axis test
 * compares a triangle with an axis-aligned box. All work is in doubles on the values passed in,
 * and no state is kept between calls.
 */
#include "gfx3d/collision_geometry.h"

#include <algorithm>
#include <cmath>

namespace vnt {

Vec3d ClosestPointOnTriangle(const Vec3d& p, const Vec3d& a, const Vec3d& b, const Vec3d& c) {
  // By the Voronoi regions of the corners, edges and face.
  const Vec3d ab = b - a, ac = c - a, ap = p - a;
  // d1 and d2 are the projections of ap onto the two edges leaving a; when both are non-positive,
  // p lies beyond corner a.
  const double d1 = Dot(ab, ap), d2 = Dot(ac, ap);
  if (d1 <= 0 && d2 <= 0) return a;
  const Vec3d bp = p - b;
  const double d3 = Dot(ab, bp), d4 = Dot(ac, bp);
  if (d3 >= 0 && d4 <= d3) return b;
  // vc is the barycentric term for edge ab; when it is non-positive and p projects between a and
  // b, the answer lies on ab at v = d1 / (d1 - d3), e.g. d1 = 2, d3 = -2 gives v = 0.5, the
  // midpoint.
  const double vc = d1 * d4 - d3 * d2;
  if (vc <= 0 && d1 >= 0 && d3 <= 0) {
    const double v = d1 / (d1 - d3);
    return a + ab * v;
  }
  const Vec3d cp = p - c;
  const double d5 = Dot(ab, cp), d6 = Dot(ac, cp);
  if (d6 >= 0 && d5 <= d6) return c;
  const double vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0) {
    const double w = d2 / (d2 - d6);
    return a + ac * w;
  }
  const double va = d3 * d6 - d5 * d4;
  // Edge bc region: w is the fraction of the way from b to c, built from the projections measured
  // at b and at c.
  if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) {
    const double w = (d4 - d3) / ((d4 - d3) + (d5 - d6));
    return b + (c - b) * w;
  }
  // In the face region va, vb and vc are proportional to the barycentric weights; their sum is
  // zero for a triangle without area, such as one with collinear corners.
  const double denominator = va + vb + vc;
  if (denominator == 0) {
    // A degenerate triangle: the nearest of its three edges.
    Vec3d best = a;
    double bestDistance = Dot(p - a, p - a);
    const Vec3d corners[3] = {a, b, c};
    for (int i = 0; i < 3; ++i) {
      const Vec3d& s = corners[i];
      const Vec3d e = corners[(i + 1) % 3] - s;
      const double length = Dot(e, e);
      // Projects p onto each edge, clamped to the edge's ends; a zero-length edge falls back to
      // its start point.
      const double t = length > 0 ? std::clamp(Dot(p - s, e) / length, 0.0, 1.0) : 0.0;
      const Vec3d q = s + e * t;
      const double distance = Dot(p - q, p - q);
      // The strict comparison keeps the first nearest point found, starting from corner a.
      if (distance < bestDistance) {
        bestDistance = distance;
        best = q;
      }
    }
    return best;
  }
  const double v = vb / denominator, w = vc / denominator;
  return a + ab * v + ac * w;
}

bool TriangleTouchesSphere(const Vec3d& a, const Vec3d& b, const Vec3d& c, const Vec3d& centre, double radius) {
  const Vec3d q = ClosestPointOnTriangle(centre, a, b, c);
  const Vec3d d = q - centre;
  // Compares squared distances, so no square root is taken; a point exactly at the radius counts
  // as touching.
  return Dot(d, d) <= radius * radius;
}

bool TriangleTouchesBox(const Vec3d& a, const Vec3d& b, const Vec3d& c, const Vec3d& centre, const Vec3d& half) {
  const Vec3d v[3] = {a - centre, b - centre, c - centre};
  const double h[3] = {half.x, half.y, half.z};
  // Projects the three corners, already taken relative to the box centre, onto the axis and
  // compares them with the box's projected half-extent r; the axis need not be unit length, since
  // both sides scale alike.
  auto separated = [&](const Vec3d& axis) {
    const double p0 = Dot(v[0], axis), p1 = Dot(v[1], axis), p2 = Dot(v[2], axis);
    const double r = h[0] * std::fabs(axis.x) + h[1] * std::fabs(axis.y) + h[2] * std::fabs(axis.z);
    return std::min({p0, p1, p2}) > r || std::max({p0, p1, p2}) < -r;
  };
  const Vec3d boxAxes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (const Vec3d& axis : boxAxes)
    if (separated(axis)) return false;
  const Vec3d edges[3] = {v[1] - v[0], v[2] - v[1], v[0] - v[2]};
  const Vec3d normal = Cross(edges[0], edges[1]);
  // For a degenerate triangle this normal is zero, every projection and r are zero, and the axis
  // cannot separate.
  if (separated(normal)) return false;
  for (const Vec3d& e : edges)
    for (const Vec3d& axis : boxAxes) {
      const Vec3d candidate = Cross(e, axis);
      if (Dot(candidate, candidate) == 0) continue;  // parallel: covered by the other axes
      if (separated(candidate)) return false;
    }
  // None of the thirteen axes separates, so the shapes overlap or touch; equality on an axis is
  // not a separation.
  return true;
}

}  // namespace vnt
