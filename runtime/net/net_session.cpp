/*
 * Runs a message session over TCP. Host listens on a port and also connects to itself, and Join
 * connects to a remote host; both then start one thread (Run) that owns every socket read, the
 * host's list of connections and their packet readers. Caller commands change shared state only
 * under lock_, send through SendOnServer under sendLock_, and signal the wake event. The thread
 * sends pending joins and reads the server socket into FromHost. On the host it also reads each
 * machine's packets into SessionHostTable, and Deliver writes the resulting packets back. Commands
 * that need an answer wait on changed_ for up to five seconds, and Reset stops and joins the
 * thread before it closes any socket.
 */
#include "net/net_session.h"

#include <chrono>
#include <cstring>
#include <functional>
#include <iterator>

#include "net/sockets.h"
#include "platform/platform.h"

namespace vnt {

NetSession* netSession = nullptr;

namespace {

constexpr int kConnectLimitMs = 5000;
constexpr auto kAnswerLimit = std::chrono::seconds(5);
constexpr size_t kReadBlock = 65536;

// Ids the host table can give out run from 1 to kLastPlayerId, so 0 and the -2 and -4 states of
// LocalPlayer all fall outside.
bool AssignedId(int32_t id) { return id >= 1 && id <= static_cast<int32_t>(kLastPlayerId); }

// Copies every byte, NULs included, into a buffer one byte longer for a closing NUL, and sets
// length to the full byte count rather than to the first NUL.
DynString Text(const std::string& bytes) {
  DynString text;
  char* buffer = text.GetBuffer(static_cast<uint32_t>(bytes.size()) + 1);
  std::memcpy(buffer, bytes.data(), bytes.size());
  buffer[bytes.size()] = '\0';
  text.length = static_cast<uint32_t>(bytes.size());
  return text;
}

}  // namespace

NetSession::NetSession() : wake_(platform::CreateWakeEvent()) {}

NetSession::~NetSession() {
  Reset(true);
  platform::CloseWakeEvent(wake_);
}

// Stops the thread first by setting the stop flag and signalling the wake event, which makes a
// blocking poll return. Only then does it close both sockets and give back this session's start of
// the socket layer. Returns NetShutdown's result, or -1 when this session had not started the
// layer. With freePlayers false, local players, pending replies and the host table survive.
Int NetSession::Reset(bool freePlayers) {
  {
    std::lock_guard<std::mutex> guard(lock_);
    stopRequested_ = true;
  }
  platform::SignalWakeEvent(wake_);
  // The thread has finished before anything it uses is closed.
  if (thread_.joinable()) thread_.join();
  Int result = -1;
  std::lock_guard<std::mutex> guard(lock_);
  if (listenSlot_ >= 0) SocketClose(listenSlot_);
  if (serverSlot_ >= 0) SocketClose(serverSlot_);
  listenSlot_ = serverSlot_ = -1;
  if (netStarted_) {
    result = NetShutdown();
    netStarted_ = false;
  }
  // acceptJoins_ returns to its default, so a later Host accepts machines until SetJoinable says
  // otherwise.
  running_ = false;
  acceptJoins_ = true;
  queryId_ = 0;
  serverReader_ = PacketReader();
  if (freePlayers) {
    players_.clear();
    replies_.clear();
    table_.Clear();
  }
  // Wakes any command blocked in Wait; because running_ is now false, its predicate ends the wait.
  changed_.notify_all();
  return result;
}

void NetSession::StartThread() {
  {
    std::lock_guard<std::mutex> guard(lock_);
    running_ = true;
    stopRequested_ = false;
  }
  // Clearing the event before the thread starts means a signal left over from an earlier Reset
  // does not make the first poll return at once.
  platform::ClearWakeEvent(wake_);
  thread_ = std::thread([this] { Run(); });
}

Int NetSession::Host(Int port) {
  Reset(true);
  if (port < 1) port = kDefaultSessionPort;
  // NetInit returns 1 here, and netStarted_ records that Reset owes one NetShutdown.
  netStarted_ = NetInit() == 1;
  listenSlot_ = TcpListen(port);
  if (listenSlot_ < 0) {
    Reset(true);
    return 0;
  }
  // The host talks to its own host logic like any other machine.
  serverSlot_ = TcpConnect("", port, kConnectLimitMs);
  // The empty host makes TcpConnect resolve this machine's own address. The accepted end of this
  // connection becomes the own connection in AcceptMachine.
  if (serverSlot_ < 0) {
    Reset(true);
    return 0;
  }
  isHost_ = true;
  StartThread();
  return 1;
}

Int NetSession::Join(const DynString& host, Int port) {
  Reset(true);
  if (port < 1) port = kDefaultSessionPort;
  netStarted_ = NetInit() == 1;
  serverSlot_ = TcpConnect(host, port, kConnectLimitMs);
  if (serverSlot_ < 0) {
    Reset(true);
    return 0;
  }
  platform::EnableKeepAlive(SlotDescriptor(serverSlot_));
  isHost_ = false;
  // The thread must run before any query, because the answer to Ask arrives only through the
  // thread's ReadServer.
  StartThread();
  Packet reply;
  // A joined machine counts as connected only after its query player gets an id and the host
  // answers kHostAlive. Each of the two steps waits up to 5 s; on failure everything is torn down
  // and 0 returned.
  if (EnsureQueryPlayer() && Ask(kHostAlive, "", reply)) return 1;
  Reset(true);
  return 0;
}

// Keeps local players and their inboxes, whereas Close, Host and Join clear them.
Int NetSession::End() { return Reset(false); }

bool NetSession::Active() {
  std::lock_guard<std::mutex> guard(lock_);
  return running_;
}

void NetSession::SetJoinable(bool joinable) {
  {
    std::lock_guard<std::mutex> guard(lock_);
    acceptJoins_ = joinable;
  }
  platform::SignalWakeEvent(wake_);
}

// The predicate runs with lock_ held, so done may read shared state directly. Returns false on the
// 5 s timeout, or when the thread stopped before done became true.
bool NetSession::Wait(const std::function<bool()>& done) {
  std::unique_lock<std::mutex> guard(lock_);
  changed_.wait_for(guard, kAnswerLimit, [&] { return done() || !running_; });
  return done();
}

// The new player is queued with id -2 for the thread's SendPendingJoins, and the command waits
// until a kIdAssigned reply gives it an id. An empty name makes a query player named "query";
// other names are cut to 127 bytes. players_ is a std::list, so record stays valid while other
// players are added. On timeout the record is erased and 0 returned.
Int NetSession::AddPlayer(const DynString& name) {
  std::list<LocalPlayer>::iterator record;
  {
    std::lock_guard<std::mutex> guard(lock_);
    if (!running_) return 0;
    LocalPlayer player;
    player.query = name.length == 0;
    player.name = player.query ? std::string("query") : std::string(name.data, name.length);
    if (player.name.size() > kPlayerNameSize - 1) player.name.resize(kPlayerNameSize - 1);
    players_.push_back(std::move(player));
    record = std::prev(players_.end());
  }
  platform::SignalWakeEvent(wake_);
  if (Wait([&] { return AssignedId(record->id); })) {
    std::lock_guard<std::mutex> guard(lock_);
    return record->id;
  }
  std::lock_guard<std::mutex> guard(lock_);
  players_.erase(record);
  return 0;
}

// Queries go out from a query player created on first use, whose id fills the from field so the
// host addresses its reply back to it. A failed creation leaves queryId_ at 0, so the next query
// tries again.
bool NetSession::EnsureQueryPlayer() {
  {
    std::lock_guard<std::mutex> guard(lock_);
    if (queryId_ != 0) return true;
  }
  const Int id = AddPlayer(DynString());
  std::lock_guard<std::mutex> guard(lock_);
  queryId_ = id;
  return id != 0;
}

bool NetSession::SendOnServer(const std::string& bytes) {
  std::lock_guard<std::mutex> guard(sendLock_);
  return serverSlot_ >= 0 && SendAll(serverSlot_, bytes.data(), bytes.size()) == static_cast<int64_t>(bytes.size());
}

// Emptying replies_ before sending keeps a reply that arrived after an earlier query timed out
// from being taken as the answer to this one.
bool NetSession::Ask(uint8_t kind, const std::string& payload, Packet& reply) {
  uint16_t from = 0;
  {
    std::lock_guard<std::mutex> guard(lock_);
    replies_.clear();
    from = static_cast<uint16_t>(queryId_);
  }
  if (!SendOnServer(EncodePacket(kind, 0, from, payload))) return false;
  if (!Wait([&] { return !replies_.empty(); })) return false;
  std::lock_guard<std::mutex> guard(lock_);
  reply = replies_.front();
  replies_.pop_front();
  return true;
}

Int NetSession::RemovePlayer(Int id) {
  if (id == 0 || id > static_cast<Int>(kLastPlayerId)) return id - 1;
  return SendOnServer(EncodePacket(kLeave, 0, static_cast<uint16_t>(id), "")) ? id : 0;
}

Int NetSession::Send(Int from, Int to, const DynString& text) {
  // More than a payload holds would wrap the length: nothing is sent.
  if (text.length > kMaxPayload) return 0;
  // A target of 0 means every player; the host then sends one copy to each non-query player except
  // the sender.
  const uint16_t target = to == 0 ? kToEverybody : static_cast<uint16_t>(to);
  return SendOnServer(EncodePacket(kMessage, target, static_cast<uint16_t>(from), std::string(text.data, text.length)))
             ? 1
             : 0;
}

// Pops the oldest text waiting for the player with this id and records its sender for LastSender.
// An unknown id or an empty inbox gives an empty string and leaves LastSender unchanged.
DynString NetSession::Receive(Int id) {
  std::lock_guard<std::mutex> guard(lock_);
  for (LocalPlayer& p : players_) {
    if (p.id != id || p.inbox.empty()) continue;
    const Packet packet = std::move(p.inbox.front());
    p.inbox.pop_front();
    lastSender_ = packet.from;
    return Text(packet.payload);  // every byte, a NUL included
  }
  return DynString();
}

Int NetSession::LastSender() {
  std::lock_guard<std::mutex> guard(lock_);
  return lastSender_;
}

Int NetSession::PlayerCount() {
  // May first create the query player, then waits for the host's answer; any failure or timeout
  // gives 0.
  Packet reply;
  return EnsureQueryPlayer() && Ask(kCountPlayers, "", reply) ? PayloadU16(reply.payload) : 0;
}

Int NetSession::PlayerIdAt(Int index) {
  Packet reply;
  return EnsureQueryPlayer() && Ask(kPlayerIdAt, U16Payload(static_cast<uint16_t>(index)), reply)
             ? PayloadU16(reply.payload)
             : 0;
}

DynString NetSession::PlayerName(Int id) {
  Packet reply;
  if (!EnsureQueryPlayer() || !Ask(kPlayerName, U16Payload(static_cast<uint16_t>(id)), reply)) return DynString();
  // The name is taken up to the first NUL of the payload.
  return DynString(reply.payload.c_str());
}

Int NetSession::TakeDeparted() {
  std::lock_guard<std::mutex> guard(lock_);
  // Only the host keeps a player table, so a joined machine gets 0.
  return isHost_ ? static_cast<Int>(table_.TakeDeparted()) : 0;
}

// Ids are collected under lock_, and the leave packets go out after it is released, so a blocking
// send does not stall the thread. The thread is still running while they are sent, and Reset stops
// it afterwards.
void NetSession::Close() {
  std::vector<int32_t> leaving;
  {
    std::lock_guard<std::mutex> guard(lock_);
    if (running_) {
      for (const LocalPlayer& p : players_)
        if (AssignedId(p.id)) leaving.push_back(p.id);
    }
  }
  for (int32_t id : leaving) SendOnServer(EncodePacket(kLeave, 0, static_cast<uint16_t>(id), ""));
  Reset(true);
}

// ---------------------------------------------------------------- the thread

void NetSession::SendPendingJoins() {
  // Players still at -2 are marked -4 under the lock, and their joins are sent after it is
  // released. The host answers joins in order on one connection, and FromHost gives each
  // kIdAssigned to the first player at -4. Together these pair ids with players in players_ order.
  std::vector<std::string> joins;
  {
    std::lock_guard<std::mutex> guard(lock_);
    for (LocalPlayer& p : players_) {
      if (p.id != -2) continue;
      joins.push_back(EncodePacket(kJoin, 0, 0, JoinPayload(p.name, p.query)));
      p.id = -4;
    }
  }
  for (const std::string& j : joins) SendOnServer(j);
}

// A message goes to the inbox of the local player whose id the packet names, or is dropped when
// there is none. Messages notify nobody, since Receive polls rather than waits.
void NetSession::FromHost(const Packet& p) {
  std::lock_guard<std::mutex> guard(lock_);
  if (p.kind == kMessage) {
    for (LocalPlayer& player : players_) {
      if (player.id == p.to) {
        player.inbox.push_back(p);
        return;
      }
    }
    return;
  }
  // Packets of other kinds count only when they come from the host side, where from is 0.
  if (p.from != 0) return;
  if (p.kind == kIdAssigned) {
    for (LocalPlayer& player : players_) {
      if (player.id == -4) {
        player.id = p.to;
        break;
      }
    }
  } else if (p.kind >= 100) {
    // Kinds from 100 on are query answers for Ask.
    replies_.push_back(p);
  }
  changed_.notify_all();
}

// Drains everything the socket holds now, stopping when ReceiveOnce returns -2 for would-block,
// then hands each whole packet to FromHost. Returning false ends the thread.
bool NetSession::ReadServer() {
  std::vector<uint8_t> block(kReadBlock);
  for (;;) {
    const int64_t n = ReceiveOnce(serverSlot_, block.data(), block.size());
    if (n == -2) break;
    if (n <= 0) return false;  // the host closed, or an error: the session ends
    serverReader_.Add(block.data(), static_cast<size_t>(n));
  }
  for (Packet p; serverReader_.Next(p);) FromHost(p);
  return true;
}

void NetSession::AcceptMachine() {
  Int peer = 0;
  const Int slot = TcpAccept(listenSlot_, peer);
  if (slot < 0) return;
  // The +1 leaves room for the host's own connection besides the joined machines.
  if (clients_.size() >= kMaxJoinedMachines + 1) {
    SocketClose(slot);  // a full session: that machine's join ends at once
    return;
  }
  platform::EnableKeepAlive(SlotDescriptor(slot));
  // The own connection is the first one accepted whose peer port equals the local port of this
  // machine's server socket, which is its connection to itself.
  const bool own = clients_.empty() && serverSlot_ >= 0 && SlotPeerPort(slot) == SlotPort(serverSlot_);
  clients_.push_back(Connection{nextConnection_++, slot, own, PacketReader()});
}

// Drains the connection the same way as ReadServer. Its packets are then handled with lock_ held,
// because players_ and table_ are shared with the commands.
bool NetSession::ReadClient(Connection& c, std::vector<Outgoing>& out) {
  std::vector<uint8_t> block(kReadBlock);
  for (;;) {
    const int64_t n = ReceiveOnce(c.slot, block.data(), block.size());
    if (n == -2) break;
    if (n <= 0) return false;  // closed, reset or failed: the machine is gone
    c.reader.Add(block.data(), static_cast<size_t>(n));
  }
  std::lock_guard<std::mutex> guard(lock_);
  for (Packet p; c.reader.Next(p);) {
    // A message for a player of this machine goes straight to its inbox.
    bool delivered = false;
    if (p.kind == kMessage) {
      for (LocalPlayer& player : players_) {
        if (player.id == p.to) {
          player.inbox.push_back(p);
          delivered = true;
          break;
        }
      }
    }
    if (!delivered) table_.Handle(p, c.id, out);
  }
  return true;
}

// Packets for the own connection go straight to FromHost, and every other connection gets the
// encoded bytes. A packet for a connection id no longer listed is dropped.
void NetSession::Deliver(std::vector<Outgoing>& out) {
  for (Outgoing& o : out) {
    for (Connection& c : clients_) {
      if (c.id != o.connection) continue;
      if (c.own) {
        FromHost(o.packet);  // the host's own players: no trip through the socket
      } else {
        const std::string bytes = EncodePacket(o.packet.kind, o.packet.to, o.packet.from, o.packet.payload);
        SendAll(c.slot, bytes.data(), bytes.size());
      }
      break;
    }
  }
  out.clear();
}

// Each turn checks the stop flag, sends pending joins, then polls the wake event, the server
// socket, the listen socket (only when hosting and accepting) and each client. ready[] follows
// that order, so clients start at firstClient. A failed poll or a closed server socket ends the
// loop.
void NetSession::Run() {
  std::vector<Outgoing> out;
  for (;;) {
    bool accepting = false;
    {
      std::lock_guard<std::mutex> guard(lock_);
      if (stopRequested_) break;
      accepting = isHost_ && acceptJoins_;
    }
    SendPendingJoins();
    std::vector<int> descriptors = {wake_, SlotDescriptor(serverSlot_)};
    if (accepting) descriptors.push_back(SlotDescriptor(listenSlot_));
    const size_t firstClient = descriptors.size();
    for (const Connection& c : clients_) descriptors.push_back(SlotDescriptor(c.slot));
    std::vector<bool> ready;
    // The -1 limit waits without end, until the wake event, incoming data or a new connection
    // makes a descriptor ready.
    if (!platform::WaitForAnyReadable(descriptors, ready, -1)) break;
    if (ready[0]) platform::ClearWakeEvent(wake_);
    if (ready[1] && !ReadServer()) break;
    if (accepting && ready[2]) AcceptMachine();
    for (size_t i = 0; i < clients_.size() && firstClient + i < ready.size(); ++i) {
      if (!ready[firstClient + i]) continue;
      if (!ReadClient(clients_[i], out)) {
        // Every player of a closed connection leaves, each recorded.
        {
          std::lock_guard<std::mutex> guard(lock_);
          table_.ConnectionClosed(clients_[i].id);
        }
        SocketClose(clients_[i].slot);
        clients_[i].slot = -1;
      }
    }
    Deliver(out);
    // Closed connections are erased only after Deliver, so that during the loop above the indices
    // into clients_ match ready[].
    for (size_t i = 0; i < clients_.size();) {
      if (clients_[i].slot < 0) {
        clients_.erase(clients_.begin() + static_cast<long>(i));
      } else {
        ++i;
      }
    }
    changed_.notify_all();
  }
  // On exit, running_ goes false and waiters are notified, so Wait and Active see the end even
  // when the server socket closed on its own.
  for (Connection& c : clients_) SocketClose(c.slot);
  clients_.clear();
  std::lock_guard<std::mutex> guard(lock_);
  running_ = false;
  stopRequested_ = true;
  changed_.notify_all();
}

}  // namespace vnt

