/*
 * Records input to a file and replays it, with one mode at a time held in file-level state. While
 * recording, LogEntry appends entries (a kind byte, a 16-bit length, then the bytes) to an
 * in-memory frame. Each AdvanceLoggedFrame writes that frame as a length-prefixed block and
 * flushes it. The header's frame count holds an open marker until a stop rewrites it, and one last
 * block follows. Replay loads the whole file into a RecordingReader: NextFrame checks one block,
 * and Take and TakeText hand out its entries in order.
 */
#include "platform/input_log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace vnt::platform {

// Entries and headers are copied byte for byte: the format is little-endian,
// as every machine the runtime builds for is.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "recordings are little-endian");

namespace {

constexpr char kMagic[6] = {'V', 'N', 'T', 'R', 'E', 'C'};
constexpr size_t kEntryHead = 3;  // kind, 16-bit length
// This is the largest size a 16-bit length can describe.
constexpr size_t kMaxEntry = 0xFFFF;

enum class Mode { Off, Recording, Replaying };
Mode mode = Mode::Off;

// Recording.
std::FILE* output = nullptr;
std::string outputPath;
RecordingHeader writtenHeader;
std::vector<uint8_t> frame;  // the entries of the frame in progress
uint32_t framesWritten = 0;

// Replaying.
RecordingReader reader;
// Set by a frame's first shortfall, so each frame reports at most once; every frame advance clears
// it.
bool shortfallReported = false;
// A one-shot flag: TakeReplayCloseRequest returns it and clears it.
bool closeRequested = false;

// Layout: magic at 0, version at 6, width at 8, height at 12, seed at 16, frame count at 20, and
// the rest of the header zero.
void PutHeader(uint8_t (&out)[kRecordingHeaderSize], const RecordingHeader& h) {
  std::memset(out, 0, sizeof out);
  std::memcpy(out, kMagic, sizeof kMagic);
  std::memcpy(out + 6, &h.version, 2);
  std::memcpy(out + 8, &h.width, 4);
  std::memcpy(out + 12, &h.height, 4);
  std::memcpy(out + 16, &h.seed, 4);
  std::memcpy(out + 20, &h.frames, 4);
}

void StopWriting(const char* what) {
  std::fprintf(stderr, "Recording to %s stopped: %s\n", outputPath.c_str(), what);
  std::fflush(stderr);
  std::fclose(output);
  output = nullptr;
  // What was flushed stays in the file, and with the mode Off, later logging and frame advances do
  // nothing.
  mode = Mode::Off;
}

// Writes the header again in place (frame count, seed), then returns to the end.
bool RewriteHeader() {
  uint8_t head[kRecordingHeaderSize];
  PutHeader(head, writtenHeader);
  return std::fseek(output, 0, SEEK_SET) == 0 && std::fwrite(head, 1, sizeof head, output) == sizeof head &&
         std::fseek(output, 0, SEEK_END) == 0 && std::fflush(output) == 0;
}

bool WriteFrame() {
  // A block is a 4-byte length and then the entries; an empty frame is still written as a zero
  // length.
  const auto length = static_cast<uint32_t>(frame.size());
  const bool ok = std::fwrite(&length, 1, 4, output) == 4 &&
                  (frame.empty() || std::fwrite(frame.data(), 1, frame.size(), output) == frame.size()) &&
                  std::fflush(output) == 0;
  // The frame is emptied even on failure, but only a successful write is counted.
  frame.clear();
  if (ok) ++framesWritten;
  return ok;
}

}  // namespace

bool RecordingReader::Open(std::vector<uint8_t> bytes, std::string& error) {
  bytes_ = std::move(bytes);
  next_ = kRecordingHeaderSize;
  at_ = end_ = 0;
  framesRead_ = 0;
  if (bytes_.size() < kRecordingHeaderSize || std::memcmp(bytes_.data(), kMagic, sizeof kMagic) != 0) {
    error = "not a recording";
    return false;
  }
  std::memcpy(&header_.version, bytes_.data() + 6, 2);
  std::memcpy(&header_.width, bytes_.data() + 8, 4);
  std::memcpy(&header_.height, bytes_.data() + 12, 4);
  std::memcpy(&header_.seed, bytes_.data() + 16, 4);
  std::memcpy(&header_.frames, bytes_.data() + 20, 4);
  // Version 0 and versions newer than this runtime's are refused.
  if (header_.version == 0 || header_.version > kRecordingVersion) {
    error = "recording version " + std::to_string(header_.version) + ", this runtime reads version " +
            std::to_string(kRecordingVersion);
    return false;
  }
  return true;
}

