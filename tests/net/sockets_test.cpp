// The socket commands on loopback, with ports the kernel picks: accepting,
// partial reads, closes and resets, refused and timed-out connects, UDP,
// addresses, the layer's count, bad slots and a full table.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "net/sockets.h"
#include "support/loopback.h"

namespace {

using Clock = std::chrono::steady_clock;

// Every test runs between one NetInit in SetUp and a TearDown that keeps calling NetShutdown, so a
// test that starts the layer twice still leaves it stopped for the next test.
class Sockets : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(NetInit(), 1); }
  void TearDown() override {
    // NetShutdown returns 0 while it takes a started layer down one level and -1 once nothing is
    // started, as the count test checks, so this loop undoes however many NetInit calls the test
    // made.
    while (NetShutdown() == 0) {
    }
  }
  // A listener on a free port, and the port.
  static Int Listen(int& port) {
    // Port 0 lets the kernel pick a free port, and SlotPort reads back the port it picked; callers
    // check the slot, not the port.
    const Int slot = TcpListen(0);
    port = vnt::SlotPort(slot);
    return slot;
  }
  // Accepts the connection that is on its way (waits up to a second).
  static Int AcceptSoon(Int listener, Int& peer) {
    // TcpAccept answers -1 at once when nothing is pending, so the helper polls 1000 times, 1 ms
    // apart, instead of blocking.
    for (int i = 0; i < 1000; ++i) {
      const Int slot = TcpAccept(listener, peer);
      if (slot >= 0) return slot;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return -1;
  }
  // Receives once data has come (waits up to a second).
  static Int ReceiveSoon(Int slot, DynString& text, Int maxLength) {
    // -2 means no data yet; any other result ends the loop at once, so 0 (peer closed) and -1
    // (error) return immediately, and -2 is returned only after about a second of polling.
    Int n = -2;
    for (int i = 0; i < 1000 && n == -2; ++i) {
      n = SocketReceive(slot, text, maxLength);
      if (n == -2) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return n;
  }
};

TEST_F(Sockets, AcceptReceiveInPiecesCloseAndReset) {
  int port = 0;
  const Int listener = Listen(port);
  ASSERT_GE(listener, 0);
  Int peer = 0;
  const auto before = Clock::now();
  // The listener does not block: with no connection pending, TcpAccept must return -1 in well
  // under 100 ms.
  EXPECT_EQ(TcpAccept(listener, peer), -1) << "nothing pending";
  EXPECT_LT(Clock::now() - before, std::chrono::milliseconds(100)) << "at once";

  const Int client = TcpConnect("127.0.0.1", port, 1000);
  ASSERT_GE(client, 0);
  const Int server = AcceptSoon(listener, peer);
  ASSERT_GE(server, 0);
  // 127 * 2^24 + 1 = 2130706433, the loopback address as one 32-bit number; IpToText turns it back
  // into dotted text.
  EXPECT_EQ(peer, 2130706433);
  EXPECT_STREQ(IpToText(peer).CStr(), "127.0.0.1");

  EXPECT_EQ(SocketSend(client, "hello"), 5);
  // An empty string sends nothing and reports 0 bytes, not an error.
  EXPECT_EQ(SocketSend(client, ""), 0);
  DynString text;
  // A maximum of 3 splits the 5 bytes: the first read takes "hel", the second takes the remaining
  // "lo", and a third finds nothing and returns -2 instead of waiting.
  EXPECT_EQ(ReceiveSoon(server, text, 3), 3);
  EXPECT_STREQ(text.CStr(), "hel");
  EXPECT_EQ(SocketReceive(server, text, 3), 2);
  EXPECT_STREQ(text.CStr(), "lo");
  EXPECT_EQ(SocketReceive(server, text, 3), -2) << "nothing more";
  // A maximum of 0 gives -1, not -2, even though no data is waiting.
  EXPECT_EQ(SocketReceive(server, text, 0), -1) << "a maximum below 1 reads nothing";

  EXPECT_EQ(SocketClose(client), 1);
  // After the client closes, a read returns 0 and leaves the text empty, which is how a close
  // differs from -2 for "nothing yet".
  EXPECT_EQ(ReceiveSoon(server, text, 10), 0) << "the peer closed";
  EXPECT_EQ(text.length, 0u);
  EXPECT_EQ(SocketClose(server), 1);

  // A reset: a raw peer closes with lingering on and time 0.
  linger reset{1, 0};
  // With lingering on and a time of 0, closing the raw socket ends the connection with a reset
  // instead of an orderly close; the read below must still return 0.
  const int rawSocket = vnt::test::LoopbackConnect(port);
  ASSERT_GE(rawSocket, 0);
  const Int server3 = AcceptSoon(listener, peer);
  ASSERT_GE(server3, 0);
  setsockopt(rawSocket, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
  close(rawSocket);
  EXPECT_EQ(ReceiveSoon(server3, text, 10), 0) << "the peer reset";
  // Sending on a connection the peer reset: -1, and the process lives on.
  Int sent = 0;
  // The first sends after a reset may still succeed, so the loop retries up to 50 times, 2 ms
  // apart, until one returns -1; reaching the check at all shows that the sends did not end the
  // process.
  for (int i = 0; i < 50 && sent >= 0; ++i) {
    sent = SocketSend(server3, "after the reset");
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_EQ(sent, -1);
  SocketClose(server3);
}

TEST_F(Sockets, RefusedAndTimedOutConnects) {
  int port = 0;
  const Int listener = Listen(port);
  // Once the listener is closed, nothing listens on the port, so every connect below is refused.
  SocketClose(listener);  // the port is now free: nobody listens
  // 2000 refused connects in a row; if each failed connect kept its slot, the table would fill and
  // the UdpOpen below would fail.
  for (int i = 0; i < 2000; ++i) {
    ASSERT_EQ(TcpConnect("127.0.0.1", port, 1000), -1) << i;
  }
  // rfind(prefix, 0) == 0 is a prefix test: the error text must begin with the code and a space.
  EXPECT_EQ(std::string(NetErrorText().CStr()).rfind("10061 ", 0), 0u) << NetErrorText().CStr();
  const Int stillUsable = UdpOpen(0);
  EXPECT_GE(stillUsable, 0) << "2000 failed connects left the table usable";
  SocketClose(stillUsable);

  // A listener that never accepts, its backlog filled by raw connections.
  int busyPort = 0;
  const Int busy = Listen(busyPort);
  ASSERT_GE(busy, 0);
  std::vector<int> fillers;
  const sockaddr_in address = vnt::test::LoopbackAddress(busyPort);
  // 64 non-blocking raw connects to a listener that never accepts fill its queue, so the next
  // connect gets no answer and must time out; being non-blocking, each connect returns at once.
  for (int i = 0; i < 64; ++i) {
    const int s = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    connect(s, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    fillers.push_back(s);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  const auto start = Clock::now();
  // A 300 ms limit: a wait of at least 250 ms and under 3 s shows TcpConnect gave up at its own
  // limit.
  EXPECT_EQ(TcpConnect("127.0.0.1", busyPort, 300), -1);
  const auto waited = Clock::now() - start;
  EXPECT_GE(waited, std::chrono::milliseconds(250));
  EXPECT_LT(waited, std::chrono::milliseconds(3000)) << "the limit, not 30 s";
  EXPECT_EQ(std::string(NetErrorText().CStr()).rfind("10060 ", 0), 0u) << NetErrorText().CStr();
  for (int s : fillers) close(s);
  SocketClose(busy);
}

TEST_F(Sockets, DatagramsAndAddresses) {
  const Int a = UdpOpen(0), b = UdpOpen(0);
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  // A UDP slot gets its port only on its first send, so a sends one datagram before SlotPort can
  // report the port that b then sends to.
  EXPECT_EQ(UdpSend(a, "prime", 2130706433, 9), 5) << "the first send binds the socket";
  const int port = vnt::SlotPort(a);
  ASSERT_GT(port, 0);
  // The whole 16-byte datagram arrives in one read, because the maximum of 100 is larger than the
  // datagram.
  EXPECT_EQ(UdpSend(b, "a whole datagram", 2130706433, port), 16);
  DynString text;
  EXPECT_EQ(ReceiveSoon(a, text, 100), 16);
  EXPECT_STREQ(text.CStr(), "a whole datagram");
  // Sending to address 0 and port 0 fails with -1.
  EXPECT_EQ(UdpSend(b, "nowhere", 0, 0), -1) << "an all-zero address";
  SocketClose(a);
  SocketClose(b);

  // 192 * 2^24 + 168 * 2^16 + 1 = 3232235521; the next line passes the same bits as a signed Int
  // (3232235521 - 2^32 = -1062731775), and both forms, as Int or as double, give the same text.
  EXPECT_STREQ(IpToText(3232235521.0).CStr(), "192.168.0.1");
  EXPECT_STREQ(IpToText(Int{-1062731775}).CStr(), "192.168.0.1");
  EXPECT_STREQ(IpToText(Int{0}).CStr(), "0.0.0.0");
  EXPECT_STREQ(IpToText(-1062731775.0).CStr(), "192.168.0.1");

  Int count = -1;
  // LocalAddresses puts the separator after each address and sets count to the number of
  // addresses.
  const std::string listed = LocalAddresses(",", count).CStr();
  int entries = 0;
  size_t start = 0;
  // Counts the commas and checks that no entry starts with "127.", so loopback addresses are left
  // out.
  for (size_t comma = listed.find(','); comma != std::string::npos; comma = listed.find(',', start)) {
    EXPECT_NE(listed.substr(start, 4), "127.") << listed;
    ++entries;
    start = comma + 1;
  }
  // start ends at the string's size only if the last separator is the final character; an empty
  // list passes with 0 == 0.
  EXPECT_EQ(start, listed.size()) << "every entry ends with the separator";
  EXPECT_EQ(count, entries);
}

TEST_F(Sockets, CountBadSlotsAndAFullTable) {
  int port = 0;
  const Int listener = Listen(port);
  ASSERT_EQ(NetInit(), 1);  // the count is 2
  // The first of two shutdowns returns 0 and leaves the layer running, so the connect below still
  // works.
  EXPECT_EQ(NetShutdown(), 0);
  const Int client = TcpConnect("127.0.0.1", port, 1000);
  ASSERT_GE(client, 0) << "one shutdown of two leaves the layer running";
  Int peer = 0;
  const Int server = AcceptSoon(listener, peer);
  ASSERT_GE(server, 0);
  // The second shutdown stops the layer and the third finds nothing to stop; a send then fails
  // with code 10093.
  EXPECT_EQ(NetShutdown(), 0);
  EXPECT_EQ(NetShutdown(), -1) << "not started any more";
  EXPECT_EQ(SocketSend(client, "x"), -1);
  EXPECT_EQ(std::string(NetErrorText().CStr()).rfind("10093 ", 0), 0u);
  // The layer is started again so that the slot checks below run on a live layer and TearDown can
  // stop it.
  ASSERT_EQ(NetInit(), 1);

  const Int udp = UdpOpen(0);
  DynString text;
  // -1 and 1024 are bad slot numbers, and 700 is a slot that no call in this test opened; each
  // fails with code 10038, and a close on such a slot returns 0, not -1.
  for (Int bad : {-1, 1024, 700}) {
    EXPECT_EQ(SocketSend(bad, "x"), -1) << bad;
    EXPECT_EQ(vnt::NetLastError(), 10038) << bad;
    EXPECT_EQ(SocketReceive(bad, text, 5), -1) << bad;
    EXPECT_EQ(SocketClose(bad), 0) << bad;
  }
  // Accepting on a UDP slot fails with a different code, 10045.
  EXPECT_EQ(TcpAccept(udp, peer), -1);
  EXPECT_EQ(vnt::NetLastError(), 10045);
  SocketClose(udp);

  rlimit limit{};
  getrlimit(RLIMIT_NOFILE, &limit);
  // Filling the table opens kSocketSlotCount descriptors at once, so the rest of the test is
  // skipped when the open-file limit is under 1100.
  if (limit.rlim_cur < 1100) GTEST_SKIP() << "the open-file limit (" << limit.rlim_cur << ") is below 1100";
  std::vector<Int> slots;
  for (int i = 0; i < vnt::kSocketSlotCount; ++i) {
    const Int s = UdpOpen(0);
    ASSERT_GE(s, 0) << i;
    slots.push_back(s);
  }
  // One open more than the table holds fails with the layer's own code 8 and its text.
  EXPECT_EQ(UdpOpen(0), -1);
  EXPECT_EQ(vnt::NetLastError(), 8);
  EXPECT_STREQ(NetErrorText().CStr(), "8 No free socket slot");
  for (Int s : slots) SocketClose(s);
}

}  // namespace
