// State of the client-server message session: the sockets, the player
// records and the worker thread that serves them, behind one lock.
#pragma once

#include <atomic>
#include <mutex>
#include <vector>

#include "core/types.h"

namespace vnt {

constexpr Int kFirstPlayerId = 101;

struct PlayerRecord {
  Int id = 0;
  int socket = -1;
};

class NetSession {
 public:
  NetSession();
  ~NetSession();
  NetSession(const NetSession&) = delete;
  NetSession& operator=(const NetSession&) = delete;

  // Stops the session thread (polling every 50 ms until it reports stopped),
  // closes both sockets and returns to the initial state.
  void Close();

  std::mutex lock;
  Int nextPlayerId = kFirstPlayerId;
  int listenSocket = -1;
  int serverSocket = -1;
  std::vector<PlayerRecord> players;
  std::atomic<bool> threadRunning{false};
  std::atomic<bool> stopRequested{false};

 private:
  void Reset();
};

extern NetSession* netSession;

}  // namespace vnt
