/*
 * Routes and answers what machines send the host. Messages are fanned out, or forwarded by player
 * id to the owning connection. Joins get the next id, while leaves and closed connections remove
 * players and record their ids. Queries are answered from the player vector. Each reply goes back
 * on the connection the request came on, addressed to the requester's from id.
 */
#include "net/session_host.h"

#include <cstring>

namespace vnt {

namespace {

// One above kLastPlayerId (0xFF00 is 65280); players with ids at or above it are not counted.
constexpr uint32_t kIdLimit = 0xFF00;
constexpr const char* kNoData = "NO_DATA";

Packet Reply(uint8_t kind, uint16_t to, const std::string& payload) {
  Packet p;
  p.kind = kind;
  p.to = to;
  p.from = 0;
  p.payload = payload;
  return p;
}

}  // namespace

void SessionHostTable::Handle(const Packet& packet, int connection, std::vector<Outgoing>& out) {
  if (packet.kind == kMessage) {
    // A broadcast becomes one copy per non-query player other than the sender, each addressed to
    // that player's own id.
    if (packet.to == kToEverybody) {
      for (const HostPlayer& p : players_) {
        if (p.query || p.id == packet.from) continue;
        Packet copy = packet;
        copy.to = static_cast<uint16_t>(p.id);
        out.push_back({p.connection, std::move(copy)});
      }
      return;
    }
    for (const HostPlayer& p : players_) {
      if (p.id == packet.to) {
        out.push_back({p.connection, packet});
        return;
      }
    }
    return;  // nobody of that id: dropped
  }
  // Packets of other kinds are taken only when addressed to the host, with to equal to 0.
  if (packet.to != 0) return;
  switch (packet.kind) {
    case kJoin: {
      // A join shorter than the 148-byte payload, or one that arrives after ids have passed
      // kLastPlayerId, is ignored without a reply. Ids count up from 101 and are not reused until
      // Clear. The query flag sits at byte 6 and the name at offset 8, as JoinPayload writes them.
      if (packet.payload.size() < kJoinPayloadSize || nextId_ > kLastPlayerId) return;
      HostPlayer player;
      player.connection = connection;
      player.id = nextId_++;
      player.query = packet.payload[6] != 0;
      char name[kPlayerNameSize];
      std::memcpy(name, packet.payload.data() + 8, kPlayerNameSize);
      name[kPlayerNameSize - 1] = '\0';  // a name without its NUL gets one
      player.name = name;
      players_.push_back(player);
      out.push_back({connection, Reply(kIdAssigned, static_cast<uint16_t>(player.id), "")});
      return;
    }
    case kLeave:
      Remove(packet.from);
      return;
    case kCountPlayers: {
      uint16_t count = 0;
      for (const HostPlayer& p : players_) count += !p.query && p.id != 0 && p.id < kIdLimit;
      out.push_back({connection, Reply(kCountPlayers, packet.from, U16Payload(count))});
      return;
    }
    // The index counts only non-query players, in join order. With players 101 (query), 102 and
    // 103, index 0 gives 102, index 1 gives 103 and index 2 gives 0.
    case kPlayerIdAt: {
      const uint16_t index = PayloadU16(packet.payload);
      uint16_t found = 0, seen = 0;
      for (const HostPlayer& p : players_) {
        if (p.query) continue;
        if (seen++ == index) {
          found = static_cast<uint16_t>(p.id);
          break;
        }
      }
      out.push_back({connection, Reply(kPlayerIdAt, packet.from, U16Payload(found))});
      return;
    }
    // An unknown id is answered with the text NO_DATA.
    case kPlayerName: {
      const uint16_t id = PayloadU16(packet.payload);
      std::string name = kNoData;
      for (const HostPlayer& p : players_) {
        if (p.id == id) {
          name = p.name;
          break;
        }
      }
      out.push_back({connection, Reply(kPlayerName, packet.from, name)});
      return;
    }
    case kHostAlive:
      out.push_back({connection, Reply(kHostAlive, packet.from, U16Payload(1))});
      return;
    default:
      return;
  }
}

void SessionHostTable::Remove(uint32_t id) {
  for (auto it = players_.begin(); it != players_.end(); ++it) {
    if (it->id == id) {
      departures_.push_back(id);
      players_.erase(it);
      return;
    }
  }
}

void SessionHostTable::ConnectionClosed(int connection) {
  for (auto it = players_.begin(); it != players_.end();) {
    if (it->connection == connection) {
      departures_.push_back(it->id);
      it = players_.erase(it);
    } else {
      ++it;
    }
  }
}

// Departures come out newest first.
uint32_t SessionHostTable::TakeDeparted() {
  if (departures_.empty()) return 0;
  const uint32_t id = departures_.back();
  departures_.pop_back();
  return id;
}

void SessionHostTable::Clear() {
  players_.clear();
  departures_.clear();
  nextId_ = 101;
}

}  // namespace vnt
