/*
 * Wraps platform sockets in a fixed table of numbered slots shared by every thread and guarded by
 * tableLock. The last error is kept per thread, as the numbers listed in ErrorMessage. NetInit and
 * NetShutdown count starts: the first start clears the table and the last shutdown closes every
 * slot. Each operation resolves its slot to a socket through SocketOf, which fails before the
 * layer starts, for an empty slot, or for a slot of the wrong kind. The socket work itself runs
 * without the lock, and a new socket is opened and prepared first, then placed in a free slot.
 */
#include "net/sockets.h"

#include <cmath>
#include <cstdio>
#include <mutex>
#include <string>

#include "platform/platform.h"

namespace vnt {

namespace {

struct SocketSlot {
  int socket = -1;
  uint32_t address = 0;
  uint16_t port = 0;
  bool isUdp = false;
};

std::mutex tableLock;  // guards the table and the count
SocketSlot table[kSocketSlotCount];
int initCount = 0;
// Because it is thread_local, each thread sees only the errors of its own calls, so the session
// thread cannot overwrite a caller's error.
thread_local int lastError = 0;

constexpr int kListenBacklog = 10;
constexpr int kLongestTimeLimit = 30000;
constexpr size_t kLocalAddressesLimit = 2047;

bool Started() { return initCount > 0; }

// A free slot for `socket`, or -1 with error 8. Called with the table locked.
Int TakeSlot(int socket, uint32_t address, uint16_t port, bool udp) {
  for (Int i = 0; i < kSocketSlotCount; ++i) {
    if (table[i].socket < 0) {
      table[i] = {socket, address, port, udp};
      return i;
    }
  }
  lastError = kNoFreeSlot;
  return -1;
}

// The socket of a slot in use of the wanted kind, or -1 with the error
// (10093 before the layer starts, 10038 for no such slot, 10045 for a slot
// of the other kind).
int SocketOf(Int slot, int wantUdp /* 0 TCP, 1 UDP, -1 either */) {
  std::lock_guard<std::mutex> guard(tableLock);
  if (!Started()) {
    lastError = kNotInitialised;
    return -1;
  }
  if (slot < 0 || slot >= kSocketSlotCount || table[slot].socket < 0) {
    lastError = 10038;
    return -1;
  }
  if (wantUdp >= 0 && table[slot].isUdp != (wantUdp == 1)) {
    lastError = 10045;
    return -1;
  }
  return table[slot].socket;
}

void CloseSlotLocked(Int slot) {
  SocketSlot& s = table[slot];
  if (s.socket < 0) return;
  // Datagram and stream sockets close through different platform calls; afterwards the slot is
  // reset to empty, with socket -1.
  if (s.isUdp) {
    platform::CloseSocket(s.socket);
  } else {
    platform::CloseStreamSocket(s.socket);
  }
  s = SocketSlot{};
}

// Opens a socket of a kind in a fresh slot after `prepare` succeeds; on any
// failure the socket is closed and no slot is taken.
template <typename Prepare>
Int OpenSlot(bool udp, uint32_t address, uint16_t port, Prepare prepare) {
  {
    std::lock_guard<std::mutex> guard(tableLock);
    if (!Started()) {
      lastError = kNotInitialised;
      return -1;
    }
  }
  // The socket is opened and prepared without the lock, because preparing may block for a connect
  // of up to 30 s. The started check is repeated afterwards, since NetShutdown may have run in
  // between.
  int error = 0;
  const int socket = udp ? platform::OpenDatagramSocket(error) : platform::OpenStreamSocket(error);
  if (socket < 0) {
    lastError = error;
    return -1;
  }
  if (!prepare(socket, error)) {
    lastError = error;
    platform::CloseSocket(socket);
    return -1;
  }
  std::lock_guard<std::mutex> guard(tableLock);
  const Int slot = Started() ? TakeSlot(socket, address, port, udp) : -1;
  if (!Started()) lastError = kNotInitialised;
  if (slot < 0) platform::CloseSocket(socket);
  return slot;
}

// Unlisted numbers give null, which NetErrorText turns into an empty string.
const char* ErrorMessage(int number) {
  switch (number) {
    case 8: return "No free socket slot";
    case 10013: return "Permission denied";
    case 10022: return "Invalid argument";
    case 10024: return "Too many open sockets";
    case 10035: return "Operation would block";
    case 10036: return "Operation now in progress";
    case 10037: return "Operation already in progress";
    case 10038: return "Not a socket";
    case 10039: return "Destination address required";
    case 10040: return "Message too long";
    case 10045: return "Operation not supported on this socket";
    case 10047: return "Address family not supported";
    case 10048: return "Address already in use";
    case 10049: return "Cannot assign requested address";
    case 10050: return "Network is down";
    case 10051: return "Network is unreachable";
    case 10053: return "Connection aborted";
    case 10054: return "Connection reset by peer";
    case 10055: return "No buffer space available";
    case 10056: return "Socket is already connected";
    case 10057: return "Socket is not connected";
    case 10060: return "Connection timed out";
    case 10061: return "Connection refused";
    case 10065: return "No route to host";
    case 10093: return "Network not initialised";
    case 11001: return "Host not found";
    case 11002: return "Host lookup failed, try again";
    default: return nullptr;
  }
}

DynString DottedAddress(uint32_t ip) {
  char text[16];
  // The most significant byte comes first, so 0x7F000001 gives 127.0.0.1.
  std::snprintf(text, sizeof text, "%u.%u.%u.%u", ip >> 24, (ip >> 16) & 255, (ip >> 8) & 255, ip & 255);
  return DynString(text);
}

}  // namespace

int NetLastError() { return lastError; }

// Limits below 1 ms or above 30 s become 30 s: 0 gives 30000, while 5000 stays 5000.
int ClampTimeLimit(Int timeoutMs) { return timeoutMs < 1 || timeoutMs > kLongestTimeLimit ? kLongestTimeLimit : timeoutMs; }

bool ResolveHost(const DynString& host, uint32_t& address) {
  int error = 0;
  if (host.length > 0) {
    if (platform::LookUpHost(host.CStr(), address, error)) return true;
    lastError = error;
    return false;
  }
  // This machine: its first listed address, else the loopback names.
  Int count = 0;
  const DynString listed = LocalAddresses("\n", count);
  std::string first(listed.CStr());
  first = first.substr(0, first.find('\n'));
  for (const std::string& name : {first, std::string("127.0.0.1"), std::string("localhost.local")}) {
    if (!name.empty() && platform::LookUpHost(name, address, error)) return true;
  }
  // When every candidate fails, the error of the last lookup tried is kept.
  lastError = error;
  return false;
}

int WaitForSlot(Int slot, int timeoutMs) {
  const int socket = SocketOf(slot, -1);
  if (socket < 0) return -1;
  int error = 0;
  const int ready = platform::WaitForSocket(socket, false, timeoutMs, error);
  if (ready < 0) lastError = error;
  return ready;
}

// Never blocks: it first polls with no wait and gives -2, with error 10035, when nothing is there.
// Otherwise it returns the bytes read, 0 when the receive gives 0 or the connection was reset
// (10054, which also sets *reset), or -1 on any other error.
int64_t ReceiveOnce(Int slot, void* buffer, size_t size, bool* reset) {
  if (reset != nullptr) *reset = false;
  const int socket = SocketOf(slot, -1);
  if (socket < 0) return -1;
  int error = 0;
  const int ready = platform::WaitForSocket(socket, false, 0, error);
  if (ready < 0) {
    lastError = error;
    return -1;
  }
  if (ready == 0) {
    lastError = 10035;
    return -2;
  }
  const int64_t n = platform::ReceiveFromSocket(socket, buffer, size, error);
  if (n >= 0) return n;
  lastError = error;
  if (error == 10054) {
    if (reset != nullptr) *reset = true;
    return 0;
  }
  if (error == 10035) return -2;
  return -1;
}

// Blocks until all size bytes have arrived. A would-block after a partial read waits for more
// data, and -2 comes back only when nothing has been read yet. A close or reset gives 0, even
// after part of the data was read.
int64_t ReceiveExact(Int slot, void* buffer, size_t size) {
  const int socket = SocketOf(slot, -1);
  if (socket < 0) return -1;
  size_t got = 0;
  auto* bytes = static_cast<uint8_t*>(buffer);
  while (got < size) {
    int error = 0;
    const int64_t n = platform::ReceiveFromSocket(socket, bytes + got, size - got, error);
    if (n == 0) return 0;
    if (n < 0) {
      lastError = error;
      if (error == 10054) return 0;
      if (error == 10035) {
        if (got == 0) return -2;
        if (platform::WaitForSocket(socket, false, -1, error) < 0) return -1;
        continue;
      }
      return -1;
    }
    got += static_cast<size_t>(n);
  }
  return static_cast<int64_t>(size);
}

// Loops over partial sends, and on would-block waits without limit until the socket takes more.
// Returns size on success, or -1 on error with no count of what already went out.
int64_t SendAll(Int slot, const void* data, size_t size) {
  const int socket = SocketOf(slot, -1);
  if (socket < 0) return -1;
  const auto* bytes = static_cast<const uint8_t*>(data);
  size_t sent = 0;
  while (sent < size) {
    int error = 0;
    const int64_t n = platform::SendOnSocket(socket, bytes + sent, size - sent, error);
    if (n < 0) {
      if (error == 10035) {
        if (platform::WaitForSocket(socket, true, -1, error) < 0) {
          lastError = error;
          return -1;
        }
        continue;
      }
      lastError = error;
      return -1;
    }
    sent += static_cast<size_t>(n);
  }
  return static_cast<int64_t>(sent);
}

// The local and peer ports let NetSession pair the two ends of its connection to itself.
int SlotPort(Int slot) {
  const int socket = SocketOf(slot, -1);
  return socket < 0 ? -1 : platform::LocalPortOf(socket);
}

int SlotPeerPort(Int slot) {
  const int socket = SocketOf(slot, -1);
  return socket < 0 ? -1 : platform::PeerPortOf(socket);
}

// The raw descriptor for polling, or -1 with the error from SocketOf.
int SlotDescriptor(Int slot) { return SocketOf(slot, -1); }

}  // namespace vnt

