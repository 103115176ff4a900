// The runtime error codes and their messages.
#pragma once

#include "base/dyn_string.h"
#include "base/types.h"

namespace vnt {

enum ErrorCode : Int {
  kErrorNone = 0,
  kErrorNoSuchFile = 3,
  kErrorOutOfMemory = 7,
  kErrorUnknown = 8,
  kErrorOutOfBounds = 9,
  kErrorOutOfData = 20,
  kErrorAssertion = 21,
};

// The message of a code; "unknown error" for codes not in the table.
const char* ErrorMessage(Int code);

}  // namespace vnt

// errorCode = 0.
void ClearErrorCode();
// "%.4d %s" of errorCode and its message, e.g. "0009 out of bounds".
DynString GetErrorText();
