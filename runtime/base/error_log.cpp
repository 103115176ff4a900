/*
 * Builds the log path in the temporary directory, deletes the log file, and appends lines to it in
 * binary append mode.
 */
#include "base/error_log.h"

#include <cstdio>

#include "platform/platform.h"

namespace vnt {

std::string ErrorLogPath() { return platform::TempDirectory() + kErrorLogName; }

void DeleteErrorLog() { platform::DeleteFile(ErrorLogPath()); }

}  // namespace vnt

void AppendErrorLog(const DynString& text) {
  const std::string path = vnt::ErrorLogPath();
  for (int attempt = 0; attempt < 5; ++attempt) {
    std::FILE* log = std::fopen(path.c_str(), "ab");
    if (log == nullptr) continue;
    // Writes text.length bytes, so embedded NULs reach the file too.
    std::fwrite(text.CStr(), 1, text.length, log);
    std::fwrite("\r\n", 1, 2, log);
    std::fclose(log);
    return;
  }
}