using namespace vnt;

// Each entry point checks netSession first and returns a fixed fallback value when it is null.
Int SessionHost(Int port) { return netSession != nullptr ? netSession->Host(port) : 0; }
Int SessionJoin(const DynString& host, Int port) { return netSession != nullptr ? netSession->Join(host, port) : 0; }
Int SessionEnd() { return netSession != nullptr ? netSession->End() : -1; }
Int SessionIsActive() { return netSession != nullptr && netSession->Active() ? 1 : 0; }
void SessionSetJoinable(Int joinable) {
  if (netSession != nullptr) netSession->SetJoinable(joinable != 0);
}
Int SessionAddPlayer(const DynString& name) { return netSession != nullptr ? netSession->AddPlayer(name) : 0; }
Int SessionRemovePlayer(Int id) { return netSession != nullptr ? netSession->RemovePlayer(id) : id - 1; }
Int SessionSend(Int from, Int to, const DynString& text) {
  return netSession != nullptr ? netSession->Send(from, to, text) : 0;
}
DynString SessionReceive(Int id) { return netSession != nullptr ? netSession->Receive(id) : DynString(); }
Int SessionLastSender() { return netSession != nullptr ? netSession->LastSender() : 0; }
Int SessionPlayerCount() { return netSession != nullptr ? netSession->PlayerCount() : 0; }
Int SessionPlayerIdAt(Int index) { return netSession != nullptr ? netSession->PlayerIdAt(index) : 0; }
DynString SessionPlayerName(Int id) { return netSession != nullptr ? netSession->PlayerName(id) : DynString(); }
Int SessionTakeDeparted() { return netSession != nullptr ? netSession->TakeDeparted() : 0; }
