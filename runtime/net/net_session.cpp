#include "net/net_session.h"

#include "platform/platform.h"

namespace vnt {

NetSession* netSession = nullptr;

namespace {
constexpr int kStopPollMs = 50;
}  // namespace

NetSession::NetSession() { Reset(); }

NetSession::~NetSession() { Close(); }

void NetSession::Close() {
  stopRequested = true;
  while (threadRunning) platform::SleepMilliseconds(kStopPollMs);
  std::lock_guard<std::mutex> guard(lock);
  for (int* socket : {&listenSocket, &serverSocket}) {
    if (*socket >= 0) platform::CloseSocket(*socket);
    *socket = -1;
  }
  Reset();
}

void NetSession::Reset() {
  nextPlayerId = kFirstPlayerId;
  listenSocket = -1;
  serverSocket = -1;
  players.clear();
  players.shrink_to_fit();
  stopRequested = false;
}

}  // namespace vnt
