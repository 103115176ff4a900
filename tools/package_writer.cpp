/*
 * Builds a package and writes it to a file. Each entry's packed data goes into a word-aligned
 * body. A directory follows, with a length byte, the name, a 32-bit offset and the stored size for
 * each entry, and a zero byte at its end. The three magic bytes and a 32-bit directory offset
 * close the package. Offsets count either from the package end (negative) or from a start
 * position, which WritePackage takes from the size of the file being appended to.
 */
#include "package_writer.h"

#include <fstream>
#include <iterator>

#include "system/package_format.h"

namespace vnt::tools {

namespace {

// Writes the low 32 bits, least significant byte first; a negative FromEnd offset is stored as its
// two's-complement bits.
void Put32(std::vector<uint8_t>& out, int64_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(static_cast<uint64_t>(value) >> (8 * i)));
}

}  // namespace

bool ReadInputFile(const std::string& path, PackageInput& entry) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  entry.data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // Only bad() is tested, since reaching end of file is the normal way for the read to stop.
  if (in.bad()) return false;
  const size_t slash = path.find_last_of("/\\");
  entry.name = slash == std::string::npos ? path : path.substr(slash + 1);
  // Both separators count. A path ending in one gives an empty name and fails, and names over 255
  // bytes fail because the directory stores the length in one byte.
  return !entry.name.empty() && entry.name.size() <= 255;
}

std::vector<uint8_t> BuildPackage(const std::vector<PackageInput>& entries, OffsetBase base, int64_t startOffset) {
  std::vector<uint8_t> body;
  std::vector<int64_t> starts;
  std::vector<size_t> storedSizes;
  for (const PackageInput& entry : entries) {
    const std::vector<uint8_t> packed = PackEntryData(entry.data.data(), entry.data.size());
    // Offsets are first relative to the body, because the package's size and position are not yet
    // known; the stored size is the packed size.
    starts.push_back(static_cast<int64_t>(body.size()));
    storedSizes.push_back(packed.size());
    body.insert(body.end(), packed.begin(), packed.end());
    while (body.size() % 4 != 0) body.push_back(0);  // entries start on whole words
  }
  const int64_t directoryStart = static_cast<int64_t>(body.size());
  std::vector<uint8_t> directory;
  for (size_t i = 0; i < entries.size(); ++i) {
    directory.push_back(static_cast<uint8_t>(entries[i].name.size()));
    directory.insert(directory.end(), entries[i].name.begin(), entries[i].name.end());
    Put32(directory, starts[i]);  // fixed below once the total size is known
    Put32(directory, static_cast<int64_t>(storedSizes[i]));
  }
  directory.push_back(0);
  // For example, a 12-byte body and one entry named "a.png" give a 15-byte directory (1 + 5 + 8 +
  // 1), so total is 27 plus the trailer.
  const int64_t total = directoryStart + static_cast<int64_t>(directory.size()) + kPackageTrailerSize;
  // Rewrite the data offsets for the chosen base.
  size_t at = 0;
  for (size_t i = 0; i < entries.size(); ++i) {
    // Skips the length byte and the name to land on the offset field, then steps over offset and
    // size. With FromEnd, an entry at body offset 0 in a 40-byte package gets -40.
    at += 1 + entries[i].name.size();
    const int64_t offset = base == OffsetBase::FromEnd ? starts[i] - total : startOffset + starts[i];
    for (int b = 0; b < 4; ++b) directory[at + b] = static_cast<uint8_t>(static_cast<uint64_t>(offset) >> (8 * b));
    at += 8;
  }
  std::vector<uint8_t> package = body;
  package.insert(package.end(), directory.begin(), directory.end());
  package.insert(package.end(), kPackageMagic, kPackageMagic + 3);
  // The directory offset uses the same base as the entry offsets.
  Put32(package, base == OffsetBase::FromEnd ? directoryStart - total : startOffset + directoryStart);
  return package;
}

bool WritePackage(const std::string& path, const std::vector<PackageInput>& entries, bool append, OffsetBase base,
                  std::string& error) {
  int64_t startOffset = 0;
  if (append) {
    std::ifstream existing(path, std::ios::binary | std::ios::ate);
    if (!existing) {
      error = "cannot open " + path + " to append to";
      return false;
    }
    // Opening at the end makes tellg the existing size, which becomes startOffset; FromEnd offsets
    // do not use it.
    startOffset = static_cast<int64_t>(existing.tellg());
  }
  const std::vector<uint8_t> package = BuildPackage(entries, base, startOffset);
  std::ofstream out(path, std::ios::binary | (append ? std::ios::app : std::ios::trunc));
  out.write(reinterpret_cast<const char*>(package.data()), static_cast<std::streamsize>(package.size()));
  // Closing before the check flushes the stream, so a failed final write is also reported.
  out.close();
  if (!out) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace vnt::tools
