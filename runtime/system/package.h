// Packages: archives of data files, searched when a name is not on disk. Two
// exist; start-up names both with the executable's own path, so data packed
// onto the end of the executable is found. Every loader resolves its names
// through the first; music and video through the second.
#pragma once

#include <memory>
#include <vector>

#include "base/dyn_string.h"
#include "system/memory_block.h"

namespace vnt {

struct Package {
  bool enabled = true;
  DynString packageName;
  DynString tempName;                              // file of the last extraction
  std::unique_ptr<MemoryBlock> memBlock;           // block of the last extraction
  std::vector<std::unique_ptr<MemoryBlock>> extra;  // further memory the package owns

  // Frees the last extraction: the memory block, or the temporary file.
  void ReleaseExtraction();
  // ReleaseExtraction, the extra memory, and both names.
  void Release();
  // Hands the last extraction's block to the caller, who keeps it alive.
  std::unique_ptr<MemoryBlock> TakeExtraction() { return std::move(memBlock); }
};

extern Package* packages[2];

// The name a loader must open for `name`: the name itself when it opens (a
// file on disk, or a memory name); otherwise the package entry with the same
// base name, unpacked to memory (a memory name) or to a temporary file; and
// when nothing matches, the name unchanged.
void ResolveFile(Package* package, const DynString& name, DynString& resultName, bool toMemory);
// Names both packages; returns the second name.
DynString SetPackages(const DynString& name1, const DynString& name2);
// The temporary file an entry unpacks to: its name, "sbx", and two letters
// from the lowest bytes of its data offset and stored size.
DynString PackageTempFileName(const char* entryName, int32_t dataOffset, int32_t storedSize);

}  // namespace vnt
