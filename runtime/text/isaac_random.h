// ISAAC (Bob Jenkins' published generator): the language's random numbers.
#pragma once

#include <cstdint>

namespace vnt {

class IsaacRandom {
 public:
  IsaacRandom() { Seed(0); }
  // Clears the state, runs the initialisation with the seed added into the
  // first mixing word of every group of eight in the first pass, then draws once.
  void Seed(int32_t seed);
  // One complete batch of 256 results; returns the first.
  uint32_t Draw();

 private:
  void Batch();
  uint32_t results_[256];
  uint32_t memory_[256];
  uint32_t a_, b_, c_;
};

IsaacRandom& ProgramRandom();

}  // namespace vnt
