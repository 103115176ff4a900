/*
 * Holds the generator's 256 memory words, its last batch of 256 results and three running words.
 * Seed clears all of these and starts eight mixing words from kGoldenRatio. It folds the seed in
 * during a first pass and the memory's own words in a second, then runs one batch. Each Draw runs
 * a full batch over the memory and returns only its first result. ProgramRandom gives one shared
 * generator, made on first use and seeded with 0 by its constructor.
 */
#include "text/isaac_random.h"

#include <cstring>

namespace vnt {

namespace {

constexpr uint32_t kGoldenRatio = 0x9e3779b9;

void Mix(uint32_t (&m)[8]) {
  uint32_t &a = m[0], &b = m[1], &c = m[2], &d = m[3], &e = m[4], &f = m[5], &g = m[6], &h = m[7];
  a ^= b << 11; d += a; b += c;
  b ^= c >> 2;  e += b; c += d;
  c ^= d << 8;  f += c; d += e;
  d ^= e >> 16; g += d; e += f;
  e ^= f << 10; h += e; f += g;
  f ^= g >> 4;  a += f; g += h;
  g ^= h << 8;  b += g; h += a;
  h ^= a >> 9;  c += h; a += b;
}

}  // namespace

void IsaacRandom::Seed(int32_t seed) {
  std::memset(results_, 0, sizeof results_);
  std::memset(memory_, 0, sizeof memory_);
  a_ = b_ = c_ = 0;
  uint32_t m[8];
  for (uint32_t& word : m) word = kGoldenRatio;
  for (int i = 0; i < 4; ++i) Mix(m);
  // First pass: the seed stands in for the seed array's first word of each group.
  for (int i = 0; i < 256; i += 8) {
    m[0] += static_cast<uint32_t>(seed);
    Mix(m);
    std::memcpy(&memory_[i], m, sizeof m);
  }
  // Second pass: the memory's own words spread the seed through every word.
  for (int i = 0; i < 256; i += 8) {
    for (int k = 0; k < 8; ++k) m[k] += memory_[i + k];
    Mix(m);
    std::memcpy(&memory_[i], m, sizeof m);
  }
  Draw();
}

void IsaacRandom::Batch() {
  b_ += ++c_;
  for (uint32_t i = 0; i < 256; ++i) {
    const uint32_t x = memory_[i];
    switch (i & 3) {
      case 0: a_ ^= a_ << 13; break;
      case 1: a_ ^= a_ >> 6; break;
      case 2: a_ ^= a_ << 2; break;
      default: a_ ^= a_ >> 16; break;
    }
    // The partner word sits half the array away: for i = 130 it is memory_[2].
    a_ += memory_[(i + 128) & 255];
    const uint32_t y = memory_[(x >> 2) & 255] + a_ + b_;
    memory_[i] = y;
    b_ = memory_[(y >> 10) & 255] + x;
    results_[i] = b_;
  }
}

uint32_t IsaacRandom::Draw() {
  Batch();
  return results_[0];
}

IsaacRandom& ProgramRandom() {
  static IsaacRandom generator;
  return generator;
}

}  // namespace vnt
