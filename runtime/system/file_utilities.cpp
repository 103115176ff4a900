/*
 * Whole-file operations on FileReader and the platform layer: CopyFile streams the source through
 * a stack buffer into a writer, existence and length come from opening a reader, and the path
 * calls pass through PlatformPath.
 */
#include "system/file_utilities.h"

#include "base/error_codes.h"
#include "base/program_end.h"
#include "base/runtime_state.h"
#include "platform/platform.h"
#include "system/file_reader.h"

namespace {
constexpr size_t kCopyBlock = 4096;
}  // namespace

Int CopyFile(const DynString& source, const DynString& target) {
  using namespace vnt;
  FileReader in;
  FileReader out;
  if (!OpenReader(in, source) || !OpenWriter(out, target)) {
    CloseReader(in);
    SetErrorCode(kErrorNoSuchFile);
    return 0;
  }
  uint8_t block[kCopyBlock];
  bool copied = true;
  while (in.position < in.size) {
    // At most 4096 bytes a pass; e.g. 10000 bytes copy as 4096, 4096 and 1808.
    const size_t want = std::min(kCopyBlock, static_cast<size_t>(in.size - in.position));
    size_t got = 0;
    if (!ReadBytes(in, block, want, &got) || got != want || !WriteBytes(out, block, got)) {
      copied = false;
      break;
    }
  }
  CloseReader(in);
  CloseReader(out);
  if (!copied) {
    // The partial target is deleted; unlike an open failure, this sets no error code.
    platform::DeleteFile(PlatformPath(target));
    return 0;
  }
  return 1;
}

Int DeleteFile(const DynString& name) { return vnt::platform::DeleteFile(vnt::PlatformPath(name)) ? 1 : 0; }

Int FileExists(const DynString& name) {
  vnt::FileReader reader;
  return vnt::OpenReader(reader, name) ? 1 : 0;
}

Int FileLength(const DynString& name) {
  // Cleared first, so a zero-length file can be told apart from a failure by errorCode.
  errorCode = 0;
  vnt::FileReader reader;
  if (!vnt::OpenReader(reader, name)) {
    SetErrorCode(vnt::kErrorNoSuchFile);
    return 0;
  }
  return reader.size;
}

Int IsDirectory(const DynString& name) { return vnt::platform::IsDirectoryPath(vnt::PlatformPath(name)) ? 1 : 0; }

Int CreateDirectory(const DynString& name) { return vnt::platform::MakeDirectory(vnt::PlatformPath(name)) ? 1 : 0; }

DynString CurrentDirectory() {
  DynString directory(vnt::platform::CurrentDirectory().c_str());
  ToForwardSlashes(directory);
  // An empty directory still gets '/', so the result always ends in a slash.
  if (directory.length == 0 || directory.data[directory.length - 1] != '/') directory += "/";
  return directory;
}

void ToForwardSlashes(DynString& text) {
  for (uint32_t i = 0; i < text.length; ++i) {
    if (text.data[i] == '\\') text.data[i] = '/';
  }
}
