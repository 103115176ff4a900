#include "system/memory_block.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

namespace vnt {

namespace {

// Live blocks by start address: their capacity. Never destroyed, so that
// blocks still held by other static objects can unregister at process exit.
std::map<uintptr_t, size_t>& LiveBlocks() {
  static auto* blocks = new std::map<uintptr_t, size_t>();
  return *blocks;
}

// Parses hexadecimal digits after optional leading blanks, up to `end`.
bool ParseHex(const char* text, const char* end, uint64_t& value) {
  while (text < end && *text == ' ') ++text;
  if (text >= end) return false;
  value = 0;
  for (; text < end; ++text) {
    const char c = *text;
    int digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else {
      return false;
    }
    // Above UINT64_MAX >> 4 another digit would push high bits out, so a value needing more than
    // 64 bits fails instead of wrapping; leading zeros are harmless because 0 stays below the
    // limit.
    if (value > (UINT64_MAX >> 4)) return false;
    value = (value << 4) | static_cast<uint64_t>(digit);
  }
  return true;
}

}  // namespace

MemoryBlock::MemoryBlock(size_t size)
    : bytes_(new uint8_t[size > 0 ? size : 1]), size_(size), capacity_(size > 0 ? size : 1) {
  LiveBlocks()[reinterpret_cast<uintptr_t>(bytes_.get())] = capacity_;
}

MemoryBlock::~MemoryBlock() { LiveBlocks().erase(reinterpret_cast<uintptr_t>(bytes_.get())); }

DynString MemoryBlock::Name() const { return MakeMemoryName(bytes_.get(), size_); }

bool IsMemoryName(const char* name) { return name != nullptr && std::strncmp(name, kMemoryNamePrefix, 6) == 0; }

DynString MakeMemoryName(const void* data, size_t size) {
  char text[64];
  // %8x pads with spaces, which is why ParseHex skips leading blanks: a size of 0x20 fills
  // characters 6 to 13 with six spaces and "20", so the point always falls at character 14.
  std::snprintf(text, sizeof text, "mem://%8x.%8llx", static_cast<unsigned>(size),
                static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(data)));
  return DynString(text);
}

bool ParseMemoryName(const char* name, uintptr_t& address, size_t& size) {
  if (!IsMemoryName(name)) return false;
  const size_t length = std::strlen(name);
  // The size field is eight characters wide; the address follows the point.
  if (length < 16 || name[14] != '.') return false;
  uint64_t sizeValue = 0, addressValue = 0;
  if (!ParseHex(name + 6, name + 14, sizeValue) || !ParseHex(name + 15, name + length, addressValue)) return false;
  if (sizeValue > 0x7FFFFFFFu || addressValue == 0 || addressValue > UINTPTR_MAX) return false;
  address = static_cast<uintptr_t>(addressValue);
  size = static_cast<size_t>(sizeValue);
  return true;
}

const uint8_t* ResolveMemoryName(const char* name, size_t& size) {
  uintptr_t address = 0;
  if (!ParseMemoryName(name, address, size)) return nullptr;
  const auto& blocks = LiveBlocks();
  // upper_bound and one step back give the block with the greatest start not above the address,
  // the only one that could contain it.
  auto it = blocks.upper_bound(address);
  if (it == blocks.begin()) return nullptr;
  --it;
  const uintptr_t start = it->first;
  const size_t capacity = it->second;
  // Example: for a block at 0x1000 with capacity 16, a name for 8 bytes at 0x1008 resolves and one
  // for 9 bytes does not; comparing against the remaining capacity avoids overflowing address +
  // size.
  if (address - start > capacity || size > capacity - (address - start)) return nullptr;
  return reinterpret_cast<const uint8_t*>(address);
}

}  // namespace vnt
