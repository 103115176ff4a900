// IPv4 sockets over BSD sockets, with errors reported as WinSock numbers.
#include <arpa/inet.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <netinet/tcp.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/platform.h"

namespace vnt::platform {

namespace {

// Several errno values share one number (EBADF with ENOTSOCK, EPIPE with ECONNRESET), 0 stays 0,
// and any unlisted code gets the same number as EINVAL.
int WinSockNumber(int code) {
  switch (code) {
    case EACCES: return 10013;
    case EINVAL: return 10022;
    case EMFILE: return 10024;
    // Where EWOULDBLOCK equals EAGAIN a second case would be a duplicate label, hence the guard
    // around the next case.
    case EAGAIN: return 10035;
#if EWOULDBLOCK != EAGAIN
    case EWOULDBLOCK: return 10035;
#endif
    case EINPROGRESS: return 10036;
    case EALREADY: return 10037;
    case ENOTSOCK:
    case EBADF: return 10038;
    case EDESTADDRREQ: return 10039;
    case EMSGSIZE: return 10040;
    case EOPNOTSUPP: return 10045;
    case EAFNOSUPPORT: return 10047;
    case EADDRINUSE: return 10048;
    case EADDRNOTAVAIL: return 10049;
    case ENETDOWN: return 10050;
    case ENETUNREACH: return 10051;
    case ECONNABORTED: return 10053;
    case ECONNRESET:
    case EPIPE: return 10054;
    case ENOBUFS: return 10055;
    case EISCONN: return 10056;
    case ENOTCONN: return 10057;
    case ETIMEDOUT: return 10060;
    case ECONNREFUSED: return 10061;
    case EHOSTUNREACH: return 10065;
    default: return code == 0 ? 0 : 10022;
  }
}

// Reads errno, so it has to run right after the failing call; returning -1 lets callers write
// return Failed(error).
int Failed(int& error) {
  error = WinSockNumber(errno);
  return -1;
}

// Both arguments are in host order; only the stored fields are converted to network order.
sockaddr_in Address(uint32_t address, uint16_t port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(address);
  return a;
}

bool SetOption(int socket, int level, int option, int value, int& error) {
  if (setsockopt(socket, level, option, &value, sizeof value) == 0) return true;
  Failed(error);
  return false;
}

}  // namespace

// Raises the soft descriptor limit toward 65536: a hard limit of 4096 with a soft one of 1024
// gives 4096, an unlimited hard limit gives 65536, and a soft limit already that high is left
// alone; failures are ignored.
void StartSockets() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return;
  // Enough for every socket slot and the files around them, never above the hard limit.
  const rlim_t wanted = limit.rlim_max == RLIM_INFINITY ? 65536 : std::min<rlim_t>(limit.rlim_max, 65536);
  if (limit.rlim_cur < wanted) {
    limit.rlim_cur = wanted;
    setrlimit(RLIMIT_NOFILE, &limit);
  }
}

int OpenStreamSocket(int& error) {
  const int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  return s >= 0 ? s : Failed(error);
}

int OpenDatagramSocket(int& error) {
  const int s = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  return s >= 0 ? s : Failed(error);
}

void CloseSocket(int socket) {
  if (socket >= 0) close(socket);
}

// With lingering off, close returns at once and queued data is still sent; shutdown first ends
// both directions so the peer sees the end of the stream.
void CloseStreamSocket(int socket) {
  if (socket < 0) return;
  linger off{};
  setsockopt(socket, SOL_SOCKET, SO_LINGER, &off, sizeof off);
  shutdown(socket, SHUT_RDWR);
  close(socket);
}

// Lingering on with a zero timeout makes close drop unsent data and reset the connection instead
// of closing it in order.
void ResetAndCloseSocket(int socket) {
  if (socket < 0) return;
  linger now{};
  now.l_onoff = 1;
  now.l_linger = 0;
  setsockopt(socket, SOL_SOCKET, SO_LINGER, &now, sizeof now);
  close(socket);
}

bool EnableAddressReuse(int socket, int& error) { return SetOption(socket, SOL_SOCKET, SO_REUSEADDR, 1, error); }

