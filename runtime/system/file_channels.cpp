#include "system/file_channels.h"

#include <cstring>

#include "base/error_codes.h"
#include "base/program_end.h"
#include "base/runtime_state.h"
#include "system/package.h"

namespace vnt {

FileReader fileChannels[kChannelCount];

namespace {

constexpr size_t kMaxLine = 1023;   // characters a line read returns at most
constexpr size_t kLineChunk = 64;   // bytes a file line read takes at a time

// The channel, or the runtime error exit with error 7 for a number outside 0..7.
FileReader& Channel(Int channel) {
  if (channel < 0 || channel >= kChannelCount) RaiseRuntimeError(kErrorOutOfMemory);
  return fileChannels[channel];
}

void ReadExactly(Int channel, void* buffer, size_t n) {
  size_t got = 0;
  if (!ReadBytes(Channel(channel), buffer, n, &got) || got != n) RaiseRuntimeError(kErrorNoSuchFile);
}

void WriteExactly(Int channel, const void* data, size_t n) {
  if (!WriteBytes(Channel(channel), data, n)) RaiseRuntimeError(kErrorNoSuchFile);
}

template <typename T>
T ReadLittleEndian(Int channel) {
  uint8_t bytes[sizeof(T)];
  ReadExactly(channel, bytes, sizeof bytes);
  uint64_t bits = 0;
  for (size_t i = 0; i < sizeof(T); ++i) bits |= static_cast<uint64_t>(bytes[i]) << (8 * i);
  T value;
  if constexpr (sizeof(T) == 1) {
    value = static_cast<T>(bits);
  } else {
    const auto narrow = static_cast<std::conditional_t<sizeof(T) == 2, uint16_t,
                                                       std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>>>(bits);
    std::memcpy(&value, &narrow, sizeof value);
  }
  return value;
}

template <typename T>
void WriteLittleEndian(Int channel, T value) {
  uint8_t bytes[sizeof(T)];
  uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof value);
  for (size_t i = 0; i < sizeof(T); ++i) bytes[i] = static_cast<uint8_t>(bits >> (8 * i));
  WriteExactly(channel, bytes, sizeof bytes);
}

// Reads one line into `line` (without its line ending); false when not one
// byte could be read. A line longer than 1023 characters comes in pieces of
// 1023. A line ending (LF or CR LF) right after a full piece belongs to that
// piece and is consumed with it, so it does not read as an extra empty line.
// A carriage return is dropped only where it ends the line (before the line
// feed or the end of the data), never where a piece is cut.
bool TakeLine(FileReader& reader, std::string& line) {
  line.clear();
  bool any = false;
  bool ended = false;  // a line feed or the end of the data closed the line
  uint8_t chunk[kLineChunk];
  while (line.size() < kMaxLine) {
    const size_t want = std::min(kLineChunk, kMaxLine - line.size());
    const Int start = reader.position;
    size_t got = 0;
    ReadBytes(reader, chunk, want, &got);
    reader.position = start;
    if (got == 0) {
      ended = true;
      break;
    }
    any = true;
    const void* feed = std::memchr(chunk, '\n', got);
    if (feed != nullptr) {
      const size_t used = static_cast<size_t>(static_cast<const uint8_t*>(feed) - chunk);
      line.append(reinterpret_cast<const char*>(chunk), used);
      reader.position = start + static_cast<Int>(used + 1);  // continue right after the line feed
      ended = true;
      break;
    }
    line.append(reinterpret_cast<const char*>(chunk), got);
    reader.position = start + static_cast<Int>(got);
  }
  if (!ended) {
    // A full piece: look at what follows it.
    const Int start = reader.position;
    uint8_t next[2] = {0, 0};
    size_t got = 0;
    ReadBytes(reader, next, 2, &got);
    reader.position = start;
    if (got == 0) {
      ended = true;
    } else if (next[0] == '\n') {
      reader.position = start + 1;
      ended = true;
    } else if (got == 2 && next[0] == '\r' && next[1] == '\n') {
      reader.position = start + 2;
      return any;  // the CR LF after the piece is its line ending; the piece keeps its characters
    }
  }
  if (ended && !line.empty() && line.back() == '\r') line.pop_back();
  return any;
}

}  // namespace

void CloseAllFileChannels() {
  for (FileReader& channel : fileChannels) CloseReader(channel);
}

}  // namespace vnt

using vnt::Channel;

Int FreeChannel() {
  for (Int channel = 0; channel < vnt::kChannelCount; ++channel) {
    if (!vnt::fileChannels[channel].IsOpen()) return channel;
  }
  return -1;
}

