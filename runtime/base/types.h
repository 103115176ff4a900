// The language's two numeric types.
#pragma once

#include <cstdint>

using Num = double;   // the language's number: IEEE 64-bit double
using Int = int32_t;  // the language's integer: 32-bit signed

// Num to Int the way commands convert: truncation toward zero. Values outside
// the Int range saturate and NaN gives 0, where a plain cast would be undefined.
constexpr Int NumToInt(Num value) {
  if (!(value == value)) return 0;
  if (value >= 2147483647.0) return 2147483647;
  if (value <= -2147483648.0) return -2147483647 - 1;
  return static_cast<Int>(value);
}
