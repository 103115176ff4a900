/*
 * Parses RIFF WAVE data held in memory. FindWavData walks the chunks, takes the format from "fmt "
 * and checks it on reaching "data". ReadWav then converts each frame to 16-bit samples through
 * Sample. A "data" chunk met before "fmt " rejects the file.
 */
#include "sound/wav_reader.h"

#include <cmath>
#include <cstring>

namespace vnt {

namespace {

constexpr uint16_t kTagPcm = 1;
constexpr uint16_t kTagFloat = 3;
constexpr uint16_t kTagExtensible = 0xFFFE;
constexpr uint32_t kHighestRate = 192000;

// Little-endian reads, whatever the host's byte order.
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t U32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }

int16_t Sample(const uint8_t* p, int bits, bool isFloat) {
  if (isFloat) {
    float f;
    std::memcpy(&f, p, 4);
    // NaN compares unequal to itself and becomes silence.
    if (!(f == f)) return 0;
    // 0.5 gives 16383.5, which lrint rounds to 16384 under the default rounding mode.
    const float scaled = std::fmax(-1.0f, std::fmin(1.0f, f)) * 32767.0f;
    return static_cast<int16_t>(std::lrint(scaled));
  }
  switch (bits) {
    // Unsigned 8-bit samples are centred on 128: 0 gives -32768 and 255 gives 32512.
    case 8: return static_cast<int16_t>((p[0] - 128) * 256);
    case 16: return static_cast<int16_t>(U16(p));
    case 24: return static_cast<int16_t>(U16(p + 1));  // the top 16 of 24 bits
    default: return static_cast<int16_t>(U16(p + 2));  // the top 16 of 32 bits
  }
}

}  // namespace

bool FindWavData(const uint8_t* data, size_t size, WavLayout& layout) {
  layout = WavLayout{};
  if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) return false;
  size_t at = 12;
  bool haveFormat = false;
  // Cannot underflow: the chunk-size check and the pad-byte test keep at at or below size.
  while (size - at >= 8) {
    const uint8_t* header = data + at;
    const uint32_t chunkSize = U32(header + 4);
    at += 8;
    if (chunkSize > size - at) return false;  // a chunk past the end: a short read
    const uint8_t* body = data + at;
    if (std::memcmp(header, "fmt ", 4) == 0) {
      // The 16 bytes hold the base fields read below.
      if (chunkSize < 16) return false;
      layout.tag = U16(body);
      layout.channels = U16(body + 2);
      layout.rate = U32(body + 4);
      layout.blockAlign = U16(body + 12);
      layout.bits = U16(body + 14);
      if (layout.tag == kTagExtensible) {
        if (chunkSize < 26) return false;
        layout.tag = U16(body + 24);  // the sub-format's first two bytes are its tag
      }
      haveFormat = true;
    } else if (std::memcmp(header, "data", 4) == 0) {
      if (!haveFormat) return false;
      const uint16_t bits = layout.bits;
      const bool pcm = layout.tag == kTagPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
      if (!(pcm || (layout.tag == kTagFloat && bits == 32))) return false;
      if (layout.channels == 0 || layout.rate == 0 || layout.rate > kHighestRate) return false;
      // Stereo 16-bit needs a block of 4; frames are stepped by blockAlign, so a mismatch rejects
      // the file.
      if (layout.blockAlign != layout.channels * (bits / 8)) return false;
      layout.dataOffset = at;
      // A trailing partial frame is dropped: 10 bytes at a block of 4 give 2 frames.
      layout.frames = chunkSize / layout.blockAlign;
      return layout.frames > 0;
    }
    at += chunkSize;
    if ((chunkSize & 1) != 0 && at < size) ++at;  // the pad byte of an odd chunk
  }
  return false;
}

bool ReadWav(const uint8_t* data, size_t size, PcmSound& sound) {
  sound = PcmSound{};
  WavLayout layout;
  if (!FindWavData(data, size, layout)) return false;
  const bool isFloat = layout.tag == kTagFloat;
  const int bytesPerSample = layout.bits / 8;
  // Files with more than two channels keep the first two; stepping by blockAlign skips the rest.
  sound.channels = layout.channels >= 2 ? 2 : 1;
  sound.rate = static_cast<int>(layout.rate);
  sound.samples.resize(layout.frames * static_cast<size_t>(sound.channels));
  for (size_t f = 0; f < layout.frames; ++f) {
    const uint8_t* frame = data + layout.dataOffset + f * layout.blockAlign;
    for (int c = 0; c < sound.channels; ++c) {
      sound.samples[f * static_cast<size_t>(sound.channels) + static_cast<size_t>(c)] =
          Sample(frame + c * bytesPerSample, layout.bits, isFloat);
    }
  }
  return true;
}

}  // namespace vnt
