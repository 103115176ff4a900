// What a peer may send a session host: arbitrary bytes, split into arbitrary
// reads, through the packet reader and the host's table. Nothing is read
// outside a packet, no packet is longer than 1024 bytes, and every answer
// fits a packet too.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "net/session_host.h"
#include "net/session_protocol.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const size_t piece = 1 + data[0] % 16;
  ++data;
  --size;
  vnt::PacketReader readers[2];
  vnt::SessionHostTable table;
  std::vector<vnt::Outgoing> out;
  for (size_t at = 0; at < size; at += piece) {
    const size_t n = size - at < piece ? size - at : piece;
    const int connection = static_cast<int>((at / piece) % 2);
    readers[connection].Add(data + at, n);
    for (vnt::Packet p; readers[connection].Next(p);) {
      if (p.payload.size() > vnt::kMaxPayload) std::abort();
      table.Handle(p, connection, out);
    }
  }
  for (const vnt::Outgoing& o : out) {
    if (o.packet.payload.size() > vnt::kMaxPayload) std::abort();
  }
  table.ConnectionClosed(0);
  table.ConnectionClosed(1);
  while (table.TakeDeparted() != 0) {
  }
  if (!table.Players().empty()) std::abort();
  return 0;
}
