// Network sessions on loopback: hosts and clients as separate instances with
// their own threads in this process, and raw-socket peers that speak the wire
// protocol byte by byte.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/wait.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "net/net_session.h"
#include "net/session_protocol.h"
#include "net/sockets.h"
#include "support/child_process.h"
#include "support/loopback.h"

namespace {

using namespace std::chrono_literals;
using vnt::NetSession;
using vnt::test::FreeLoopbackPort;
using vnt::test::LoopbackConnect;

// The next text for a player, waiting up to two seconds for it.
std::string ReceiveSoon(NetSession& s, Int id) {
  // Exercises NetSession hosts and clients within one process on a per-test free port, along with
  // raw sockets that write encoded packets by hand. Delivery is asynchronous, so the helpers poll:
  // ReceiveSoon asks a session for a player's next text every 5 ms, and RawReceive gathers a raw
  // socket's bytes without blocking until it has a given count or two seconds pass. The tests
  // cover player ids and names, direct and broadcast texts, departures, a host's end and refusals,
  // the limit of 128 machines, a killed host process, malformed streams, and ordered delivery
  // across 128 clients.
  for (int i = 0; i < 400; ++i) {
    // An empty text means nothing is waiting; 400 tries of 5 ms give the two seconds.
    const DynString text = s.Receive(id);
    // Built from data and length, so a NUL inside the text is kept.
    if (text.length > 0) return std::string(text.data, text.length);
    std::this_thread::sleep_for(5ms);
  }
  return "";
}

// A single send whose result is not checked; MSG_NOSIGNAL keeps a closed peer from raising
// SIGPIPE.
void RawSend(int s, const std::string& bytes) { send(s, bytes.data(), bytes.size(), MSG_NOSIGNAL); }

// Bytes from a raw peer's socket, waiting up to two seconds for `count`.
std::string RawReceive(int s, size_t count) {
  std::string got;
  const auto end = std::chrono::steady_clock::now() + 2s;
  while (got.size() < count && std::chrono::steady_clock::now() < end) {
    char buffer[4096];
    // The read is capped at what is still missing, so bytes of the next packet stay in the socket
    // for the next call; with 7 wanted and 9 waiting, 7 are read.
    const ssize_t n = recv(s, buffer, std::min(sizeof buffer, count - got.size()), MSG_DONTWAIT);
    if (n > 0) {
      got.append(buffer, static_cast<size_t>(n));
    } else {
      std::this_thread::sleep_for(2ms);
    }
  }
  return got;
}

class Sessions : public ::testing::Test {
 protected:
  void SetUp() override { port_ = FreeLoopbackPort(); }
  int port_ = 0;
};

TEST_F(Sessions, DefaultPortPlayersNamesAndCount) {
  {
    NetSession host;
    // Port 0 selects the default session port, probed just below.
    ASSERT_EQ(host.Host(0), 1);
    const int raw = LoopbackConnect(vnt::kDefaultSessionPort);
    EXPECT_GE(raw, 0) << "SessionHost(0) listens on 27910";
    if (raw >= 0) close(raw);
    EXPECT_EQ(host.End(), 0);
  }
  NetSession host, client;
  ASSERT_EQ(host.Host(port_), 1);
  EXPECT_TRUE(host.Active());
  EXPECT_EQ(host.AddPlayer("a"), 101);
  ASSERT_EQ(client.Join("127.0.0.1", port_), 1);
  // The join already gave the client a query player, 102, so the next id is 103.
  EXPECT_EQ(client.AddPlayer("b"), 103) << "the client's query player took 102";
  EXPECT_EQ(client.AddPlayer("c"), 104);
  EXPECT_STREQ(client.PlayerName(103).CStr(), "b");
  EXPECT_STREQ(host.PlayerName(101).CStr(), "a");
  EXPECT_STREQ(host.PlayerName(999).CStr(), "NO_DATA");
  // Three players, a, b and c; the query player is left out of the count.
  EXPECT_EQ(host.PlayerCount(), 3) << "query players do not count";
  EXPECT_EQ(client.PlayerIdAt(0), 101);
  EXPECT_EQ(client.PlayerIdAt(2), 104);
  // An index past the players gives 0.
  EXPECT_EQ(client.PlayerIdAt(7), 0);
  const std::string longName(200, 'n');
  const Int longId = client.AddPlayer(longName.c_str());
  // A 200-byte name comes back as its first 127 bytes.
  EXPECT_EQ(std::string(client.PlayerName(longId).CStr()), std::string(127, 'n')) << "names cut to 127 bytes";
}

TEST_F(Sessions, DirectAndBroadcastTexts) {
  NetSession host, client1, client2;
  ASSERT_EQ(host.Host(port_), 1);
  ASSERT_EQ(client1.Join("127.0.0.1", port_), 1);
  ASSERT_EQ(client2.Join("127.0.0.1", port_), 1);
  const Int a = host.AddPlayer("a"), b = client1.AddPlayer("b"), c = client2.AddPlayer("c");
  ASSERT_GT(a, 0);
  ASSERT_GT(b, 0);
  ASSERT_GT(c, 0);

  EXPECT_EQ(client1.Send(b, a, "first"), 1);
  EXPECT_EQ(client1.Send(b, a, "second"), 1);
  EXPECT_EQ(ReceiveSoon(host, a), "first");
  // LastSender is the sender of the text most recently received.
  EXPECT_EQ(host.LastSender(), b);
  EXPECT_EQ(ReceiveSoon(host, a), "second");
  EXPECT_EQ(host.Send(a, c, "from the host"), 1);
  EXPECT_EQ(ReceiveSoon(client2, c), "from the host");

  // Target 0 sends to every player except the sender.
  EXPECT_EQ(client1.Send(b, 0, "to all"), 1);
  EXPECT_EQ(ReceiveSoon(host, a), "to all");
  EXPECT_EQ(ReceiveSoon(client2, c), "to all");
  // Gives a stray copy to the sender time to arrive before checking that none did.
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(client1.Receive(b).length, 0u) << "not back to the sender";
  EXPECT_EQ(host.Receive(a).length, 0u) << "an empty inbox";

  const std::string withNul("ab\0cd", 5);
  DynString text;
  // The buffer has room for 6 bytes; the length is set by hand to 5 so the text includes its NUL.
  char* buffer = text.GetBuffer(6);
  std::memcpy(buffer, withNul.data(), 5);
  text.length = 5;
  EXPECT_EQ(client1.Send(b, c, text), 1);
  EXPECT_EQ(ReceiveSoon(client2, c), withNul) << "a NUL does not cut the text";
  const std::string full(1024, 'x'), over(1025, 'x');
  EXPECT_EQ(client1.Send(b, c, full.c_str()), 1);
  EXPECT_EQ(ReceiveSoon(client2, c), full);
  // 1024 bytes is accepted and 1025 refused, with 0 as the result.
  EXPECT_EQ(client1.Send(b, c, over.c_str()), 0) << "too long for a packet";
}

TEST_F(Sessions, DeparturesAndRemovals) {
  NetSession host;
  ASSERT_EQ(host.Host(port_), 1);
  EXPECT_EQ(host.RemovePlayer(0), -1);
  EXPECT_EQ(host.RemovePlayer(65280), 65279);
  const Int a = host.AddPlayer("a");
  Int b = 0, c = 0;
  {
    NetSession client;
    ASSERT_EQ(client.Join("127.0.0.1", port_), 1);
    b = client.AddPlayer("b");
    c = client.AddPlayer("c");
    EXPECT_EQ(client.TakeDeparted(), 0) << "a client has no departures";
    EXPECT_EQ(host.RemovePlayer(a), a);
    // The removal reaches the departure queue after a delay, hence the pause.
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(host.TakeDeparted(), a);
    EXPECT_EQ(host.TakeDeparted(), 0);
  }  // the client's connection closes with its players
  std::vector<Int> gone;
  // Up to 400 polls of 5 ms for the three departures; they are sorted because their order is not
  // fixed.
  for (int i = 0; i < 400 && gone.size() < 3; ++i) {
    const Int id = host.TakeDeparted();
    if (id != 0) {
      gone.push_back(id);
    } else {
      std::this_thread::sleep_for(5ms);
    }
  }
  std::sort(gone.begin(), gone.end());
  // Compared after sorting, so this holds only while 102 < b < c, as the ids handed out in order
  // make them.
  EXPECT_EQ(gone, (std::vector<Int>{102, b, c})) << "its query player, b and c, each once";
  EXPECT_EQ(host.TakeDeparted(), 0);
}

TEST_F(Sessions, HostEndsJoinsRefusedAndTheProgramsOwnSockets) {
  // The program's own listening slot survives a session.
  ASSERT_EQ(NetInit(), 1);
  // A listening slot opened outside any session, checked after a session has come and gone.
  const Int own = TcpListen(0);
  ASSERT_GE(own, 0);
  {
    NetSession host, client;
    ASSERT_EQ(host.Host(port_), 1);
    ASSERT_EQ(client.Join("127.0.0.1", port_), 1);
    EXPECT_EQ(host.End(), 0);
    bool ended = false;
    // 200 polls of 5 ms give the one second.
    for (int i = 0; i < 200 && !ended; ++i) {
      ended = !client.Active();
      std::this_thread::sleep_for(5ms);
    }
    EXPECT_TRUE(ended) << "the client notices the host's end within a second";
  }
  const int raw = LoopbackConnect(vnt::SlotPort(own));
  EXPECT_GE(raw, 0) << "the program's own slot still accepts";
  Int peer = 0;
  Int accepted = -1;
  for (int i = 0; i < 200 && accepted < 0; ++i) {
    // TcpAccept is retried while it returns a negative value, until the connection made above is
    // taken.
    accepted = TcpAccept(own, peer);
    std::this_thread::sleep_for(2ms);
  }
  EXPECT_GE(accepted, 0);
  if (raw >= 0) close(raw);
  SocketClose(accepted);
  SocketClose(own);
  NetShutdown();

  NetSession nobody;
  EXPECT_EQ(nobody.Join("127.0.0.1", FreeLoopbackPort()), 0) << "nothing listening";
  EXPECT_FALSE(nobody.Active());

  NetSession host;
  ASSERT_EQ(host.Host(port_), 1);
  // While not joinable, a join fails with 0 within six seconds instead of waiting.
  host.SetJoinable(false);
  NetSession refused;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(refused.Join("127.0.0.1", port_), 0);
  EXPECT_FALSE(refused.Active());
  // Joins are allowed again for the 128 machines below.
  host.SetJoinable(true);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 6s);