RecordingReader::Step RecordingReader::NextFrame() {
  // Setting at_ = end_ leaves nothing to take, so after End or Truncated, Peek fails.
  at_ = end_ = next_;
  if (next_ >= bytes_.size()) {
    // Fewer frames than a closed recording announced: its last ones are missing.
    if (header_.frames != kFrameCountOpen && framesRead_ < header_.frames) return Step::Truncated;
    return Step::End;
  }
  // A closed recording has its presented frames and then one block of what
  // was read after the last of them (the read that ended the program).
  if (header_.frames != kFrameCountOpen && framesRead_ > header_.frames) return Step::End;
  if (bytes_.size() - next_ < 4) return Step::Truncated;
  uint32_t length = 0;
  std::memcpy(&length, bytes_.data() + next_, 4);
  if (length > kMaxFrameBytes || bytes_.size() - next_ - 4 < length) return Step::Truncated;
  // Take a closed recording announcing 3 frames. Once framesRead_ is 3, an empty closing block
  // ends the replay here, while a non-empty one is read as a fourth block and the call after it
  // returns End.
  if (header_.frames != kFrameCountOpen && framesRead_ == header_.frames && length == 0) return Step::End;
  at_ = next_ + 4;
  end_ = at_ + length;
  // Every entry must lie whole inside the block.
  for (size_t p = at_; p < end_;) {
    if (end_ - p < kEntryHead) return Step::Truncated;
    uint16_t size = 0;
    std::memcpy(&size, bytes_.data() + p + 1, 2);
    if (end_ - p - kEntryHead < size) return Step::Truncated;
    p += kEntryHead + size;
  }
  next_ = end_;
  ++framesRead_;
  return Step::Frame;
}

bool RecordingReader::Peek(InputKind& kind, size_t& length) const {
  if (at_ + kEntryHead > end_) return false;
  kind = static_cast<InputKind>(bytes_[at_]);
  uint16_t size = 0;
  std::memcpy(&size, bytes_.data() + at_ + 1, 2);
  length = size;
  return true;
}

int RecordingReader::NextKind() const {
  InputKind kind;
  size_t length = 0;
  return Peek(kind, length) ? static_cast<int>(kind) : -1;
}

bool RecordingReader::Take(InputKind kind, void* data, size_t size, size_t* got) {
  InputKind next;
  size_t length = 0;
  // A kind mismatch consumes nothing and writes nothing, so the entry stays for a request of its
  // kind.
  if (!Peek(next, length) || next != kind) return false;
  // A longer entry copies only `size` bytes but is skipped whole; `got` tells how many bytes came.
  const size_t copied = length < size ? length : size;
  if (copied > 0) std::memcpy(data, bytes_.data() + at_ + kEntryHead, copied);
  if (got != nullptr) *got = copied;
  at_ += kEntryHead + length;
  return true;
}

bool RecordingReader::TakeText(InputKind kind, std::string& text) {
  InputKind next;
  size_t length = 0;
  if (!Peek(next, length) || next != kind) return false;
  text.assign(reinterpret_cast<const char*>(bytes_.data() + at_ + kEntryHead), length);
  at_ += kEntryHead + length;
  return true;
}

bool Recording() { return mode == Mode::Recording; }
bool Replaying() { return mode == Mode::Replaying; }

bool StartRecording(const std::string& path, const RecordingHeader& header, std::string& error) {
  // A recording already in progress is closed with its final block first.
  StopInputLog();
  output = std::fopen(path.c_str(), "wb");
  if (output == nullptr) {
    error = std::strerror(errno);
    return false;
  }
  outputPath = path;
  writtenHeader = header;
  writtenHeader.version = kRecordingVersion;
  // With the open marker, the reader reads blocks until the file ends, and a partly written last
  // block gives Truncated.
  writtenHeader.frames = kFrameCountOpen;
  uint8_t head[kRecordingHeaderSize];
  PutHeader(head, writtenHeader);
  if (std::fwrite(head, 1, sizeof head, output) != sizeof head || std::fflush(output) != 0) {
    error = std::strerror(errno);
    std::fclose(output);
    output = nullptr;
    return false;
  }
  frame.clear();
  framesWritten = 0;
  mode = Mode::Recording;
  return true;
}

