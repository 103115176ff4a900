// The window messages: pumped and dispatched to their window procedures, with
// the program's "VNT_WIN32_MSG" function run before each one when asked.
#pragma once

#include "base/program_interface.h"
#include "base/types.h"
#include "platform/platform.h"

namespace vnt {

// Pumps the window messages; with a hook, the hook runs once before each
// message is dispatched. Returns 1.
Int PumpMessages(ProgramFunctionPointer hook);
// The program's "VNT_WIN32_MSG" function, looked up once.
ProgramFunctionPointer MessageHook();

// The message the "VNT_WIN32_MSG" hook is called for (zero outside a hook call).
extern platform::Message hookMessage;

}  // namespace vnt

// Inside the "VNT_WIN32_MSG" hook: the message about to be handled, with its
// Win32 number (WM_CLOSE 0x10, WM_ACTIVATE 6, WM_KEYDOWN 0x100, ...) and its
// two parameters.
Int HookMessageId();
// The first parameter of the message the hook is called for.
Int HookMessageWParam();
// The second parameter of the message the hook is called for.
Int HookMessageLParam();
