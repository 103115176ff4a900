// libFuzzer target for the package reader: any bytes, read as a package, must
// be answered with "no match" or an unpacked block, never with a read outside
// the input (AddressSanitizer watches every access).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "system/package_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Copy into a buffer of exactly `size` bytes so that any overread is caught.
  std::vector<uint8_t> bytes(data, data + size);
  vnt::MemoryByteSource source(bytes.data(), bytes.size());
  std::vector<vnt::PackageEntry> entries = vnt::ListPackageEntries(source);
  vnt::PackageEntry entry;
  if (vnt::FindPackageEntry(source, "x", entry)) entries.push_back(entry);
  for (const vnt::PackageEntry& e : entries) {
    const int64_t unpacked = vnt::StatedUnpackedSize(source, e);
    if (unpacked < 0 || unpacked > (1 << 24)) continue;
    std::vector<uint8_t> out(static_cast<size_t>(unpacked));
    vnt::UnpackEntry(source, e, out.data(), out.size());
  }
  return 0;
}
