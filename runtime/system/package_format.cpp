/*
 * Reads and writes the package format. WalkDirectory checks the trailer, follows its directory
 * offset and passes each bounds-checked entry to a visitor; FindPackageEntry and
 * ListPackageEntries are two such visitors. StatedUnpackedSize validates an entry's data range and
 * size header. UnpackEntry repeats that check before decompressing with LZO1X into the caller's
 * buffer, and PackEntryData produces the matching header-plus-compressed form.
 */
#include "system/package_format.h"

#include <lzo/lzo1x.h>

#include <cstring>

namespace vnt {

namespace {

// One LZO1X input byte never stands for more than a few hundred output
// bytes; a stated size beyond that is corrupt, not worth allocating.
constexpr int64_t kMaxExpansion = 256;
constexpr int64_t kMaxUnpackedSize = 0x7FFFFFFF;

int32_t LittleEndian32(const uint8_t* b) {
  return static_cast<int32_t>(static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
                              static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24);
}

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameNameIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

bool EnsureLzo() {
  // The static runs lzo_init once, thread-safely, on first use; if it fails, every later unpack
  // and pack fails too.
  static const bool ready = lzo_init() == LZO_E_OK;
  return ready;
}

// Walks the directory; `visit` returns false to stop.
template <typename Visit>
void WalkDirectory(const ByteSource& source, Visit visit) {
  const int64_t size = source.Size();
  if (size < kPackageTrailerSize) return;
  uint8_t trailer[kPackageTrailerSize];
  if (!source.Read(size - kPackageTrailerSize, trailer, sizeof trailer)) return;
  if (std::memcmp(trailer, kPackageMagic, 3) != 0) return;
  const int32_t directoryOffset = LittleEndian32(trailer + 3);
  const bool fromEnd = directoryOffset < 0;
  const int64_t end = size - kPackageTrailerSize;  // the directory lies before the trailer
  // Example: in a 1000-byte file, a directory offset of -100 starts the walk at byte 900, and
  // every record must end by byte 993, where the trailer begins.
  int64_t at = fromEnd ? size + directoryOffset : directoryOffset;
  while (at >= 0 && at < end) {
    uint8_t length = 0;
    if (!source.Read(at, &length, 1) || length == 0) return;
    // The name and both numbers must end before the trailer before any of them is read; a length
    // byte of 0 ends the walk without visiting anything.
    if (at + 1 + length + 8 > end) return;
    PackageEntry entry;
    entry.name.resize(length);
    uint8_t numbers[8];
    if (!source.Read(at + 1, entry.name.data(), length) || !source.Read(at + 1 + length, numbers, 8)) return;
    entry.dataOffset = LittleEndian32(numbers);
    entry.storedSize = LittleEndian32(numbers + 4);
    // Data offsets share the directory's base, so an offset counted from the end stays correct
    // when the package is appended to another file.
    entry.dataStart = fromEnd ? size + entry.dataOffset : entry.dataOffset;
    if (!visit(entry)) return;
    at += 1 + length + 8;
  }
}

}  // namespace

bool MemoryByteSource::Read(int64_t offset, void* out, size_t n) const {
  // Example: with size_ 10, offset 8 with n 2 reads the last two bytes, while n 3 fails; the bytes
  // left are computed after the offset check, so the subtraction cannot wrap.
  if (offset < 0 || static_cast<uint64_t>(offset) > size_ || n > size_ - static_cast<size_t>(offset)) return false;
  if (n > 0) std::memcpy(out, data_ + offset, n);
  return true;
}

bool FindPackageEntry(const ByteSource& source, const std::string& baseName, PackageEntry& found) {
  bool matched = false;
  WalkDirectory(source, [&](const PackageEntry& entry) {
    if (!SameNameIgnoringCase(entry.name, baseName)) return true;
    found = entry;
    matched = true;
    return false;
  });
  return matched;
}

std::vector<PackageEntry> ListPackageEntries(const ByteSource& source) {
  std::vector<PackageEntry> entries;
  WalkDirectory(source, [&](const PackageEntry& entry) {
    entries.push_back(entry);
    return true;
  });
  return entries;
}

int64_t StatedUnpackedSize(const ByteSource& source, const PackageEntry& entry) {
  const int64_t size = source.Size();
  // Comparing dataStart with size - storedSize keeps the whole stored range inside the file
  // without computing dataStart + storedSize.
  if (entry.storedSize < 4 || entry.dataStart < 0 || entry.dataStart > size - entry.storedSize) return -1;
  uint8_t header[4];
  if (!source.Read(entry.dataStart, header, 4)) return -1;
  const int64_t unpacked = static_cast<uint32_t>(LittleEndian32(header));
  // Example: a stored size of 10 leaves 6 packed bytes, so any stated size above 6 * 256 + 64 =
  // 1600 returns -1.
  if (unpacked > kMaxUnpackedSize || unpacked > (int64_t{entry.storedSize} - 4) * kMaxExpansion + 64) return -1;
  return unpacked;
}

bool UnpackEntry(const ByteSource& source, const PackageEntry& entry, uint8_t* out, size_t outSize) {
  if (!EnsureLzo() || StatedUnpackedSize(source, entry) != static_cast<int64_t>(outSize)) return false;
  const size_t packedSize = static_cast<size_t>(entry.storedSize) - 4;
  // Read whole 32-bit words, as the format's writer pads them.
  std::vector<uint8_t> packed((packedSize + 3) & ~size_t{3});
  if (!source.Read(entry.dataStart + 4, packed.data(), packedSize)) return false;
  lzo_uint unpackedLength = outSize;
  // The safe decompressor never writes past unpackedLength, and a result shorter than outSize also
  // fails.
  const int result = lzo1x_decompress_safe(packed.data(), packedSize, out, &unpackedLength, nullptr);
  return result == LZO_E_OK && unpackedLength == outSize;
}

std::vector<uint8_t> PackEntryData(const uint8_t* data, size_t size) {
  // The worst-case output bound is reserved in advance: for 160 input bytes the vector holds 4 +
  // 160 + 10 + 67 = 241 bytes before it is trimmed to the actual packed length.
  std::vector<uint8_t> entry(4 + size + size / 16 + 64 + 3);
  for (int i = 0; i < 4; ++i) entry[i] = static_cast<uint8_t>(size >> (8 * i));
  if (!EnsureLzo()) return {};
  std::vector<uint8_t> work(LZO1X_1_MEM_COMPRESS);
  lzo_uint packedLength = 0;
  if (lzo1x_1_compress(data, size, entry.data() + 4, &packedLength, work.data()) != LZO_E_OK) return {};
  entry.resize(4 + packedLength);
  return entry;
}

}  // namespace vnt
