// The recording reader on arbitrary bytes: it must stay inside them, and a
// frame it accepts must hand out its entries, of whatever kind, without
// reading past the frame.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/input_log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vnt::platform::RecordingReader reader;
  std::string error;
  if (!reader.Open(std::vector<uint8_t>(data, data + size), error)) {
    if (error.empty()) std::abort();  // a refusal always says why
    return 0;
  }
  uint8_t buffer[256];
  for (int frames = 0; frames < 100000; ++frames) {
    const auto step = reader.NextFrame();
    if (step != vnt::platform::RecordingReader::Step::Frame) break;
    // Every entry of the frame, by asking for each kind in turn.
    for (int guard = 0; guard < 100000; ++guard) {
      const int next = reader.NextKind();
      if (next < 0) break;
      const auto kind = static_cast<vnt::platform::InputKind>(next);
      size_t got = 0;
      if (!reader.Take(kind, buffer, sizeof buffer, &got) || got > sizeof buffer) std::abort();
      std::string text;
      if (reader.NextKind() == next && !reader.TakeText(kind, text)) std::abort();
    }
  }
  return 0;
}
