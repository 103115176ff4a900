#include "text/math_commands.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "text/isaac_random.h"

namespace {

constexpr Num kDegreesToRadians = 0.017453292519943295;
constexpr Num kRadiansToDegrees = 57.29577951308232;

// The far edge of a rectangle along one axis.
Int FarEdge(Int origin, Int size) {
  if (size >= 1) return origin + size - 1;
  if (size < 0) return origin + size + 1;
  return origin;
}

bool ApartOnAxis(Int a, Int aSize, Int b, Int bSize) {
  const Int ea = FarEdge(a, aSize), eb = FarEdge(b, bSize);
  return std::max(std::min(a, ea), std::min(b, eb)) > std::min(std::max(a, ea), std::max(b, eb));
}

}  // namespace

Num SinDeg(Num degrees) { return std::sin(degrees * kDegreesToRadians); }
Num CosDeg(Num degrees) { return std::cos(degrees * kDegreesToRadians); }
Num TanDeg(Num degrees) { return std::tan(degrees * kDegreesToRadians); }
Num ATanDeg(Num y, Num x) { return std::atan2(y, x) * kRadiansToDegrees; }

Num ACosDeg(Num x) {
  if (x >= 1) return 0;
  if (x <= -1) return 180;
  return std::acos(x) * kRadiansToDegrees;
}

Num SqrtNum(Num x) { return std::sqrt(x); }
Num PowNum(Num x, Num y) { return std::pow(x, y); }
Num ModNum(Num x, Num y) { return y == 0 ? 0 : std::fmod(x, y); }

Int ModInt(Int x, Int y) {
  // A zero divisor gives 0, and so does the one quotient that does not fit.
  if (y == 0 || (x == INT_MIN && y == -1)) return 0;
  return x % y;
}

Num AbsNum(Num x) { return std::fabs(x); }
// The one negative value without a positive counterpart stays as it is.
Int AbsInt(Int x) { return x == INT_MIN ? x : (x < 0 ? -x : x); }
Num MinNum(Num a, Num b) { return a < b ? a : b; }
Num MaxNum(Num a, Num b) { return a > b ? a : b; }
Int MinInt(Int a, Int b) { return a < b ? a : b; }
Int MaxInt(Int a, Int b) { return a > b ? a : b; }

Int Random(Int n) {
  if (n < 1) return 0;
  const uint32_t range = static_cast<uint32_t>(n) + 1;  // n = INT_MAX still fits unsigned
  return static_cast<Int>(vnt::ProgramRandom().Draw() % range);
}

void SeedRandom(Int seed) { vnt::ProgramRandom().Seed(seed); }

Int BoxOverlap(Int x1, Int y1, Int w1, Int h1, Int x2, Int y2, Int w2, Int h2) {
  return ApartOnAxis(x1, w1, x2, w2) || ApartOnAxis(y1, h1, y2, h2) ? 0 : 1;
}
