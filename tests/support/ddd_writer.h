// Object files written field by field for tests (never by the saver under
// test): little-endian values appended to a byte vector.
#pragma once

#include <cstdint>
#include <vector>

namespace vnt::test {

constexpr int32_t kDddMagic = 0x00C6B317;

class DddWriter {
 public:
  template <typename T>
  DddWriter& Put(T value) {
    const auto* p = reinterpret_cast<const uint8_t*>(&value);
    bytes.insert(bytes.end(), p, p + sizeof(T));
    return *this;
  }
  DddWriter& Byte(int value) { return Put(static_cast<uint8_t>(value)); }
  std::vector<uint8_t> bytes;
};

}  // namespace vnt::test
