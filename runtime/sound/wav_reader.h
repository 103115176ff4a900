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

// False for anything but a RIFF WAVE file of an accepted format with data.
bool ReadWav(const uint8_t* data, size_t size, PcmSound& sound);

}  // namespace vnt
