/*
 * Builds and keeps the cipher's key schedule. The constructor copies the initial tables and XORs
 * the cycled key into the 18 P words. It then encrypts a zero block over and over, chaining each
 * output pair into the next two P words and then into every S entry, so each step already uses the
 * tables updated so far. EncryptBlock runs 16 rounds of F with P[0..15] and ends with P[16] and
 * P[17]; DecryptBlock takes the same steps with P reversed.
 */
#include "text/blowfish.h"

#include <cstring>
#include <utility>

namespace vnt {

Blowfish::Blowfish(const uint8_t* key, size_t length) {
  std::memcpy(p_, kBlowfishInitialP, sizeof p_);
  std::memcpy(s_, kBlowfishInitialS, sizeof s_);
  size_t at = 0;
  for (uint32_t& word : p_) {
    uint32_t data = 0;
    for (int i = 0; i < 4; ++i) {
      // A 3-byte key k0 k1 k2 gives the words k0k1k2k0, k1k2k0k1 and so on.
      data = (data << 8) | key[at];
      at = (at + 1) % length;
    }
    word ^= data;
  }
  uint32_t left = 0, right = 0;
  for (int i = 0; i < 18; i += 2) {
    EncryptBlock(left, right);
    p_[i] = left;
    p_[i + 1] = right;
  }
  for (auto& box : s_) {
    for (int i = 0; i < 256; i += 2) {
      EncryptBlock(left, right);
      box[i] = left;
      box[i + 1] = right;
    }
  }
}

uint32_t Blowfish::F(uint32_t x) const {
  return ((s_[0][x >> 24] + s_[1][(x >> 16) & 0xFF]) ^ s_[2][(x >> 8) & 0xFF]) + s_[3][x & 0xFF];
}

void Blowfish::EncryptBlock(uint32_t& left, uint32_t& right) const {
  uint32_t l = left, r = right;
  for (int i = 0; i < 16; ++i) {
    l ^= p_[i];
    r ^= F(l);
    std::swap(l, r);
  }
  std::swap(l, r);
  r ^= p_[16];
  l ^= p_[17];
  left = l;
  right = r;
}

void Blowfish::DecryptBlock(uint32_t& left, uint32_t& right) const {
  uint32_t l = left, r = right;
  for (int i = 17; i > 1; --i) {
    l ^= p_[i];
    r ^= F(l);
    std::swap(l, r);
  }
  std::swap(l, r);
  r ^= p_[1];
  l ^= p_[0];
  left = l;
  right = r;
}

}  // namespace vnt