using namespace vnt;

// Counts starts; only the first one starts the platform layer and empties the table. Always
// returns 1.
Int NetInit() {
  std::lock_guard<std::mutex> guard(tableLock);
  if (initCount == 0) {
    platform::StartSockets();
    for (SocketSlot& s : table) s = SocketSlot{};
  }
  ++initCount;
  return 1;
}

// Gives -1 when nothing was started. Every slot is closed only when the count reaches 0, so one
// user's shutdown leaves the other users' sockets open.
Int NetShutdown() {
  std::lock_guard<std::mutex> guard(tableLock);
  if (initCount == 0) return -1;
  if (--initCount == 0) {
    for (Int i = 0; i < kSocketSlotCount; ++i) CloseSlotLocked(i);
  }
  return 0;
}

Int TcpListen(Int port) {
  const auto p = static_cast<uint16_t>(port);
  // Reuse, bind and listen run in order, and the first failure stops the chain with its error.
  return OpenSlot(false, 0, p, [p](int socket, int& error) {
    return platform::EnableAddressReuse(socket, error) && platform::BindSocket(socket, p, error) &&
           platform::ListenOnSocket(socket, kListenBacklog, error);
  });
}

Int TcpAccept(Int slot, Int& peerIp) {
  const int socket = SocketOf(slot, 0);
  if (socket < 0) return -1;
  int error = 0;
  // Checks with no wait: with no pending connection it fails at once with 10035 instead of
  // blocking.
  const int ready = platform::WaitForSocket(socket, false, 0, error);
  if (ready <= 0) {
    lastError = ready == 0 ? 10035 : error;
    return -1;
  }
  uint32_t peer = 0;
  const int accepted = platform::AcceptConnection(socket, peer, error);
  if (accepted < 0) {
    lastError = error;
    return -1;
  }
  std::lock_guard<std::mutex> guard(tableLock);
  // The peer address is stored in the slot and handed back, and the slot's port stays 0.
  const Int newSlot = Started() ? TakeSlot(accepted, peer, 0, false) : -1;
  if (newSlot < 0) {
    platform::CloseStreamSocket(accepted);
    return -1;
  }
  peerIp = static_cast<Int>(peer);
  return newSlot;
}

