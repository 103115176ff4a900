/*
 * Resolves data names against the two package slots. ResolveFile first frees the slot's previous
 * extraction, then tries the name as it is. Only when that fails does it look up the base name in
 * the package file, through FileByteSource and the package-format functions. A matching entry is
 * unpacked into a MemoryBlock, which either stays owned by the package under a memory name or is
 * written to a temporary file that the package deletes on its next release.
 */
#include "system/package.h"

#include <string>

#include "platform/platform.h"
#include "system/file_reader.h"
#include "system/package_format.h"

namespace vnt {

Package* packages[2] = {nullptr, nullptr};

namespace {

class FileByteSource : public ByteSource {
 public:
  // The file's size is read once, when the source is made, and is not refreshed afterwards.
  explicit FileByteSource(platform::FileHandle file) : file_(file), size_(platform::FileHandleSize(file)) {}
  int64_t Size() const override { return size_; }
  bool Read(int64_t offset, void* out, size_t n) const override {
    return offset >= 0 && platform::ReadAt(file_, offset, out, n) == static_cast<int64_t>(n);
  }

 private:
  platform::FileHandle file_;
  int64_t size_;
};

// Only the text after the last '/' or '\\' is compared with entry names: "data/img/a.png" looks up
// "a.png", and a name ending in a separator gives an empty base.
std::string BaseName(const char* name) {
  const char* base = name;
  for (const char* c = name; *c != '\0'; ++c) {
    if (*c == '/' || *c == '\\') base = c + 1;
  }
  return base;
}

// Unpacks an entry into a new block; an entry that does not unpack gives an
// empty block.
std::unique_ptr<MemoryBlock> Extract(const ByteSource& source, const PackageEntry& entry) {
  const int64_t size = StatedUnpackedSize(source, entry);
  // A negative stated size gives a zero-size block, and a failed unpack shrinks the block to zero,
  // so callers always receive a block.
  if (size < 0) return std::make_unique<MemoryBlock>(0);
  auto block = std::make_unique<MemoryBlock>(static_cast<size_t>(size));
  if (!UnpackEntry(source, entry, block->data(), block->size())) block->Shrink(0);
  return block;
}

bool WriteWholeFile(const std::string& path, const MemoryBlock& block) {
  // Deleting first makes the created file start empty instead of keeping bytes from an earlier,
  // longer extraction.
  platform::DeleteFile(path);
  const platform::FileHandle file = platform::CreateForWriting(path);
  if (file == platform::kNoFile) return false;
  const bool written = platform::WriteAt(file, 0, block.data(), block.size()) == static_cast<int64_t>(block.size());
  platform::CloseFileHandle(file);
  return written;
}

}  // namespace

void Package::ReleaseExtraction() {
  memBlock.reset();
  if (tempName.length > 0) platform::DeleteFile(tempName.CStr());
  tempName = "";
}

void Package::Release() {
  ReleaseExtraction();
  extra.clear();
  packageName = "";
}

DynString PackageTempFileName(const char* entryName, int32_t dataOffset, int32_t storedSize) {
  // Only the lowest byte of each number counts: a data offset of 0x1234 (low byte 52, 52 % 26 = 0)
  // gives 'A', and a stored size of 300 (low byte 44, 44 % 26 = 18) gives 'S', so the suffix is
  // "sbxAS".
  const char suffix[] = {'s', 'b', 'x', static_cast<char>('A' + static_cast<uint8_t>(dataOffset) % 26),
                         static_cast<char>('A' + static_cast<uint8_t>(storedSize) % 26), '\0'};
  return DynString(entryName) + suffix;
}

void ResolveFile(Package* package, const DynString& name, DynString& resultName, bool toMemory) {
  // Freeing comes first, so the block or temporary file from the previous call on this package is
  // gone after this call, unless the caller took the block with TakeExtraction.
  if (package != nullptr) package->ReleaseExtraction();
  if (name.length == 0) {
    resultName = "";
    return;
  }
  resultName = name;
  FileReader probe;
  // A name that opens directly, as a disk file or a live memory name, is returned unchanged and
  // the package is not read.
  if (OpenReader(probe, name)) return;
  if (package == nullptr || !package->enabled || package->packageName.length == 0) return;

  const platform::FileHandle file = platform::OpenExistingForReading(PlatformPath(package->packageName));
  if (file == platform::kNoFile) return;
  const FileByteSource source(file);
  PackageEntry entry;
  // The stated-size check skips entries whose data lies outside the file or whose size is
  // impossible, and resultName then stays the plain name.
  if (FindPackageEntry(source, BaseName(name.CStr()), entry) && StatedUnpackedSize(source, entry) >= 0) {
    std::unique_ptr<MemoryBlock> block = Extract(source, entry);
    if (toMemory) {
      // The name is taken before the move, and moving the unique_ptr does not move the bytes, so
      // the name stays valid while memBlock holds the block.
      resultName = block->Name();
      package->memBlock = std::move(block);
    } else {
      const DynString tempFile = DynString(platform::TempDirectory().c_str()) +
                                 PackageTempFileName(entry.name.c_str(), entry.dataOffset, entry.storedSize);
      if (WriteWholeFile(tempFile.CStr(), *block)) {
        package->tempName = tempFile;
        resultName = tempFile;
      }
    }
  }
  platform::CloseFileHandle(file);
}

DynString SetPackages(const DynString& name1, const DynString& name2) {
  const DynString* names[2] = {&name1, &name2};
  for (int i = 0; i < 2; ++i) {
    Package* package = packages[i];
    // An empty slot is skipped; each filled slot is released before it is re-enabled and renamed.
    if (package == nullptr) continue;
    package->Release();
    package->enabled = true;
    package->packageName = *names[i];
  }
  return name2;
}

}  // namespace vnt
