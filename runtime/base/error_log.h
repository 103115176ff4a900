// The runtime's log: "ErrorLog.txt" in the temporary directory, deleted at
// every start so that it describes the last run.
#pragma once

#include <string>

#include "base/dyn_string.h"

namespace vnt {

constexpr const char* kErrorLogName = "ErrorLog.txt";

std::string ErrorLogPath();
void DeleteErrorLog();

}  // namespace vnt

// Appends one line (text, then CR LF) to the log. Opening is tried five
// times; when every attempt fails the line is dropped without an error.
void AppendErrorLog(const DynString& text);
