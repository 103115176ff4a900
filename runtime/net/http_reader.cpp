/*
 * Parses an HTTP response as it arrives in chunks of any size, keeping its state across calls.
 * SkipHeader consumes header bytes up to the blank line and hands each finished line to
 * EndHeaderLine, which catches Content-Length. TakeBody counts body bytes and copies what fits
 * into the caller's buffer, and Complete compares the count with the announced length.
 */
#include "net/http_reader.h"

#include <cstring>

namespace vnt {

namespace {

// Longer lines are cut here; a Content-Length line with any realistic value still fits.
constexpr size_t kHeaderLineKept = 256;  // enough of a header line to find Content-Length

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
    // Carriage returns are dropped, so both CRLF and a bare LF end a line; lineFeeds_ counts
    // newlines with nothing between them.
    if (c == '\r') continue;
    if (c == '\n') {
      ++lineFeeds_;
      EndHeaderLine();
      if (lineFeeds_ == 2) {
        headerDone_ = true;
        // The count consumed lets the caller treat the rest of this chunk as body: for "X:
        // y\r\n\r\nbody" it is 8.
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
    // Digits stop being added once the value reaches 2^60, so the next multiplication by 10 cannot
    // overflow.
    for (; *p >= '0' && *p <= '9' && value < (1ull << 60); ++p) {
      value = value * 10 + static_cast<uint64_t>(*p - '0');
      digits = true;
    }
    // A Content-Length line with no digits leaves the length unknown.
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

// Without a Content-Length, any finished header counts as complete.
bool HttpResponseReader::Complete() const { return headerDone_ && (!lengthKnown_ || bodyBytes_ >= contentLength_); }

}  // namespace vnt
