// Test binaries that let the runtime end the process (death tests) include
// this: its "VNT_ON_QUIT" function writes the error state to standard error,
// where the death test's pattern can see it.
#pragma once

#include <cstdio>

#include "base/program_interface.h"
#include "base/runtime_state.h"

inline Num ReportErrorStateOnQuit() {
  std::fprintf(stderr, "errorCode=%d errorLine=%d\n", errorCode, errorLine);
  return 0;
}