bool EnableBroadcast(int socket, int& error) { return SetOption(socket, SOL_SOCKET, SO_BROADCAST, 1, error); }

bool SetSocketBlocking(int socket, bool blocking, int& error) {
  const int flags = fcntl(socket, F_GETFL, 0);
  // Failed returns -1, so this comparison is false: it returns false with error already set; the
  // flags read above are kept and only O_NONBLOCK changes.
  if (flags < 0) return Failed(error) == 0;
  const int wanted = blocking ? (flags & ~O_NONBLOCK) : (flags | O_NONBLOCK);
  if (fcntl(socket, F_SETFL, wanted) != 0) return Failed(error) == 0;
  return true;
}

// Binds to every local interface; port 0 lets the system choose, which LocalPortOf then reads
// back.
bool BindSocket(int socket, uint16_t port, int& error) {
  const sockaddr_in a = Address(INADDR_ANY, port);
  if (bind(socket, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0) return true;
  Failed(error);
  return false;
}

bool ListenOnSocket(int socket, int backlog, int& error) {
  if (listen(socket, backlog) == 0) return true;
  Failed(error);
  return false;
}

int LocalPortOf(int socket) {
  sockaddr_in a{};
  socklen_t length = sizeof a;
  if (getsockname(socket, reinterpret_cast<sockaddr*>(&a), &length) != 0) return -1;
  return ntohs(a.sin_port);
}

// Returns 1 when ready, 0 on timeout and -1 with error set; a negative timeout waits without
// limit. Error or hang-up conditions also return 1, leaving the next call to report them, while an
// invalid descriptor gets the number EBADF maps to.
int WaitForSocket(int socket, bool forWriting, int timeoutMs, int& error) {
  pollfd p{};
  p.fd = socket;
  p.events = forWriting ? POLLOUT : POLLIN;
  for (;;) {
    const int r = poll(&p, 1, timeoutMs);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return Failed(error);
    if (r == 0) return 0;
    if ((p.revents & POLLNVAL) != 0) {
      error = 10038;
      return -1;
    }
    return 1;
  }
}

int AcceptConnection(int socket, uint32_t& peerAddress, int& error) {
  sockaddr_in a{};
  socklen_t length = sizeof a;
  for (;;) {
    // The peer address comes back in host order; EINTR retries, and any other failure, such as no
    // pending connection on a non-blocking socket, returns -1.
    const int s = accept4(socket, reinterpret_cast<sockaddr*>(&a), &length, SOCK_CLOEXEC);
    if (s >= 0) {
      peerAddress = ntohl(a.sin_addr.s_addr);
      return s;
    }
    if (errno != EINTR) return Failed(error);
  }
}

// Returns 0 when connected at once, 1 while the connection is still being made, with error set to
// EINPROGRESS's number, and -1 on failure. An interrupted connect goes on in the background, so it
// counts as in progress; wait for writability with WaitForSocket, then read the outcome with
// PendingConnectError.
int StartConnect(int socket, uint32_t address, uint16_t port, int& error) {
  const sockaddr_in a = Address(address, port);
  if (connect(socket, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0) return 0;
  if (errno == EINPROGRESS || errno == EINTR) {
    error = 10036;
    return 1;
  }
  return Failed(error);
}

// SO_ERROR holds the pending connect's result as an errno value, 0 once connected.
int PendingConnectError(int socket) {
  int code = 0;
  socklen_t length = sizeof code;
  if (getsockopt(socket, SOL_SOCKET, SO_ERROR, &code, &length) != 0) return WinSockNumber(errno);
  return WinSockNumber(code);
}

// MSG_NOSIGNAL turns sending on a closed connection into EPIPE, reported as ECONNRESET's number,
// instead of a SIGPIPE; the count returned may be below size.
int64_t SendOnSocket(int socket, const void* data, size_t size, int& error) {
  for (;;) {
    const ssize_t n = send(socket, data, size, MSG_NOSIGNAL);
    if (n >= 0) return n;
    if (errno != EINTR) return Failed(error);
  }
}

int64_t SendDatagram(int socket, const void* data, size_t size, uint32_t address, uint16_t port, int& error) {
  const sockaddr_in a = Address(address, port);
  for (;;) {
    const ssize_t n = sendto(socket, data, size, MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&a), sizeof a);
    if (n >= 0) return n;
    if (errno != EINTR) return Failed(error);
  }
}

int64_t ReceiveFromSocket(int socket, void* buffer, size_t size, int& error) {
  for (;;) {
    const ssize_t n = recv(socket, buffer, size, 0);
    if (n >= 0) return n;
    if (errno != EINTR) return Failed(error);
  }
}

// Takes only the first IPv4 result, in host order; EAI_AGAIN gives 11002 and every other failure
// 11001.
bool LookUpHost(const std::string& name, uint32_t& address, int& error) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  addrinfo* found = nullptr;
  const int r = getaddrinfo(name.c_str(), nullptr, &hints, &found);
  if (r != 0 || found == nullptr) {
    error = r == EAI_AGAIN ? 11002 : 11001;
    return false;
  }
  address = ntohl(reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr);
  freeaddrinfo(found);
  return true;
}