Int OpenFile(Int channel, const DynString& name, Int mode) {
  using namespace vnt;
  errorCode = 0;
  FileReader& reader = Channel(channel);
  CloseReader(reader);
  bool opened = false;
  if (mode > 0) {
    DynString resolved;
    ResolveFile(packages[0], name, resolved, true);
    opened = OpenReader(reader, resolved);
    // A package member lives in the package's extraction, which the next
    // resolve replaces: the channel takes the block over for as long as it is open.
    if (opened && packages[0] != nullptr && packages[0]->memBlock != nullptr) {
      reader.ownedBlock = packages[0]->TakeExtraction();
    }
  } else if (!IsMemoryName(name.CStr()) && name.length > 0) {
    const std::string path = PlatformPath(name);
    if (mode == 0) {
      platform::DeleteFile(path);
      reader.handle = platform::CreateForWriting(path);
    } else {
      reader.handle = platform::OpenForAppending(path);
      const int64_t size = platform::FileHandleSize(reader.handle);
      if (reader.handle != platform::kNoFile && (size < 0 || size > 0x7FFFFFFF)) {
        CloseReader(reader);
      } else if (reader.handle != platform::kNoFile) {
        reader.size = reader.position = static_cast<Int>(size);
      }
    }
    opened = reader.handle != platform::kNoFile;
  }
  if (!opened) {
    SetErrorCode(kErrorNoSuchFile);
    return 0;
  }
  return 1;
}

void CloseFile(Int channel) {
  CloseReader(Channel(channel));
  errorCode = 0;
}

Int EndOfFile(Int channel) {
  const vnt::FileReader& reader = Channel(channel);
  return reader.size <= reader.position ? 1 : 0;
}

Int FilePosition(Int channel) { return Channel(channel).position; }

void SeekFile(Int channel, Int offset, Int mode) {
  vnt::FileReader& reader = Channel(channel);
  if (!reader.IsOpen()) return;
  int64_t target = offset;
  if (mode > 0) target += reader.position;
  if (mode < 0) target += reader.size;
  // Positions are 32-bit and never negative.
  reader.position = static_cast<Int>(target < 0 ? 0 : (target > 0x7FFFFFFF ? 0x7FFFFFFF : target));
}

Int ReadInt8(Int channel) { return vnt::ReadLittleEndian<int8_t>(channel); }
Int ReadUInt8(Int channel) { return vnt::ReadLittleEndian<uint8_t>(channel); }
Int ReadInt16(Int channel) { return vnt::ReadLittleEndian<int16_t>(channel); }
Int ReadUInt16(Int channel) { return vnt::ReadLittleEndian<uint16_t>(channel); }
Int ReadInt32(Int channel) { return vnt::ReadLittleEndian<int32_t>(channel); }
Num ReadFloat32(Int channel) { return vnt::ReadLittleEndian<float>(channel); }
Num ReadFloat64(Int channel) { return vnt::ReadLittleEndian<double>(channel); }

void ReadBytesText(Int channel, DynString& text, Int count) {
  if (count < 1) {
    text = "";
    return;
  }
  DynString bytes;
  char* buffer = bytes.GetBuffer(static_cast<uint32_t>(count) + 32);
  std::memset(buffer, 0, bytes.capacity);
  vnt::ReadExactly(channel, buffer, static_cast<size_t>(count));
  bytes.length = static_cast<uint32_t>(count);  // NUL bytes inside are kept
  text.Swap(bytes);
}

void ReadLine(Int channel, DynString& text) {
  std::string line;
  if (!vnt::TakeLine(Channel(channel), line)) RaiseRuntimeError(vnt::kErrorNoSuchFile);
  char* buffer = text.GetBuffer(1024);
  std::memset(buffer, 0, text.capacity);
  std::memcpy(buffer, line.data(), line.size());
  text.length = static_cast<uint32_t>(std::strlen(buffer));  // up to the first NUL
}

Num ReadLineNum(Int channel) {
  DynString line;
  ReadLine(channel, line);
  return line.ToNum();
}

Int ReadLineInt(Int channel) {
  DynString line;
  ReadLine(channel, line);
  return line.ToInt();
}

void WriteUInt8(Int channel, Int value) { vnt::WriteLittleEndian(channel, static_cast<uint8_t>(value)); }
void WriteInt16(Int channel, Int value) { vnt::WriteLittleEndian(channel, static_cast<uint16_t>(value)); }
void WriteInt32(Int channel, Int value) { vnt::WriteLittleEndian(channel, static_cast<uint32_t>(value)); }
void WriteFloat32(Int channel, Num value) { vnt::WriteLittleEndian(channel, static_cast<float>(value)); }
void WriteFloat64(Int channel, Num value) { vnt::WriteLittleEndian(channel, value); }
void WriteText(Int channel, const DynString& text) { vnt::WriteExactly(channel, text.data, text.length); }
void WriteLine(Int channel, const DynString& text) { WriteText(channel, text + "\r\n"); }
void WriteLineNum(Int channel, Num value) { WriteLine(channel, DynString(value)); }
void WriteLineInt(Int channel, Int value) { WriteLine(channel, DynString(value)); }
