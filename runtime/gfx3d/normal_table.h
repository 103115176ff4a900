// The table of unit normals that object files refer to by index.
#pragma once

namespace vnt {

constexpr int kNormalCount = 162;
extern const float kNormalTable[kNormalCount][3];

}  // namespace vnt
