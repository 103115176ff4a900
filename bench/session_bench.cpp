// Message latency in a session on loopback: two players on two clients of one
// host ping-pong 32-byte texts (half a round trip is one message), median and
// p99 over 10,000 messages, beside a bare TCP round trip of 32 bytes in the
// same run; then the wall time of 128 clients sending 1000 texts each.
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "net/net_session.h"
#include "support/loopback.h"

namespace {

using Clock = std::chrono::steady_clock;

double Micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

// Takes the samples by value, so sorting leaves the caller's copy alone; for 5000 samples the
// median is element 2500 and p99 element 4950.
void Report(const char* what, std::vector<double> samples) {
  std::sort(samples.begin(), samples.end());
  std::printf("%s: median %.1f us, p99 %.1f us\n", what, samples[samples.size() / 2],
              samples[samples.size() * 99 / 100]);
}

// Each pass is a full ping-pong, so messages 10000 gives 5000 samples, each half the round trip.
std::vector<double> SessionHalfRoundTrips(int messages) {
  const int port = vnt::test::FreeLoopbackPort();
  vnt::NetSession host, left, right;
  host.Host(port);
  left.Join("127.0.0.1", port);
  right.Join("127.0.0.1", port);
  const Int a = left.AddPlayer("ping"), b = right.AddPlayer("pong");
  const std::string text(32, 'm');
  std::vector<double> samples;
  for (int i = 0; i < messages / 2; ++i) {
    const auto start = Clock::now();
    left.Send(a, b, text.c_str());
    // Busy-waits until Receive returns a non-empty text for b.
    while (right.Receive(b).length == 0) {
    }
    right.Send(b, a, text.c_str());
    while (left.Receive(a).length == 0) {
    }
    samples.push_back(Micros(Clock::now() - start) / 2);
  }
  return samples;
}

std::vector<double> BareHalfRoundTrips(int messages) {
  int port = 0;
  const int listener = vnt::test::LoopbackListen(port, 1);
  const int client = vnt::test::LoopbackConnect(port);
  const int server = accept(listener, nullptr, nullptr);
  const int on = 1;
  // TCP_NODELAY on both ends keeps Nagle's algorithm from holding back the small 32-byte writes.
  setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  setsockopt(server, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  // The echo thread answers the same messages / 2 rounds, reading until all 32 bytes arrive since
  // recv may return fewer.
  std::thread echo([server, messages] {
    char buffer[32];
    for (int i = 0; i < messages / 2; ++i) {
      size_t got = 0;
      while (got < 32) got += static_cast<size_t>(recv(server, buffer + got, 32 - got, 0));
      send(server, buffer, 32, 0);
    }
  });
  char buffer[32] = {};
  std::vector<double> samples;
  for (int i = 0; i < messages / 2; ++i) {
    const auto start = Clock::now();
    send(client, buffer, 32, 0);
    size_t got = 0;
    while (got < 32) got += static_cast<size_t>(recv(client, buffer + got, 32 - got, 0));
    samples.push_back(Micros(Clock::now() - start) / 2);
  }
  // Joined before the sockets close; by now the echo thread has sent its last reply.
  echo.join();
  close(client);
  close(server);
  close(listener);
  return samples;
}

// Client k sends texts to the player of client (k + 1) mod clients, so each client receives texts
// from its predecessor: 128 x 1000 gives 128,000 texts in all.
double RingSeconds(int clients, int texts) {
  const int port = vnt::test::FreeLoopbackPort();
  vnt::NetSession host;
  host.Host(port);
  std::vector<std::unique_ptr<vnt::NetSession>> machines;
  std::vector<Int> ids;
  for (int i = 0; i < clients; ++i) {
    machines.push_back(std::make_unique<vnt::NetSession>());
    machines.back()->Join("127.0.0.1", port);
    ids.push_back(machines.back()->AddPlayer(("p" + std::to_string(i)).c_str()));
  }
  const auto start = Clock::now();
  std::vector<std::thread> senders;
  for (int k = 0; k < clients; ++k) {
    senders.emplace_back([&, k] {
      for (int t = 0; t < texts; ++t) machines[k]->Send(ids[k], ids[(k + 1) % clients], "text");
    });
  }
  std::vector<int> got(clients, 0);
  int complete = 0;
  // complete is recounted from zero on each pass and reaches clients only when every client has
  // received all its texts.
  while (complete < clients) {
    complete = 0;
    for (int k = 0; k < clients; ++k) {
      while (machines[k]->Receive(ids[k]).length > 0) ++got[k];
      complete += got[k] == texts;
    }
  }
  // The clock stops at the last arrival, before the sender threads are joined.
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  for (std::thread& t : senders) t.join();
  return seconds;
}

}  // namespace

int main() {
  const std::vector<double> session = SessionHalfRoundTrips(10000);
  const std::vector<double> bare = BareHalfRoundTrips(10000);
  Report("session message (half a ping-pong)", session);
  Report("bare TCP, half a 32-byte round trip", bare);
  // Sorted copies, since Report sorts only its own copies.
  std::vector<double> s = session, b = bare;
  std::sort(s.begin(), s.end());
  std::sort(b.begin(), b.end());
  std::printf("ratio to the bare round trip: median %.1f, p99 %.1f\n", s[s.size() / 2] / b[b.size() / 2],
              s[s.size() * 99 / 100] / b[b.size() * 99 / 100]);
  std::printf("128 clients x 1000 texts: %.2f s\n", RingSeconds(128, 1000));
  return 0;
}
