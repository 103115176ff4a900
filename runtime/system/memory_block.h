// Memory files: blocks of bytes that loaders open by a "mem://" name, as if
// they were files. The name carries the block's size and address; only blocks
// that are alive (registered here while their owner holds them) can be opened
// by name, so a stale or made-up name fails to open instead of reading
// memory that is not there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "base/dyn_string.h"
#include "base/types.h"

namespace vnt {

constexpr const char* kMemoryNamePrefix = "mem://";

class MemoryBlock {
 public:
  // An uninitialised block of `size` bytes (callers fill it).
  explicit MemoryBlock(size_t size);
  ~MemoryBlock();
  MemoryBlock(const MemoryBlock&) = delete;
  MemoryBlock& operator=(const MemoryBlock&) = delete;

  uint8_t* data() { return bytes_.get(); }
  const uint8_t* data() const { return bytes_.get(); }
  size_t size() const { return size_; }
  // "mem://" + size and address, each as "%8x".
  DynString Name() const;
  // Makes the block smaller (never larger).
  void Shrink(size_t size) { size_ = size < size_ ? size : size_; }

 private:
  std::unique_ptr<uint8_t[]> bytes_;
  size_t size_;
  size_t capacity_;
};

bool IsMemoryName(const char* name);
// The memory name of a block: "mem://%8x.%8x" of its size and address (an
// address above 32 bits simply prints more digits).
DynString MakeMemoryName(const void* data, size_t size);
// Reads size (from character 6) and address (from character 15) of a memory
// name; false when the name is malformed.
bool ParseMemoryName(const char* name, uintptr_t& address, size_t& size);
// The bytes a memory name stands for, or null when no live block holds them.
const uint8_t* ResolveMemoryName(const char* name, size_t& size);

}  // namespace vnt
