// The package format: entries packed into one file, found through a
// directory that a 7-byte trailer points at. All integers little-endian.
//
//   entry data:  4 bytes unpacked size, then LZO1X-compressed bytes
//   directory:   per entry 1 byte name length L (0 ends the directory),
//                L bytes name, 4 bytes signed data offset, 4 bytes stored size
//   trailer:     "sbX", 4 bytes signed directory offset
//
// A negative directory offset counts from the end of the file, and so do the
// entries' data offsets; a package appended to another file (an executable)
// keeps working that way. Reading never trusts the file: every offset and
// length is checked against the file before it is used.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vnt {

constexpr char kPackageMagic[3] = {'s', 'b', 'X'};
constexpr int kPackageTrailerSize = 7;

// Random access to the bytes of a package (a file, or memory in tests).
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  virtual int64_t Size() const = 0;
  // Exactly n bytes at offset, or false.
  virtual bool Read(int64_t offset, void* out, size_t n) const = 0;
};

class MemoryByteSource : public ByteSource {
 public:
  MemoryByteSource(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  int64_t Size() const override { return static_cast<int64_t>(size_); }
  bool Read(int64_t offset, void* out, size_t n) const override;

 private:
  const uint8_t* data_;
  size_t size_;
};

struct PackageEntry {
  std::string name;
  int32_t dataOffset = 0;  // as stored
  int32_t storedSize = 0;
  int64_t dataStart = 0;   // from the start of the file
};

// The first entry whose name equals `baseName` ignoring ASCII case.
bool FindPackageEntry(const ByteSource& source, const std::string& baseName, PackageEntry& entry);
// Every entry of the directory, in order (stops at the first malformed one).
std::vector<PackageEntry> ListPackageEntries(const ByteSource& source);

// The unpacked size an entry states, or -1 when its data is not inside the
// file or the size cannot be right (more than LZO1X can expand its input to).
int64_t StatedUnpackedSize(const ByteSource& source, const PackageEntry& entry);
// Unpacks an entry into `out` (which must hold StatedUnpackedSize bytes).
// False when the data does not unpack to exactly that size.
bool UnpackEntry(const ByteSource& source, const PackageEntry& entry, uint8_t* out, size_t outSize);

// Compresses data with LZO1X-1 into the entry format (unpacked size + data).
std::vector<uint8_t> PackEntryData(const uint8_t* data, size_t size);

}  // namespace vnt
