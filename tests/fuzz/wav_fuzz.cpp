// The WAV reader on arbitrary bytes: it must stay inside the input, and what
// it accepts holds whole frames of one or two channels at a sane rate.
#include <cstdint>
#include <cstdlib>

#include "sound/wav_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vnt::PcmSound sound;
  if (!vnt::ReadWav(data, size, sound)) return 0;
  if (sound.channels < 1 || sound.channels > 2) std::abort();
  if (sound.rate < 1 || sound.rate > 192000) std::abort();
  if (sound.samples.empty() || sound.samples.size() % static_cast<size_t>(sound.channels) != 0) std::abort();
  return 0;
}
