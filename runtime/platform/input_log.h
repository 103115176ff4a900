// Recorded runs: everything the program can observe from outside, written per
// presented frame while recording, and handed back instead of the devices and
// the clock while replaying.
//
// Each input function of the platform layer (keyboard, typed text, window
// activation, mouse, joysticks, window messages) and the runtime's clock and
// date readings pass through here: while recording their results are appended
// to the current frame as entries (a kind, a length, the bytes); while
// replaying they take the next entry of the current frame instead of asking
// the device. A program given the same results takes the same path, so it asks
// for them in the same order.
//
// The file: a 24-byte header ("VNTREC", version 1, screen width and height,
// the random seed, the number of frames, all little-endian), then one block
// per frame: its payload length (4 bytes) and its entries. Each frame is
// written and flushed when the frame is presented, so a crash loses at most
// the frame in progress; the header's frame count is written when the
// recording closes (0xFFFFFFFF until then).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vnt::platform {

enum class InputKind : uint8_t {
  Clock = 1,        // a run-time reading (8 bytes, a double)
  DateText = 2,     // a local date and time as text
  Keyboard = 3,     // the DirectInput numbers of the keys read down
  KeyText = 4,      // the text a key typed
  Active = 5,       // the window has the focus (1 byte)
  FocusReturns = 6, // the focus-return count (4 bytes)
  VirtualKey = 7,   // a virtual key read down (1 byte)
  Cursor = 8,       // the pointer in the client area (2 x 4 bytes)
  RelativeMouse = 9,   // relative movement (2 x 4 bytes)
  MouseButtons = 10,   // button bits (4 bytes)
  MouseWheel = 11,     // wheel clicks (4 bytes)
  RelativeMode = 12,   // relative mode could be set (1 byte)
  JoystickStart = 13,  // the joystick subsystem started (1 byte)
  JoystickCount = 14,  // joysticks opened (4 bytes)
  JoystickName = 15,   // a joystick's name
  Joystick = 16,       // a joystick reading (1 byte ok + the reading)
  Message = 17,        // a window message or none (1 byte + 4 + 8 + 8 bytes)
  FrameWait = 18,      // the frame wait slept and pumped the messages again (1 byte)
};

constexpr uint16_t kRecordingVersion = 1;
constexpr size_t kRecordingHeaderSize = 24;
constexpr uint32_t kFrameCountOpen = 0xFFFFFFFFu;
// A frame block larger than this is taken as a damaged file.
constexpr uint32_t kMaxFrameBytes = 64u << 20;

struct RecordingHeader {
  uint16_t version = kRecordingVersion;
  int32_t width = 0;
  int32_t height = 0;
  int32_t seed = 0;
  uint32_t frames = kFrameCountOpen;
};

// Reading a recording held in memory; used for replays and by the fuzzer.
class RecordingReader {
 public:
  // Takes the bytes and checks the header: false with a reason for data
  // that is not a recording or of a newer version.
  bool Open(std::vector<uint8_t> bytes, std::string& error);
  const RecordingHeader& Header() const { return header_; }
  enum class Step { Frame, End, Truncated };
  // Moves to the next frame block: End when there is none (the recording's
  // end), Truncated when the block is cut short or damaged.
  Step NextFrame();
  // The next entry of the current frame when it is of this kind: its bytes
  // (at most `size` are copied) and true; false when the frame has no more
  // entries or the next one is of another kind (it is then left in place).
  bool Take(InputKind kind, void* data, size_t size, size_t* got = nullptr);
  // The same for a text entry.
  bool TakeText(InputKind kind, std::string& text);
  // The kind of the current frame's next entry, -1 when it has no more.
  int NextKind() const;
  // Frames read so far (the number of the current one).
  uint32_t FramesRead() const { return framesRead_; }

 private:
  bool Peek(InputKind& kind, size_t& length) const;

  std::vector<uint8_t> bytes_;
  RecordingHeader header_;
  size_t next_ = kRecordingHeaderSize;  // the next frame block
  size_t at_ = 0;                       // the next entry of the current frame
  size_t end_ = 0;                      // the end of the current frame
  uint32_t framesRead_ = 0;
};

bool Recording();
bool Replaying();

// Starts writing a recording to `path`; false with a reason when the file
// cannot be made.
bool StartRecording(const std::string& path, const RecordingHeader& header, std::string& error);
// Starts a replay of the recording at `path`; false with a reason (no such
// file, not a recording, a newer version). The header is the recording's.
bool StartReplay(const std::string& path, RecordingHeader& header, std::string& error);
// The random seed of the run: written into the recording's header.
void RecordSeed(int32_t seed);

// The end of a frame. Recording: the frame's entries are written and
// flushed (a failed write is reported once and the recording stops).
// Replaying: the next frame's entries are taken up; End when the recording
// has no more, Truncated (with a reason) when its next frame is damaged.
enum class FrameAdvance { Continue, End, Truncated };
FrameAdvance AdvanceLoggedFrame(std::string& error);
// Closes the recording (its header gets the frame count; what was read since
// the last frame is kept as a last block) or ends the replay.
void StopInputLog();
// Closes the recording at a presented frame that ends the run: nothing read
// after it is kept, so its replay ends at that frame too.
void StopInputLogAtFrame();

// What the input functions use. Record: appends an entry to the current frame.
void LogEntry(InputKind kind, const void* data, size_t size);
void LogText(InputKind kind, const std::string& text);
// Replay: the next entry's bytes when it is of this kind; otherwise `data`
// is left as it is and the frame is reported once as asking for input that
// was not recorded.
void ReplayEntry(InputKind kind, void* data, size_t size);
std::string ReplayText(InputKind kind);
// A replayed value: the recorded one, or `fallback` where none was recorded.
template <typename T>
T Replayed(InputKind kind, T fallback) {
  T value = fallback;
  ReplayEntry(kind, &value, sizeof value);
  return value;
}
// Passes a value through the log: recorded while recording, the recorded one
// while replaying, itself otherwise.
template <typename T>
T Logged(InputKind kind, T value) {
  if (Replaying()) return Replayed(kind, value);
  if (Recording()) LogEntry(kind, &value, sizeof value);
  return value;
}

// A close request made during a replay (the window's close, the only real
// input a replay takes); cleared when taken.
void NoteReplayCloseRequest();
bool TakeReplayCloseRequest();

}  // namespace vnt::platform
