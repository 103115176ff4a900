// A small HTTP/1.0 client: one GET, the body written to a file or returned
// as text, progress and failures as lines on standard output. A server
// written "https://name" is reached over TLS with its certificate verified
// (port 0: 443); "http://name" and "name" over plain HTTP (port 0: 80).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/dyn_string.h"
#include "base/types.h"
#include "net/http_reader.h"

// 1 when the whole body was saved to `localFile`, else 0.
Int HttpDownloadFile(const DynString& server, const DynString& path, Int port, const DynString& localFile,
                     Int timeoutMs);
// The body as text (at most maxLength characters, up to its first NUL).
DynString HttpGetText(const DynString& server, const DynString& path, Int port, Int maxLength, Int timeoutMs);

namespace vnt {

// The common engine: the body to `localFile` (when it is not empty) and into
// `buffer` (when not null). True when the whole response arrived.
bool HttpGet(const DynString& server, const DynString& path, Int port, const DynString& localFile, char* buffer,
             size_t bufferSize, Int timeoutMs);

}  // namespace vnt