bool StartReplay(const std::string& path, RecordingHeader& header, std::string& error) {
  StopInputLog();
  std::FILE* in = std::fopen(path.c_str(), "rb");
  if (in == nullptr) {
    error = std::strerror(errno);
    return false;
  }
  std::vector<uint8_t> bytes;
  uint8_t chunk[65536];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, in)) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
  std::fclose(in);
  // On failure the mode stays Off, as StopInputLog left it.
  if (!reader.Open(std::move(bytes), error)) return false;
  header = reader.Header();
  shortfallReported = false;
  closeRequested = false;
  mode = Mode::Replaying;
  // The entries made before the first frame was presented: start-up's.
  if (reader.NextFrame() == RecordingReader::Step::Truncated) {
    error = "truncated at frame 1";
    mode = Mode::Off;
    return false;
  }
  return true;
}

void RecordSeed(int32_t seed) {
  if (mode != Mode::Recording) return;
  writtenHeader.seed = seed;
  // The header is rewritten at once, so the seed is in the file even if recording later stops on
  // an error.
  if (!RewriteHeader()) StopWriting(std::strerror(errno));
}

FrameAdvance AdvanceLoggedFrame(std::string& error) {
  if (mode == Mode::Recording) {
    if (!WriteFrame()) StopWriting(std::strerror(errno));
    return FrameAdvance::Continue;
  }
  if (mode != Mode::Replaying) return FrameAdvance::Continue;
  shortfallReported = false;
  switch (reader.NextFrame()) {
    case RecordingReader::Step::Frame: return FrameAdvance::Continue;
    case RecordingReader::Step::End: return FrameAdvance::End;
    case RecordingReader::Step::Truncated: break;
  }
  // FramesRead has not counted the bad block, so the message names the next number.
  error = "truncated at frame " + std::to_string(reader.FramesRead() + 1);
  return FrameAdvance::Truncated;
}

void StopInputLog() {
  if (mode == Mode::Recording && output != nullptr) {
    // The header counts the presented frames; what was read after the last
    // of them (the read that ended the program) follows as one more block.
    writtenHeader.frames = framesWritten;
    // The entries logged since the last frame advance become the closing block, which the reader
    // reads after the counted frames.
    const bool ok = WriteFrame();
    if (!ok || !RewriteHeader()) {
      StopWriting(std::strerror(errno));
    } else {
      std::fclose(output);
      output = nullptr;
    }
  }
  mode = Mode::Off;
}

void StopInputLogAtFrame() {
  // Entries logged since the last advance are dropped, and the empty closing block makes the
  // reader stop at the counted frames.
  frame.clear();
  if (mode == Mode::Recording && output != nullptr) {
    writtenHeader.frames = framesWritten;
    const uint32_t none = 0;  // the closing block: empty
    if (std::fwrite(&none, 1, 4, output) != 4 || !RewriteHeader()) {
      StopWriting(std::strerror(errno));
    } else {
      std::fclose(output);
      output = nullptr;
    }
  }
  mode = Mode::Off;
}

void LogEntry(InputKind kind, const void* data, size_t size) {
  if (mode != Mode::Recording) return;
  // Data longer than 65535 bytes keeps only its first 65535, so the stored length and bytes agree.
  if (size > kMaxEntry) size = kMaxEntry;
  const auto length = static_cast<uint16_t>(size);
  frame.push_back(static_cast<uint8_t>(kind));
  frame.push_back(static_cast<uint8_t>(length & 0xFF));
  frame.push_back(static_cast<uint8_t>(length >> 8));
  const auto* bytes = static_cast<const uint8_t*>(data);
  frame.insert(frame.end(), bytes, bytes + size);
}

void LogText(InputKind kind, const std::string& text) { LogEntry(kind, text.data(), text.size()); }

namespace {
void ReportShortfall(InputKind kind) {
  if (shortfallReported) return;
  shortfallReported = true;
  const int next = reader.NextKind();
  std::fprintf(stderr,
               "Replay: frame %u asks for input that was not recorded (entry kind %d, the recording has %s%d there); "
               "the run may differ\n",
               reader.FramesRead(), static_cast<int>(kind), next < 0 ? "none, " : "", next < 0 ? 0 : next);
  std::fflush(stderr);
}
}  // namespace

void ReplayEntry(InputKind kind, void* data, size_t size) {
  if (mode != Mode::Replaying) return;
  if (!reader.Take(kind, data, size)) ReportShortfall(kind);
}

std::string ReplayText(InputKind kind) {
  std::string text;
  // The text is empty when not replaying or when the entry is missing.
  if (mode == Mode::Replaying && !reader.TakeText(kind, text)) ReportShortfall(kind);
  return text;
}

void NoteReplayCloseRequest() { closeRequested = true; }

bool TakeReplayCloseRequest() {
  const bool requested = closeRequested;
  closeRequested = false;
  return requested;
}

}  // namespace vnt::platform
