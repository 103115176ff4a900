// Raw loopback sockets for the network tests and benchmarks: peers and
// servers that talk to the runtime's sockets from outside, with plain POSIX calls.
#pragma once

#include <netinet/in.h>

#include <cstddef>
#include <vector>

namespace vnt::test {

// 127.0.0.1 at `port` (0: any free port when bound).
sockaddr_in LoopbackAddress(int port);

// A TCP socket listening on 127.0.0.1:`port` (0 picks a free port) with
// SO_REUSEADDR set; `port` receives the port it listens on. -1 when the port
// cannot be bound (errno tells why).
int LoopbackListen(int& port, int backlog = 8);

// A blocking TCP connection to 127.0.0.1:`port`; -1 when refused.
int LoopbackConnect(int port);

// A loopback port nobody listens on at the moment of the call.
int FreeLoopbackPort();

// A whole HTTP/1.0 200 response with its Content-Length and a body of
// `bodyBytes` letters 'v', as the download benchmarks' servers send it.
std::vector<char> PlainOkResponse(size_t bodyBytes);

}  // namespace vnt::test
