// A client-server message session: one machine hosts on a TCP port, others
// join; every machine creates named players whose ids the host gives out,
// and players send texts to one player or to all. All socket work happens on
// the session's own thread, which waits in poll() and is woken by the
// commands; commands that need an answer wait on a condition variable.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/dyn_string.h"
#include "base/types.h"
#include "net/session_host.h"
#include "net/session_protocol.h"

namespace vnt {

constexpr Int kDefaultSessionPort = 27910;
constexpr size_t kMaxJoinedMachines = 128;  // besides the host's own connection

struct LocalPlayer {
  int32_t id = -2;  // -2 created, -4 join sent, else the id the host gave
  bool query = false;
  std::string name;
  std::deque<Packet> inbox;
};

class NetSession {
 public:
  NetSession();
  ~NetSession();
  NetSession(const NetSession&) = delete;
  NetSession& operator=(const NetSession&) = delete;

  Int Host(Int port);
  Int Join(const DynString& host, Int port);
  // 0, or -1 when the socket layer was not started.
  Int End();
  bool Active();
  void SetJoinable(bool joinable);
  Int AddPlayer(const DynString& name);
  Int RemovePlayer(Int id);
  Int Send(Int from, Int to, const DynString& text);
  DynString Receive(Int id);
  Int LastSender();
  Int PlayerCount();
  Int PlayerIdAt(Int index);
  DynString PlayerName(Int id);
  Int TakeDeparted();
  // At shutdown: every local player with an id leaves, then the session ends.
  void Close();

 private:
  struct Connection {
    int id;      // the number the host table knows it by
    Int slot;
    bool own;    // the host's loop-back connection to itself
    PacketReader reader;
  };

  Int Reset(bool freePlayers);
  void StartThread();
  void Run();
  bool SendOnServer(const std::string& bytes);
  // A query: sends the request and waits up to 5 s for the host's reply.
  bool Ask(uint8_t kind, const std::string& payload, Packet& reply);
  bool EnsureQueryPlayer();
  // Steps of the thread.
  void SendPendingJoins();
  bool ReadServer();
  void AcceptMachine();
  bool ReadClient(Connection& c, std::vector<Outgoing>& out);
  void FromHost(const Packet& p);  // what the host sent this machine
  void Deliver(std::vector<Outgoing>& out);
  bool Wait(const std::function<bool()>& done);

  std::mutex lock_;
  std::condition_variable changed_;
  std::mutex sendLock_;  // one packet at a time on the server socket
  bool isHost_ = false;
  bool running_ = false;
  bool stopRequested_ = true;
  bool acceptJoins_ = true;
  bool netStarted_ = false;  // this session holds one start of the socket layer
  int32_t queryId_ = 0;
  Int listenSlot_ = -1;
  Int serverSlot_ = -1;
  Int lastSender_ = 0;
  std::list<LocalPlayer> players_;
  std::deque<Packet> replies_;
  SessionHostTable table_;
  std::thread thread_;
  int wake_ = -1;
  // The session thread's own.
  std::vector<Connection> clients_;
  PacketReader serverReader_;
  int nextConnection_ = 1;
};

extern NetSession* netSession;

}  // namespace vnt

// Hosts a session on the TCP port (0: 27910): 1, or 0 when it cannot.
Int SessionHost(Int port);
// Joins the session hosted at host:port (0: 27910): 1, or 0 when no host answers.
Int SessionJoin(const DynString& host, Int port);
// Ends this machine's part in the session: 0, or -1 without a socket layer.
Int SessionEnd();
// 1 while this machine hosts or has joined a session, else 0.
Int SessionIsActive();
// Whether the host lets further machines join (non-zero: yes).
void SessionSetJoinable(Int joinable);
// Creates a player of this machine: the id the host gives it (101 on), or 0.
Int SessionAddPlayer(const DynString& name);
// Removes a local player from the session: its id, or 0 when that fails.
Int SessionRemovePlayer(Int id);
// Sends a text of up to 1024 bytes from a local player to player `to` (0:
// every other player): non-zero when it went out.
Int SessionSend(Int from, Int to, const DynString& text);
// The next text that came for a local player, "" when none waits.
DynString SessionReceive(Int id);
// The player who sent the text SessionReceive gave last.
Int SessionLastSender();
// How many players the session has, as the host counts them.
Int SessionPlayerCount();
// The id of the session's player at a position of the host's table, or 0.
Int SessionPlayerIdAt(Int index);
// A player's name, "" for an unknown id.
DynString SessionPlayerName(Int id);
// On the host: the id of a player that left since the last call, or 0.
Int SessionTakeDeparted();
