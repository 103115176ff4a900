/*
 * Implements FileReader: a reader holds either a pointer to a memory block or a platform handle,
 * plus a size and a byte position that reads and writes advance. OpenReader and OpenWriter close
 * the reader first, so reusing one reader drops its previous file. Handle reads and writes are
 * made at the stored position, and ReplaceFileContents combines OpenWriter, WriteBytes and a
 * rename.
 */
#include "system/file_reader.h"

#include <cstring>
#include <string>

namespace vnt {

namespace {
// OpenReader refuses a larger file, WriteBytes fails when its end would pass this, and a handle
// read clamps its new position to it.
constexpr int64_t kMaxFileSize = 0x7FFFFFFF;  // sizes and positions are 32-bit
constexpr const char* kNewFileSuffix = ".vnt-new";
}  // namespace

std::string PlatformPath(const DynString& name) {
  std::string path(name.CStr());
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  return path;
}

bool OpenReader(FileReader& reader, const DynString& name) {
  CloseReader(reader);
  if (IsMemoryName(name.CStr())) {
    size_t size = 0;
    const uint8_t* data = ResolveMemoryName(name.CStr(), size);
    if (data == nullptr) return false;
    reader.memData = data;
    reader.size = static_cast<Int>(size);
    return true;
  }
  if (name.length == 0) return false;
  const platform::FileHandle file = platform::OpenExistingForReading(PlatformPath(name));
  if (file == platform::kNoFile) return false;
  const int64_t size = platform::FileHandleSize(file);
  // A negative size means the platform gave none; the handle is closed here because the reader has
  // not taken it.
  if (size < 0 || size > kMaxFileSize) {
    platform::CloseFileHandle(file);
    return false;
  }
  reader.handle = file;
  reader.size = static_cast<Int>(size);
  return true;
}

bool ReadBytes(FileReader& reader, void* buffer, size_t n, size_t* got) {
  if (got != nullptr) *got = 0;
  if (reader.memData != nullptr) {
    // Computed in 64 bits so a position past size gives a negative count; e.g. size 10, position
    // 7, n 5 copies 3 bytes and returns true.
    const int64_t left = int64_t{reader.size} - reader.position;
    if (left < 0) return false;
    const size_t count = n < static_cast<uint64_t>(left) ? n : static_cast<size_t>(left);
    std::memcpy(buffer, reader.memData + reader.position, count);
    reader.position += static_cast<Int>(count);
    if (got != nullptr) *got = count;
    return true;
  }
  if (reader.handle == platform::kNoFile || reader.position < 0) return false;
  const int64_t read = platform::ReadAt(reader.handle, reader.position, buffer, n);
  // The position moves by n even on a short read; e.g. size 10, position 8, n 4 reads 2 bytes,
  // leaves position 12 and returns false.
  const int64_t next = int64_t{reader.position} + static_cast<int64_t>(n);
  reader.position = static_cast<Int>(next > kMaxFileSize ? kMaxFileSize : next);
  if (read < 0) return false;
  if (got != nullptr) *got = static_cast<size_t>(read);
  return static_cast<size_t>(read) == n;
}

bool ReadInt32(FileReader& reader, Int& out) {
  uint8_t bytes[4];
  size_t got = 0;
  if (!ReadBytes(reader, bytes, 4, &got) || got != 4) return false;
  // Least significant byte first, whatever the host order; e.g. bytes 01 02 00 00 give 513.
  out = static_cast<Int>(static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                         static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24);
  return true;
}

void CloseReader(FileReader& reader) {
  // Every field returns to its default, so IsOpen is false afterwards and the reader can be opened
  // again.
  platform::CloseFileHandle(reader.handle);
  reader.handle = platform::kNoFile;
  reader.memData = nullptr;
  reader.size = 0;
  reader.position = 0;
  reader.ownedBlock.reset();
}

bool OpenWriter(FileReader& reader, const DynString& name) {
  CloseReader(reader);
  if (IsMemoryName(name.CStr()) || name.length == 0) return false;
  const std::string path = PlatformPath(name);
  platform::DeleteFile(path);
  reader.handle = platform::CreateForWriting(path);
  return reader.handle != platform::kNoFile;
}

bool WriteBytes(FileReader& reader, const void* data, size_t n) {
  if (reader.handle == platform::kNoFile || reader.position < 0) return false;
  if (int64_t{reader.position} + static_cast<int64_t>(n) > kMaxFileSize) return false;
  const int64_t written = platform::WriteAt(reader.handle, reader.position, data, n);
  if (written != static_cast<int64_t>(n)) return false;
  reader.position += static_cast<Int>(n);
  // size tracks the furthest byte written, so rewriting after a seek back leaves it unchanged.
  if (reader.position > reader.size) reader.size = reader.position;
  return true;
}

bool ReadWholeFile(const DynString& name, std::vector<uint8_t>& bytes) {
  FileReader reader;
  if (!OpenReader(reader, name)) return false;
  bytes.resize(static_cast<size_t>(reader.size));
  size_t got = 0;
  const bool read = ReadBytes(reader, bytes.data(), bytes.size(), &got) && got == bytes.size();
  CloseReader(reader);
  return read;
}

bool ReplaceFileContents(const std::string& path, const void* data, size_t size) {
  const std::string newPath = path + kNewFileSuffix;
  FileReader writer;
  bool written = OpenWriter(writer, DynString(newPath.c_str()));
  if (written) written = WriteBytes(writer, data, size);
  CloseReader(writer);
  // Any failure removes the new file, so path changes only through a successful rename.
  if (!written || !platform::RenameFile(newPath, path)) {
    platform::DeleteFile(newPath);
    return false;
  }
  return true;
}

}  // namespace vnt
