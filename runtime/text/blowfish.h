// The Blowfish block cipher (Bruce Schneier's published design), used by the
// text encryption commands.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vnt {

extern const uint32_t kBlowfishInitialP[18];
extern const uint32_t kBlowfishInitialS[4][256];

class Blowfish {
 public:
  // Expands a key of 1 to 56 (or more; only 72 bytes matter) bytes, cycled.
  Blowfish(const uint8_t* key, size_t length);
  void EncryptBlock(uint32_t& left, uint32_t& right) const;
  void DecryptBlock(uint32_t& left, uint32_t& right) const;

 private:
  uint32_t F(uint32_t x) const;
  uint32_t p_[18];
  uint32_t s_[4][256];
};

}  // namespace vnt
