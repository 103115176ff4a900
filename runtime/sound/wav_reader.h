// WAV files read into 16-bit samples: PCM of 8, 16, 24 or 32 bits and
// 32-bit float, one or two channels kept (the first two of more).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vnt {

struct PcmSound {
  int channels = 0;  // 1 or 2
  int rate = 0;
  std::vector<int16_t> samples;  // interleaved, whole frames
};

// Where a WAV file's samples are and what they are.
struct WavLayout {
  uint16_t tag = 0;  // 1 PCM, 3 float (the sub-format's of an extensible file)
  uint16_t channels = 0;
  uint16_t blockAlign = 0;
  uint16_t bits = 0;
  uint32_t rate = 0;
  size_t dataOffset = 0;
  size_t frames = 0;  // whole frames of the data chunk
};

// Finds and checks the format and the data of a WAV file: false for
// anything but a RIFF WAVE file of an accepted format with data.
bool FindWavData(const uint8_t* data, size_t size, WavLayout& layout);
// The file's samples as 16-bit, one or two channels.
bool ReadWav(const uint8_t* data, size_t size, PcmSound& sound);

}  // namespace vnt
