#include "net/http_download.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "net/sockets.h"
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

}  // namespace

bool HttpGet(const DynString& server, const DynString& path, Int port, const DynString& localFile, char* buffer,
             size_t bufferSize, Int timeoutMs) {
  if (port == 0) port = 80;
  FileReader file;
  const bool toFile = localFile.length > 0;
  if (toFile && (IsMemoryName(localFile.CStr()) || !OpenWriter(file, localFile))) {
    Say("can't open local file for writing");
    return false;
  }
  if (NetInit() == 0) {
    Say("no init");
    CloseReader(file);
    return false;
  }
  uint32_t address = 0;
  if (!ResolveHost(server, address)) {
    Say("no netAddress");
    CloseReader(file);
    return false;
  }
  const Int slot = TcpConnect(server, port, timeoutMs);
  if (slot < 0) {
    Say("no connect");
    NetShutdown();
    CloseReader(file);
    return false;
  }
  auto fail = [&]() {
    SocketClose(slot);
    NetShutdown();
    CloseReader(file);
    return false;
  };
  const std::string request = "GET " + std::string(path.data, path.length) + " HTTP/1.0\r\nHost:" +
                              std::string(server.data, server.length) +
                              "\r\nAccept: */*\r\nUser-Agent: Vantrel\r\n\r\n";
  if (SendAll(slot, request.data(), request.size()) <= 0) {
    Say("no send");
    return fail();
  }
  Say("reading");

  HttpResponseReader reader(buffer, bufferSize);
  std::vector<uint8_t> block(buffer != nullptr ? kTextBlock : kFileBlock);
  const int limit = ClampTimeLimit(timeoutMs);
  bool written = true;
  for (;;) {
    // Each block may take up to the time limit to come.
    if (WaitForSlot(slot, limit) <= 0) return fail();
    bool reset = false;
    const int64_t n = ReceiveOnce(slot, block.data(), block.size(), &reset);
    if (n == 0 && !reset) break;
    if (n <= 0) return fail();
    reader.Feed(block.data(), static_cast<size_t>(n), [&](const uint8_t* part, size_t size) {
      if (toFile && written) written = WriteBytes(file, part, size);
    });
    if (!written) return fail();
  }
  if (!reader.Complete()) return fail();
  CloseReader(file);
  SocketClose(slot);
  return true;
}

}  // namespace vnt

using namespace vnt;

Int HttpDownloadFile(const DynString& server, const DynString& path, Int port, const DynString& localFile,
                     Int timeoutMs) {
  if (localFile.length == 0) {
    Say("can't open local file for writing");
    return 0;
  }
  return HttpGet(server, path, port, localFile, nullptr, 0, timeoutMs) ? 1 : 0;
}

DynString HttpGetText(const DynString& server, const DynString& path, Int port, Int maxLength, Int timeoutMs) {
  if (maxLength < 0) maxLength = 0;
  std::vector<char> buffer(static_cast<size_t>(maxLength) + 2, '\0');
  HttpGet(server, path, port, DynString(), buffer.data(), static_cast<size_t>(maxLength) + 1, timeoutMs);
  return DynString(buffer.data());
}
