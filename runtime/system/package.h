// Packages: archives of data files searched when a name is not on disk. Two
// exist; start-up names both with the executable's own path, so data packed
// onto the end of the executable is found.
#pragma once

#include <cstdint>
#include <vector>

#include "text/dyn_string.h"

namespace vnt {

struct Package {
  bool enabled = true;
  DynString packageName;
  DynString tempName;              // file an entry was last extracted to
  std::vector<uint8_t> memory;     // entry last extracted into memory
  std::vector<DynString> extra;    // further package files to search

  // Frees the memory block or deletes the temporary file, and forgets both names.
  void Release();
};

extern Package* packages[2];

// Names both packages.
void SetPackages(const DynString& path);

}  // namespace vnt
