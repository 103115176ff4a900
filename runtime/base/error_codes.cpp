/*
 * Maps runtime error codes to message text and formats errorCode with its message as one
 * DynString.
 */
#include "base/error_codes.h"

#include <cstdio>

#include "base/runtime_state.h"

namespace vnt {

const char* ErrorMessage(Int code) {
  switch (code) {
    case kErrorNone: return "success";
    case kErrorNoSuchFile: return "no such file";
    case kErrorOutOfMemory: return "out of memory";
    case kErrorOutOfBounds: return "out of bounds";
    case kErrorOutOfData: return "out of data";
    // kErrorUnknown and kErrorAssertion have no case here and also land on this default.
    default: return "unknown error";
  }
}

}  // namespace vnt

void ClearErrorCode() { errorCode = 0; }

DynString GetErrorText() {
  DynString text;
  char* buffer = text.GetBuffer(63);
  std::snprintf(buffer, text.capacity, "%.4d %s", static_cast<int>(errorCode), vnt::ErrorMessage(errorCode));
  // snprintf wrote straight into the buffer, so length is recomputed from the NUL it left.
  text.FixLength();
  return text;
}