  // 128 machines fit; the 129th is closed at once.
  std::vector<std::unique_ptr<NetSession>> machines;
  for (int i = 0; i < 128; ++i) {
    machines.push_back(std::make_unique<NetSession>());
    ASSERT_EQ(machines.back()->Join("127.0.0.1", port_), 1) << i;
  }
  NetSession extra;
  const auto before = std::chrono::steady_clock::now();
  // The 129th join fails, and it must fail in under a second.
  EXPECT_EQ(extra.Join("127.0.0.1", port_), 0) << "the 129th machine";
  EXPECT_LT(std::chrono::steady_clock::now() - before, 1s) << "at once";
}

// A host process that dies without a word: its clients notice within a second.
TEST_F(Sessions, AKilledHostEndsItsClients) {
  std::string line;
  const pid_t child = vnt::test::StartAndReadFirstLine(
      {SESSION_HOST_PROGRAM}, line, "",
      {{"PORT", std::to_string(port_)}, {"SDL_VIDEODRIVER", "offscreen"}, {"VANTREL_NO_DIALOGS", "1"}});
  ASSERT_GT(child, 0);
  ASSERT_EQ(line, "hosting 1");
  NetSession client;
  ASSERT_EQ(client.Join("127.0.0.1", port_), 1);
  EXPECT_GT(client.AddPlayer("survivor"), 0);
  // SIGKILL ends the host without sending anything to its clients.
  vnt::test::StopChild(child, SIGKILL);
  bool ended = false;
  for (int i = 0; i < 200 && !ended; ++i) {
    ended = !client.Active();
    std::this_thread::sleep_for(5ms);
  }
  EXPECT_TRUE(ended) << "the client's session ends within a second of the host's death";
}

