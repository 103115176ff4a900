// A small HTTP/1.0 client: one GET, the body written to a file or returned
// as text, progress and failures as lines on standard output.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/types.h"
#include "text/dyn_string.h"

// 1 when the whole body was saved to `localFile`, else 0.
Int HttpDownloadFile(const DynString& server, const DynString& path, Int port, const DynString& localFile,
                     Int timeoutMs);
// The body as text (at most maxLength characters, up to its first NUL).
DynString HttpGetText(const DynString& server, const DynString& path, Int port, Int maxLength, Int timeoutMs);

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

// The common engine: the body to `localFile` (when it is not empty) and into
// `buffer` (when not null). True when the whole response arrived.
bool HttpGet(const DynString& server, const DynString& path, Int port, const DynString& localFile, char* buffer,
             size_t bufferSize, Int timeoutMs);

}  // namespace vnt
