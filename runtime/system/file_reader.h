// The reader layer under every loader: one FileReader reads a real file or a
// memory file ("mem://" name) the same way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/dyn_string.h"
#include "base/types.h"
#include "platform/platform.h"
#include "system/memory_block.h"

namespace vnt {

struct FileReader {
  platform::FileHandle handle = platform::kNoFile;
  const uint8_t* memData = nullptr;  // the memory block when reading a memory file
  Int size = 0;
  Int position = 0;
  // A block the reader keeps alive itself (a channel reading a package member).
  std::unique_ptr<MemoryBlock> ownedBlock;

  bool IsOpen() const { return handle != platform::kNoFile || memData != nullptr; }
};

// Opens a file (existing only) or a memory name for reading; closes first.
bool OpenReader(FileReader& reader, const DynString& name);
// Reads n bytes at the position. A file read is true only when all n bytes
// came; a memory read is cut at the end of the block and true unless the
// position is past it. `got` (optional) receives the bytes actually read.
bool ReadBytes(FileReader& reader, void* buffer, size_t n, size_t* got = nullptr);
// Four bytes as a little-endian 32-bit value; false unless all four were read.
bool ReadInt32(FileReader& reader, Int& out);
void CloseReader(FileReader& reader);
// Opens a file or memory name and reads it whole; false when it does not
// open or a read comes short.
bool ReadWholeFile(const DynString& name, std::vector<uint8_t>& bytes);
// Writes `size` bytes to a new file beside `path` and renames it over
// `path` once every byte is written; on any failure the new file is removed,
// `path` is left as it was and the result is false.
bool ReplaceFileContents(const std::string& path, const void* data, size_t size);
// Creates a file anew for writing (and reading); memory names are refused.
bool OpenWriter(FileReader& reader, const DynString& name);
// Writes at the position; true when every byte was written.
bool WriteBytes(FileReader& reader, const void* data, size_t n);

// A file name as this platform opens it: backslashes become slashes.
std::string PlatformPath(const DynString& name);

}  // namespace vnt