Int TcpConnect(const DynString& host, Int port, Int timeoutMs) {
  uint32_t address = 0;
  if (!ResolveHost(host, address)) return -1;
  const auto p = static_cast<uint16_t>(port);
  const int limit = ClampTimeLimit(timeoutMs);
  // The connect runs non-blocking so it can be timed out. A started value of 1 means in progress,
  // so it waits up to the clamped limit for writability, and a wait result of 0 becomes 10060. The
  // socket is set blocking again before it enters a slot.
  return OpenSlot(false, address, p, [address, p, limit](int socket, int& error) {
    if (!platform::SetSocketBlocking(socket, false, error)) return false;
    const int started = platform::StartConnect(socket, address, p, error);
    if (started < 0) return false;
    if (started == 1) {
      const int ready = platform::WaitForSocket(socket, true, limit, error);
      if (ready <= 0) {
        if (ready == 0) error = 10060;
        return false;
      }
      // Linux reports a refused connect as writable: the socket's error decides.
      error = platform::PendingConnectError(socket);
      if (error != 0) return false;
    }
    return platform::SetSocketBlocking(socket, true, error);
  });
}

Int UdpOpen(Int port) {
  const auto p = static_cast<uint16_t>(port);
  return OpenSlot(true, 0, p, [p](int socket, int& error) {
    // With port 0 the socket stays unbound.
    return platform::EnableAddressReuse(socket, error) && platform::EnableBroadcast(socket, error) &&
           (p == 0 || platform::BindSocket(socket, p, error));
  });
}

