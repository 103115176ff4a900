// Numbered TCP and UDP sockets: a table of 1024 slots shared by the program
// and the session thread under one lock, errors as WinSock numbers in a
// per-thread last error.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/dyn_string.h"
#include "base/types.h"

// Starts the socket layer (calls are counted; each wants a NetShutdown). Returns 1.
Int NetInit();
// 0, or -1 when the layer was not started; the call that brings the count to
// 0 closes every slot.
Int NetShutdown();
// A socket listening for TCP connections on the port, or -1.
Int TcpListen(Int port);
// A waiting connection in a new slot (its peer's address in `peerIp`), or -1
// at once when none waits.
Int TcpAccept(Int slot, Int& peerIp);
// A socket connected to host:port (an empty host is this machine) within
// the time limit (1 to 30000 ms), or -1.
Int TcpConnect(const DynString& host, Int port, Int timeoutMs);
// A UDP socket bound to the port (0: any), broadcasts allowed, or -1.
Int UdpOpen(Int port);
// Bytes sent, 0 for an empty text, -1 on failure.
Int SocketSend(Int slot, const DynString& text);
// Sends the text as one datagram to ip:port: bytes sent, or -1.
Int UdpSend(Int slot, const DynString& text, Int ip, Int port);
// Bytes received into `text` (at most maxLength); 0 when the peer closed or
// reset, -2 when nothing waits, -1 on failure. Never waits.
Int SocketReceive(Int slot, DynString& text, Int maxLength);
// Closes the socket: 1, or 0 for a socket that is not open.
Int SocketClose(Int slot);
// An address as dotted text, its first number the highest byte.
DynString IpToText(Int ip);
DynString IpToText(Num ip);
// This machine's addresses but the 127.x ones, each followed by the separator.
DynString LocalAddresses(const DynString& separator, Int& count);
// "number message" for the last error of this thread, "" for an unknown one.
DynString NetErrorText();

namespace vnt {

constexpr int kSocketSlotCount = 1024;
constexpr int kNoFreeSlot = 8;
constexpr int kNotInitialised = 10093;

// The calling thread's last socket error.
int NetLastError();
// Resolves a host name (empty: this machine) to an address in host order.
bool ResolveHost(const DynString& host, uint32_t& address);
// Waits up to `timeoutMs` for data on a slot: 1 readable, 0 not in time, -1 failure.
int WaitForSlot(Int slot, int timeoutMs);
// One read of up to `size` bytes: bytes read, 0 closed or reset (`reset`,
// when given, tells which), -2 nothing waiting, -1 failure.
int64_t ReceiveOnce(Int slot, void* buffer, size_t size, bool* reset = nullptr);
// Reads until `size` bytes have come: `size`, 0 closed or reset, -2 nothing
// waiting before the first byte, -1 failure.
int64_t ReceiveExact(Int slot, void* buffer, size_t size);
// Sends every byte; the count or -1.
int64_t SendAll(Int slot, const void* data, size_t size);
// The local port of a slot's socket, or -1.
int SlotPort(Int slot);
// The port of a connected slot's peer, or -1.
int SlotPeerPort(Int slot);
// The platform descriptor of a slot (for waiting on several), or -1.
int SlotDescriptor(Int slot);
// The time limit of connects and waits: 30000 for values below 1 or above 30000.
int ClampTimeLimit(Int timeoutMs);

}  // namespace vnt