// Every IPv4 address of every interface, loopback included, in host order; an empty list also
// results when getifaddrs fails.
std::vector<uint32_t> LocalIPv4Addresses() {
  std::vector<uint32_t> addresses;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return addresses;
  for (const ifaddrs* i = list; i != nullptr; i = i->ifa_next) {
    if (i->ifa_addr == nullptr || i->ifa_addr->sa_family != AF_INET) continue;
    addresses.push_back(ntohl(reinterpret_cast<const sockaddr_in*>(i->ifa_addr)->sin_addr.s_addr));
  }
  freeifaddrs(list);
  return addresses;
}

int PeerPortOf(int socket) {
  sockaddr_in a{};
  socklen_t length = sizeof a;
  if (getpeername(socket, reinterpret_cast<sockaddr*>(&a), &length) != 0) return -1;
  return ntohs(a.sin_port);
}

void EnableKeepAlive(int socket) {
  // A connection idle for 5 seconds is probed every second and dropped after 5 unanswered probes,
  // so a vanished peer is noticed after about 10 seconds; errors are ignored.
  const int on = 1, idle = 5, interval = 1, probes = 5;
  setsockopt(socket, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on);
  setsockopt(socket, IPPROTO_TCP, TCP_KEEPIDLE, &idle, sizeof idle);
  setsockopt(socket, IPPROTO_TCP, TCP_KEEPINTVL, &interval, sizeof interval);
  setsockopt(socket, IPPROTO_TCP, TCP_KEEPCNT, &probes, sizeof probes);
}

// ready matches descriptors in size and marks each with any event, errors and hang-ups included;
// poll skips negative descriptors. A timeout gives true with nothing marked; only a poll failure
// gives false.
bool WaitForAnyReadable(const std::vector<int>& descriptors, std::vector<bool>& ready, int timeoutMs) {
  std::vector<pollfd> polled(descriptors.size());
  for (size_t i = 0; i < descriptors.size(); ++i) {
    polled[i].fd = descriptors[i];
    polled[i].events = POLLIN;
  }
  ready.assign(descriptors.size(), false);
  for (;;) {
    const int r = poll(polled.data(), polled.size(), timeoutMs);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return false;
    for (size_t i = 0; i < polled.size(); ++i) ready[i] = polled[i].revents != 0;
    return true;
  }
}

// Returns -1 on failure; once signalled the descriptor reads as readable, so it can sit in
// WaitForAnyReadable's list to end a wait early.
int CreateWakeEvent() { return eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK); }

void SignalWakeEvent(int event) {
  if (event < 0) return;
  // Adding one to the event's counter makes it readable.
  const uint64_t one = 1;
  ssize_t written = write(event, &one, sizeof one);
  (void)written;  // a full counter already wakes the wait
}

void ClearWakeEvent(int event) {
  if (event < 0) return;
  // One read takes the whole count and resets it to zero, so the event stops reading as readable;
  // the non-blocking flag keeps the read from waiting.
  uint64_t count = 0;
  ssize_t got = read(event, &count, sizeof count);
  (void)got;  // nothing pending is fine
}

void CloseWakeEvent(int event) {
  if (event >= 0) close(event);
}

}  // namespace vnt::platform
