// Writing packages (used by vntpack and by the tests that build fixtures).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vnt::tools {

struct PackageInput {
  std::string name;  // entry name (a base name)
  std::vector<uint8_t> data;
};

// Where the directory and data offsets count from.
enum class OffsetBase { FromEnd, FromStart };

// Reads a file; the entry is named by its base name.
bool ReadInputFile(const std::string& path, PackageInput& entry);
// The bytes of a package holding the entries. With FromStart, offsets count
// from `startOffset`, the package's position in the file it ends up in.
std::vector<uint8_t> BuildPackage(const std::vector<PackageInput>& entries, OffsetBase base,
                                  int64_t startOffset = 0);
// Writes a package to `path`, or appends it to the existing file there.
bool WritePackage(const std::string& path, const std::vector<PackageInput>& entries, bool append, OffsetBase base,
                  std::string& error);

}  // namespace vnt::tools
