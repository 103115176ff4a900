// The single way out of a program.
#pragma once

#include "base/types.h"

// Logs the error state in debug mode, shuts the engine down and exits the
// process with code 0.
[[noreturn]] void EndProgram();
// Records a runtime error code and the line it happened on.
void SetErrorCode(Num code);
// Raises a runtime error: SetErrorCode, then EndProgram.
[[noreturn]] void RaiseRuntimeError(Int code);