TEST_F(Sessions, RawPeersStayInStep) {
  NetSession host;
  ASSERT_EQ(host.Host(port_), 1);
  const Int a = host.AddPlayer("a");
  const int peer = LoopbackConnect(port_);
  ASSERT_GE(peer, 0);
  // A join, then "host alive": the exact bytes come back.
  RawSend(peer, vnt::EncodePacket(vnt::kJoin, 0, 0, vnt::JoinPayload("raw", false)));
  // The host answers a join with a 7-byte packet that carries the new id.
  const std::string id = RawReceive(peer, 7);
  ASSERT_EQ(id.size(), 7u);
  const uint16_t rawId = static_cast<uint16_t>(static_cast<uint8_t>(id[3]) | static_cast<uint8_t>(id[4]) << 8);
  // The id the host gave, little-endian in bytes 3 and 4.
  auto idBytes = [](uint16_t value) { return std::string{static_cast<char>(value & 255), static_cast<char>(value >> 8)}; };
  // Three fixed bytes, the two id bytes, then two zero bytes, 7 in all.
  const std::string expectedId = std::string("\x02\x00\x00", 3) + idBytes(rawId) + std::string("\x00\x00", 2);
  EXPECT_EQ(id, expectedId);
  RawSend(peer, vnt::EncodePacket(vnt::kHostAlive, 0, rawId, ""));
  const std::string expectedAlive =
      std::string("\x68\x02\x00", 3) + idBytes(rawId) + std::string("\x00\x00\x01\x00", 4);
  EXPECT_EQ(RawReceive(peer, 9), expectedAlive);

  // A header a byte at a time, an oversized packet, a short join, an unknown
  // kind, a name without its NUL: the stream stays in step.
  const std::string message = vnt::EncodePacket(vnt::kMessage, static_cast<uint16_t>(a), rawId, "one byte at a time");
  // One byte per send, 1 ms apart, so the host sees the header arrive in pieces.
  for (char c : message) {
    RawSend(peer, std::string(1, c));
    std::this_thread::sleep_for(1ms);
  }
  EXPECT_EQ(ReceiveSoon(host, a), "one byte at a time");
  std::string oversized = vnt::EncodePacket(vnt::kMessage, static_cast<uint16_t>(a), rawId, "");
  // Bytes 1 and 2 of the header hold the payload length, low byte first; here it is rewritten to
  // 2000, and exactly 2000 'z' bytes follow, so the host must skip that many to find the next
  // packet.
  oversized[1] = static_cast<char>(2000 & 255);
  oversized[2] = static_cast<char>(2000 >> 8);
  RawSend(peer, oversized + std::string(2000, 'z') + vnt::EncodePacket(vnt::kMessage, static_cast<uint16_t>(a), rawId, "after"));
  EXPECT_EQ(ReceiveSoon(host, a), "after") << "the 2000-byte payload was skipped";
  // 20 bytes is shorter than a full join payload.
  RawSend(peer, vnt::EncodePacket(vnt::kJoin, 0, 0, std::string(20, 'j')));  // too short: ignored
  RawSend(peer, vnt::EncodePacket(77, 0, rawId, "unknown"));
  std::string nameless = vnt::JoinPayload("", false);
  // Bytes 8 up to 8 + kPlayerNameSize are the name field, filled here with no NUL anywhere in it.
  for (size_t i = 8; i < 8 + vnt::kPlayerNameSize; ++i) nameless[i] = 'q';
  RawSend(peer, vnt::EncodePacket(vnt::kJoin, 0, 0, nameless));
  // Only one reply arrives, for the full-length join; the short join and the unknown kind gave
  // none.
  const std::string second = RawReceive(peer, 7);
  ASSERT_EQ(second.size(), 7u) << "the full-length join was answered, the short one not";
  const uint16_t secondId =
      static_cast<uint16_t>(static_cast<uint8_t>(second[3]) | static_cast<uint8_t>(second[4]) << 8);
  EXPECT_EQ(std::string(host.PlayerName(secondId).CStr()), std::string(127, 'q')) << "the last byte forced to NUL";
  RawSend(peer, vnt::EncodePacket(vnt::kMessage, static_cast<uint16_t>(a), rawId, "still in step"));
  EXPECT_EQ(ReceiveSoon(host, a), "still in step");
  close(peer);
}

