/*
 * Encodes packets as a 7-byte little-endian header followed by the payload, and builds join and
 * 16-bit payloads. PacketReader splits a connection's byte stream back into packets, keeping
 * unread bytes between Add calls.
 */
#include "net/session_protocol.h"

#include <cstring>

namespace vnt {

std::string EncodePacket(uint8_t kind, uint16_t to, uint16_t from, const std::string& payload) {
  std::string bytes(kPacketHeaderSize + payload.size(), '\0');
  // The length is cut to 16 bits, and callers keep payloads within kMaxPayload. For example, 300
  // bytes gives byte 1 = 44 and byte 2 = 1.
  const auto length = static_cast<uint16_t>(payload.size());
  bytes[0] = static_cast<char>(kind);
  bytes[1] = static_cast<char>(length & 255);
  bytes[2] = static_cast<char>(length >> 8);
  bytes[3] = static_cast<char>(to & 255);
  bytes[4] = static_cast<char>(to >> 8);
  bytes[5] = static_cast<char>(from & 255);
  bytes[6] = static_cast<char>(from >> 8);
  if (!payload.empty()) std::memcpy(&bytes[kPacketHeaderSize], payload.data(), payload.size());
  return bytes;
}

std::string JoinPayload(const std::string& name, bool query) {
  std::string payload(kJoinPayloadSize, '\0');
  const int32_t socket = -1;
  const int16_t id = -2;
  // socket and id are copied in this machine's byte order; the host reads only byte 6 and the name
  // at offset 8.
  std::memcpy(&payload[0], &socket, 4);
  std::memcpy(&payload[4], &id, 2);
  payload[6] = query ? 1 : 0;
  payload[7] = 0;
  // At most 127 name bytes are copied, so byte 135 and the 12 bytes after the name stay 0.
  std::memcpy(&payload[8], name.data(), std::min(name.size(), kPlayerNameSize - 1));
  return payload;
}

uint16_t PayloadU16(const std::string& payload) {
  const uint8_t low = payload.size() > 0 ? static_cast<uint8_t>(payload[0]) : 0;
  const uint8_t high = payload.size() > 1 ? static_cast<uint8_t>(payload[1]) : 0;
  return static_cast<uint16_t>(low | high << 8);
}

std::string U16Payload(uint16_t value) {
  return std::string{static_cast<char>(value & 255), static_cast<char>(value >> 8)};
}

void PacketReader::Add(const uint8_t* data, size_t size) {
  // Once every stored byte has been taken, the buffer starts over instead of growing.
  if (start_ > 0 && start_ == bytes_.size()) {
    bytes_.clear();
    start_ = 0;
  }
  bytes_.insert(bytes_.end(), data, data + size);
}

bool PacketReader::Next(Packet& packet) {
  for (;;) {
    // An oversized payload may span several Add calls. Its bytes are dropped as they arrive, and
    // Next returns false until all of them are gone.
    if (skipping_ > 0) {
      const size_t drop = std::min(skipping_, bytes_.size() - start_);
      start_ += drop;
      skipping_ -= drop;
      if (skipping_ > 0) return false;
    }
    if (bytes_.size() - start_ < kPacketHeaderSize) break;
    const uint8_t* h = bytes_.data() + start_;
    const size_t length = static_cast<size_t>(h[1] | h[2] << 8);
    // For example, a header announcing 2000 bytes is dropped and skipping_ becomes 2000, so the
    // next header is read 2000 bytes later.
    if (length > kMaxPayload) {
      start_ += kPacketHeaderSize;
      skipping_ = length;
      continue;
    }
    if (bytes_.size() - start_ < kPacketHeaderSize + length) break;
    packet.kind = h[0];
    packet.to = static_cast<uint16_t>(h[3] | h[4] << 8);
    packet.from = static_cast<uint16_t>(h[5] | h[6] << 8);
    packet.payload.assign(reinterpret_cast<const char*>(h) + kPacketHeaderSize, length);
    start_ += kPacketHeaderSize + length;
    // Consumed bytes are erased only when they pass 64 KiB and make up more than half the buffer,
    // which keeps erasing rare.
    if (start_ > 65536 && start_ * 2 > bytes_.size()) {
      bytes_.erase(bytes_.begin(), bytes_.begin() + static_cast<long>(start_));
      start_ = 0;
    }
    return true;
  }
  return false;
}

}  // namespace vnt