Int SocketSend(Int slot, const DynString& text) {
  // An empty text sends nothing and returns 0, but only after the slot has been checked as TCP.
  if (SocketOf(slot, 0) < 0) return -1;
  if (text.length == 0) return 0;
  const int64_t sent = SendAll(slot, text.data, text.length);
  return sent < 0 ? -1 : static_cast<Int>(sent);
}

Int UdpSend(Int slot, const DynString& text, Int ip, Int port) {
  const int socket = SocketOf(slot, 1);
  if (socket < 0) return -1;
  // An address and port that are both 0 are rejected with 10049.
  if (ip == 0 && port == 0) {
    lastError = 10049;
    return -1;
  }
  int error = 0;
  const int64_t sent = platform::SendDatagram(socket, text.data, text.length, static_cast<uint32_t>(ip),
                                              static_cast<uint16_t>(port), error);
  if (sent < 0) {
    lastError = error;
    return -1;
  }
  return static_cast<Int>(sent);
}

// The text is reset first, so it is empty on every failure, and the buffer has one byte more than
// maxLength for the closing NUL. Returns what ReceiveOnce returns, so -2 means nothing is waiting
// and 0 means closed or reset.
Int SocketReceive(Int slot, DynString& text, Int maxLength) {
  text = DynString();
  if (maxLength < 1) {
    lastError = 10022;
    return -1;
  }
  char* buffer = text.GetBuffer(static_cast<uint32_t>(maxLength) + 1);
  const int64_t n = ReceiveOnce(slot, buffer, static_cast<size_t>(maxLength));
  if (n <= 0) {
    text.length = 0;
    buffer[0] = '\0';
    return static_cast<Int>(n);
  }
  text.length = static_cast<uint32_t>(n);
  buffer[n] = '\0';
  return static_cast<Int>(n);
}

// Returns 1 when a slot was closed; otherwise it returns 0 with the error set.
Int SocketClose(Int slot) {
  std::lock_guard<std::mutex> guard(tableLock);
  if (!Started()) {
    lastError = kNotInitialised;
    return 0;
  }
  if (slot < 0 || slot >= kSocketSlotCount || table[slot].socket < 0) {
    lastError = 10038;
    return 0;
  }
  CloseSlotLocked(slot);
  return 1;
}

DynString IpToText(Int ip) { return DottedAddress(static_cast<uint32_t>(ip)); }

DynString IpToText(Num ip) {
  // Modulo 2^32, so that both the signed and the unsigned reading of an
  // address give it back.
  if (!std::isfinite(ip)) return DottedAddress(0);
  const double wrapped = std::fmod(std::trunc(ip), 4294967296.0);
  return DottedAddress(static_cast<uint32_t>(wrapped < 0 ? wrapped + 4294967296.0 : wrapped));
}

// Skips loopback addresses (127.x). Every entry, the last one included, ends with the separator,
// and listing stops before the text would pass 2047 bytes. count is the number of entries kept.
DynString LocalAddresses(const DynString& separator, Int& count) {
  std::string listed;
  count = 0;
  const std::string sep(separator.data, separator.length);
  for (uint32_t address : platform::LocalIPv4Addresses()) {
    if ((address >> 24) == 127) continue;
    const std::string entry = std::string(DottedAddress(address).CStr()) + sep;
    if (listed.size() + entry.size() > kLocalAddressesLimit) break;
    listed += entry;
    ++count;
  }
  return DynString(listed.c_str());
}

// Formats the calling thread's last error as its number and message, for example "10061 Connection
// refused"; an unlisted number gives an empty string.
DynString NetErrorText() {
  const int number = lastError;
  const char* message = ErrorMessage(number);
  if (message == nullptr) return DynString();
  char text[96];
  std::snprintf(text, sizeof text, "%d %s", number, message);
  return DynString(text);
}