TEST_F(Sessions, ManyClientsInARing) {
  // Each of 128 clients sends 1000 numbered texts to the next player in the ring, the last client
  // to the first.
  constexpr int kClients = 128, kTexts = 1000;
  NetSession host;
  ASSERT_EQ(host.Host(port_), 1);
  std::vector<std::unique_ptr<NetSession>> clients;
  std::vector<Int> ids;
  for (int i = 0; i < kClients; ++i) {
    clients.push_back(std::make_unique<NetSession>());
    ASSERT_EQ(clients.back()->Join("127.0.0.1", port_), 1) << i;
    ids.push_back(clients.back()->AddPlayer(("p" + std::to_string(i)).c_str()));
    ASSERT_GT(ids.back(), 0);
  }
  std::vector<std::thread> senders;
  for (int k = 0; k < kClients; ++k) {
    senders.emplace_back([&, k] {
      for (int t = 0; t < kTexts; ++t) {
        // Texts are "0" to "999"; Send's result is not checked.
        clients[k]->Send(ids[k], ids[(k + 1) % kClients], std::to_string(t).c_str());
      }
    });
  }
  // next[k] is the number client k should receive next.
  std::vector<int> next(kClients, 0);
  bool ordered = true;
  const auto end = std::chrono::steady_clock::now() + 60s;
  int complete = 0;
  while (complete < kClients && std::chrono::steady_clock::now() < end) {
    complete = 0;
    for (int k = 0; k < kClients; ++k) {
      for (;;) {
        const DynString text = clients[k]->Receive(ids[k]);
        if (text.length == 0) break;
        // One text out of order makes `ordered` false for the rest of the test.
        ordered = ordered && std::string(text.CStr()) == std::to_string(next[k]);
        ++next[k];
      }
      // A client counts as complete once it has received all 1000 texts; the count is rebuilt on
      // each pass.
      complete += next[k] == kTexts;
    }
    std::this_thread::sleep_for(1ms);
  }
  // The senders are joined before the checks, so no send is still running.
  for (std::thread& t : senders) t.join();
  EXPECT_TRUE(ordered) << "every text in order";
  EXPECT_EQ(complete, kClients) << "every text arrived";
  // Any extra text at this point would be a duplicate.
  for (int k = 0; k < kClients; ++k) EXPECT_EQ(clients[k]->Receive(ids[k]).length, 0u) << "nothing twice";
}

}  // namespace
