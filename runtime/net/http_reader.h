// The HTTP response as it comes in blocks: header skipped, body handed on,
// an optional text buffer filled by the block rule, Content-Length watched.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vnt {

// Follows a response block by block: skips the header (up to the first
// empty line), hands body parts on, copies them into an optional text buffer
// as long as they fit, and watches the header's Content-Length.
class HttpResponseReader {
 public:
  // `buffer` (may be null) holds `bufferSize` bytes and is cleared here.
  HttpResponseReader(char* buffer, size_t bufferSize);
  // Takes the next received block; calls `body(part, size)` for each body part.
  template <typename Body>
  void Feed(const uint8_t* data, size_t size, Body body) {
    const size_t start = SkipHeader(data, size);
    if (start < size) {
      body(data + start, size - start);
      TakeBody(data + start, size - start);
    }
  }
  bool HeaderDone() const { return headerDone_; }
  // The response ended well: the header ended and the body is as long as
  // its Content-Length says (when it says).
  bool Complete() const;
  uint64_t BodyBytes() const { return bodyBytes_; }

 private:
  // Bytes of the block before the body starts (all of them while in the header).
  size_t SkipHeader(const uint8_t* data, size_t size);
  void TakeBody(const uint8_t* data, size_t size);
  void EndHeaderLine();

  char* buffer_;
  size_t spaceLeft_;
  bool copying_ = true;
  bool headerDone_ = false;
  int lineFeeds_ = 0;
  std::string line_;  // the header line being read (its start only)
  bool lengthKnown_ = false;
  uint64_t contentLength_ = 0;
  uint64_t bodyBytes_ = 0;
};

}  // namespace vnt
