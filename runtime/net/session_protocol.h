// The session wire protocol: 7-byte headers (kind, u16 length, u16 to, u16
// from, little-endian) and payloads of at most 1024 bytes, and the reader that
// takes whole packets out of the bytes a connection delivers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vnt {

constexpr size_t kPacketHeaderSize = 7;
constexpr size_t kMaxPayload = 1024;
constexpr size_t kJoinPayloadSize = 148;
constexpr size_t kPlayerNameSize = 128;
constexpr uint16_t kToEverybody = 0xFFFF;
constexpr uint32_t kLastPlayerId = 65279;

enum PacketKind : uint8_t {
  kJoin = 1,
  kIdAssigned = 2,
  kMessage = 3,
  kLeave = 4,
  kCountPlayers = 101,
  kPlayerIdAt = 102,
  kPlayerName = 103,
  kHostAlive = 104,
};

struct Packet {
  uint8_t kind = 0;
  uint16_t to = 0;
  uint16_t from = 0;
  std::string payload;  // at most kMaxPayload bytes
};

// Header and payload in one buffer, so that a packet goes out in one send.
std::string EncodePacket(uint8_t kind, uint16_t to, uint16_t from, const std::string& payload);
// The 148-byte join payload: socket -1, id -2, the query flag, 0, the name in
// 128 bytes (cut to 127, NUL-padded), 12 zero bytes.
std::string JoinPayload(const std::string& name, bool query);
// A u16 of a payload (missing bytes read as 0).
uint16_t PayloadU16(const std::string& payload);
std::string U16Payload(uint16_t value);

// Collects a connection's bytes and hands out the whole packets in them.
// A header announcing more than 1024 bytes has its payload skipped, so the
// stream stays in step.
class PacketReader {
 public:
  void Add(const uint8_t* data, size_t size);
  // The next whole packet, if one has arrived.
  bool Next(Packet& packet);

 private:
  std::vector<uint8_t> bytes_;
  size_t start_ = 0;
  size_t skipping_ = 0;  // payload bytes of an oversized packet still to drop
};

}  // namespace vnt
