// The host's table of every player in the session and its answers to what
// machines send it. Connections are named by numbers the session thread
// gives them; the table only says where each packet goes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "net/session_protocol.h"

namespace vnt {

struct HostPlayer {
  uint32_t id = 0;
  int connection = -1;
  bool query = false;
  std::string name;
};

struct Outgoing {
  int connection;
  Packet packet;
};

class SessionHostTable {
 public:
  // A packet that came from a machine on `connection`; what it causes to be
  // sent is appended to `out`.
  void Handle(const Packet& packet, int connection, std::vector<Outgoing>& out);
  // Every player of a closed connection leaves.
  void ConnectionClosed(int connection);
  // The most recent departure, removed; 0 when none.
  uint32_t TakeDeparted();
  void Clear();
  const std::vector<HostPlayer>& Players() const { return players_; }

 private:
  void Remove(uint32_t id);
  std::vector<HostPlayer> players_;
  std::vector<uint32_t> departures_;
  uint32_t nextId_ = 101;
};

}  // namespace vnt
