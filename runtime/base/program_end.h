// The single way out of a program.
#pragma once

#include "base/types.h"

namespace vnt {
// What releases the engine and its siblings when the program ends: installed
// by start-up (ShutdownEngine), none before. Must be safe to run twice.
void SetEngineShutdown(void (*shutdown)());
// Calls the program's "VNT_ON_QUIT" function, the first time only.
void CallQuitFunctionOnce();
// The quit function once, then the engine's shutdown if one is installed.
void ShutDownRuntime();
}  // namespace vnt

// Logs the error state in debug mode, shuts the engine down and exits the
// process with code 0.
[[noreturn]] void EndProgram();
// Records a runtime error code and the line it happened on.
void SetErrorCode(Num code);
// Raises a runtime error: SetErrorCode, then EndProgram.
[[noreturn]] void RaiseRuntimeError(Int code);
