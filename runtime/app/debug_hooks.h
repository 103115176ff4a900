// Debug output to an attached debugger, program functions called by name,
// assertions and the console.
#pragma once

#include "base/debugger_output.h"
#include "base/dyn_string.h"
#include "base/types.h"

namespace vnt {
// "BP" followed by the position in lower-case hexadecimal (32-bit two's
// complement for negative positions).
DynString BreakpointLine(Int position);
}  // namespace vnt

// Records the source position the compiled program is executing.
void SetSourcePosition(Int module, Int line);
// Calls a published program function by name: 1 if called, 0 otherwise.
Num CALLBYNAME(const DynString& name);
// Calls the program's "VNT_WIN32_MSG" function once now, if it has one.
void CallMessageHook();
// Breakpoint notice to an attached debugger; brings the window back.
void DebuggerBreak(Int position);
// Ends the program with error 21 when the value is 0.
void Assert(Int value);
// Connects standard input and output to a console.
void OpenConsole();
