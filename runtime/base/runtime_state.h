// Process-wide state that compiled programs and the runtime share.
#pragma once

#include "base/dyn_string.h"
#include "base/types.h"

// The complete process command line, program name included.
extern DynString commandLine;

// Runtime error state.
extern Int errorLine;      // currentLine at the moment of the last error
extern Int errorCode;      // last runtime error code, 0 = success
extern Int currentLine;    // source line being executed
extern Int currentModule;  // source module being executed
