/*
 * Fetches one resource with a single HTTP/1.0 GET. HttpGet strips the scheme to choose plain TCP
 * or TLS, opens the target file (after the handshake when secure), connects and sends the request.
 * It then loops on received blocks, feeding each to HttpResponseReader, whose body parts go to the
 * file and whose text goes to the buffer. Every failure after connecting goes through one teardown
 * lambda that closes TLS, the socket, the network and the file, and the two exported functions
 * only choose between a file and a text buffer.
 */
#include "net/http_download.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

#include "net/sockets.h"
#include "platform/tls_client.h"
#include "system/file_reader.h"
#include "system/memory_block.h"

namespace vnt {

namespace {

constexpr size_t kTextBlock = 1023;    // a receive's size when the body goes to text
constexpr size_t kFileBlock = 1 << 20;  // and when it goes to a file only

void Say(const char* line) {
  std::printf("%s\n", line);
  std::fflush(stdout);
}

// "https://name" and "http://name" (either in any case) name the server
// `name`; a plain name is HTTP.
bool StripScheme(const DynString& server, DynString& host) {
  const std::string text(server.data, server.length);
  auto startsWith = [&text](const char* scheme) {
    const size_t n = std::strlen(scheme);
    if (text.size() < n) return false;
    for (size_t i = 0; i < n; ++i) {
      if (std::tolower(static_cast<unsigned char>(text[i])) != scheme[i]) return false;
    }
    return true;
  };
  if (startsWith("https://")) {
    host = DynString(text.substr(8).c_str());
    return true;
  }
  // A server written without a scheme is kept exactly as given.
  host = startsWith("http://") ? DynString(text.substr(7).c_str()) : server;
  return false;
}

}  // namespace

bool HttpGet(const DynString& server, const DynString& path, Int port, const DynString& localFile, char* buffer,
             size_t bufferSize, Int timeoutMs) {
  DynString host;
  const bool secure = StripScheme(server, host);
  // An explicit port is used as it is, even with https.
  if (port == 0) port = secure ? 443 : 80;
  FileReader file;
  const bool toFile = localFile.length > 0;
  // Over TLS the file is made only once the server has proved who it is.
  auto openFile = [&]() {
    // Memory names are refused as download targets; like a file that cannot be opened, they stop
    // the transfer before anything is sent.
    if (toFile && (IsMemoryName(localFile.CStr()) || !OpenWriter(file, localFile))) {
      Say("can't open local file for writing");
      return false;
    }
    return true;
  };
  // Plain HTTP opens the file before connecting, so a target that cannot be written fails without
  // any network traffic.
  if (!secure && !openFile()) return false;
  if (NetInit() == 0) {
    Say("no init");
    CloseReader(file);
    return false;
  }
  uint32_t address = 0;
  if (!ResolveHost(host, address)) {
    Say("no netAddress");
    CloseReader(file);
    return false;
  }
  const Int slot = TcpConnect(host, port, timeoutMs);
  if (slot < 0) {
    Say("no connect");
    NetShutdown();
    CloseReader(file);
    return false;
  }
  // The same clamped limit bounds the handshake, each send over TLS and each wait for a block.
  const int limit = ClampTimeLimit(timeoutMs);
  platform::TlsConnection* tls = nullptr;
  auto fail = [&]() {
    platform::CloseTls(tls);
    SocketClose(slot);
    NetShutdown();
    CloseReader(file);
    return false;
  };
  if (secure) {
    std::string error;
    tls = platform::StartTls(SlotDescriptor(slot), std::string(host.data, host.length), limit, error);
    if (tls == nullptr) {
      Say(("no TLS: " + error).c_str());
      return fail();
    }
    if (!openFile()) return fail();
  }
  const std::string request = "GET " + std::string(path.data, path.length) + " HTTP/1.0\r\nHost:" +
                              std::string(host.data, host.length) +
                              "\r\nAccept: */*\r\nUser-Agent: Vantrel\r\n\r\n";
  const bool sent = secure ? platform::TlsSendAll(tls, request.data(), request.size(), limit)
                           : SendAll(slot, request.data(), request.size()) > 0;
  if (!sent) {
    Say("no send");
    return fail();
  }
  Say("reading");

  HttpResponseReader reader(buffer, bufferSize);
  // With a text buffer the blocks stay small; a download to a file alone reads up to 1 MiB per
  // receive.
  std::vector<uint8_t> block(buffer != nullptr ? kTextBlock : kFileBlock);
  bool written = true;
  for (;;) {
    // Each block may take up to the time limit to come.
    bool reset = false;
    int64_t n;
    if (secure) {
      n = platform::TlsReceive(tls, block.data(), block.size(), limit, &reset);
    } else {
      if (WaitForSlot(slot, limit) <= 0) return fail();
      n = ReceiveOnce(slot, block.data(), block.size(), &reset);
    }
    // HTTP/1.0 ends the body when the server closes, so zero bytes without a reset is the normal
    // end, while a reset or a negative count is a failure.
    if (n == 0 && !reset) break;
    if (n <= 0) return fail();
    reader.Feed(block.data(), static_cast<size_t>(n), [&](const uint8_t* part, size_t size) {
      // After the first failed write nothing more is written, and the check below ends the loop.
      if (toFile && written) written = WriteBytes(file, part, size);
    });
    if (!written) return fail();
  }
  // A header that never ended, or fewer body bytes than Content-Length, fails even though the
  // connection closed normally.
  if (!reader.Complete()) return fail();
  platform::CloseTls(tls);
  CloseReader(file);
  SocketClose(slot);
  return true;
}

}  // namespace vnt

using namespace vnt;

Int HttpDownloadFile(const DynString& server, const DynString& path, Int port, const DynString& localFile,
                     Int timeoutMs) {
  // HttpGet would treat an empty name as no file at all and report success without saving
  // anything, so it is refused here.
  if (localFile.length == 0) {
    Say("can't open local file for writing");
    return 0;
  }
  return HttpGet(server, path, port, localFile, nullptr, 0, timeoutMs) ? 1 : 0;
}

DynString HttpGetText(const DynString& server, const DynString& path, Int port, Int maxLength, Int timeoutMs) {
  if (maxLength < 0) maxLength = 0;
  // The reader gets maxLength + 1 bytes and copies a part only while it is shorter than the space
  // left, so at most maxLength bytes land and a zero always follows. With maxLength 10, a 4-byte
  // part is copied, then a 7-byte part meets 7 bytes left and copying stops.
  std::vector<char> buffer(static_cast<size_t>(maxLength) + 2, '\0');
  HttpGet(server, path, port, DynString(), buffer.data(), static_cast<size_t>(maxLength) + 1, timeoutMs);
  return DynString(buffer.data());
}
