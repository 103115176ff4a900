#include "support/loopback.h"

#include <arpa/inet.h>
#include <cerrno>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace vnt::test {

sockaddr_in LoopbackAddress(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

int LoopbackListen(int& port, int backlog) {
  const int listener = socket(AF_INET, SOCK_STREAM, 0);
  if (listener < 0) return -1;
  const int on = 1;
  // SO_REUSEADDR lets a test bind a port again while it is still in TIME_WAIT.
  setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in address = LoopbackAddress(port);
  socklen_t length = sizeof address;
  if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(listener, backlog) != 0 ||
      getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    // errno is saved across close, so the caller sees why bind, listen or getsockname failed.
    const int saved = errno;
    close(listener);
    errno = saved;
    return -1;
  }
  port = ntohs(address.sin_port);
  return listener;
}

int LoopbackConnect(int port) {
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  if (s < 0) return -1;
  const sockaddr_in address = LoopbackAddress(port);
  if (connect(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    close(s);
    return -1;
  }
  return s;
}

int FreeLoopbackPort() {
  int port = 0;
  const int listener = LoopbackListen(port, 1);
  if (listener >= 0) close(listener);
  return port;
}

std::vector<char> PlainOkResponse(size_t bodyBytes) {
  const std::string header = "HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(bodyBytes) + "\r\n\r\n";
  std::vector<char> response(header.begin(), header.end());
  response.resize(header.size() + bodyBytes, 'v');
  return response;
}

}  // namespace vnt::test
