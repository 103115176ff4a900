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
constexpr size_t kFileBlock = 65536;   // and when it goes to a file only
constexpr size_t kHeaderLineKept = 256;

void Say(const char* line) {
  std::printf("%s\n", line);
  std::fflush(stdout);
}

bool StartsWithNoCase(const std::string& text, const char* prefix) {
  const size_t n = std::strlen(prefix);
  if (text.size() < n) return false;
  for (size_t i = 0; i < n; ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

}  // namespace

HttpResponseReader::HttpResponseReader(char* buffer, size_t bufferSize) : buffer_(buffer), spaceLeft_(bufferSize) {
  if (buffer_ != nullptr && bufferSize > 0) std::memset(buffer_, 0, bufferSize);
}

size_t HttpResponseReader::SkipHeader(const uint8_t* data, size_t size) {
  if (headerDone_) return 0;
  for (size_t i = 0; i < size; ++i) {
    const char c = static_cast<char>(data[i]);
    if (c == '\r') continue;
    if (c == '\n') {
      ++lineFeeds_;
      EndHeaderLine();
      if (lineFeeds_ == 2) {
        headerDone_ = true;
        return i + 1;
      }
      continue;
    }
    lineFeeds_ = 0;
    if (line_.size() < kHeaderLineKept) line_ += c;
  }
  return size;
}

void HttpResponseReader::EndHeaderLine() {
  if (StartsWithNoCase(line_, "content-length:")) {
    const char* p = line_.c_str() + std::strlen("content-length:");
    while (*p == ' ' || *p == '\t') ++p;
    uint64_t value = 0;
    bool digits = false;
    for (; *p >= '0' && *p <= '9' && value < (1ull << 60); ++p) {
      value = value * 10 + static_cast<uint64_t>(*p - '0');
      digits = true;
    }
    if (digits) {
      lengthKnown_ = true;
      contentLength_ = value;
    }
  }
  line_.clear();
}

void HttpResponseReader::TakeBody(const uint8_t* data, size_t size) {
  bodyBytes_ += size;
  if (buffer_ == nullptr || !copying_) return;
  // A part is copied only while it is shorter than the space left; the copy
  // stops at a NUL byte and the rest of the part's space stays zero.
  if (size >= spaceLeft_) {
    copying_ = false;
    return;
  }
  const void* nul = std::memchr(data, 0, size);
  const size_t copied = nul != nullptr ? static_cast<size_t>(static_cast<const uint8_t*>(nul) - data) : size;
  std::memcpy(buffer_, data, copied);
  buffer_ += size;
  spaceLeft_ -= size;
}

bool HttpResponseReader::Complete() const { return headerDone_ && (!lengthKnown_ || bodyBytes_ >= contentLength_); }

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
