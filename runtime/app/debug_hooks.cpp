/*
 * Debugger notices, program functions called by name, assertions and the console; Assert reports
 * the line that SetSourcePosition last recorded.
 */
#include "app/debug_hooks.h"

#include <cstdio>
#include <cstring>

#include "app/frame_loop.h"
#include "base/error_codes.h"
#include "base/program_end.h"
#include "base/program_interface.h"
#include "base/runtime_state.h"
#include "input/input_state.h"
#include "platform/platform.h"

namespace vnt {

namespace {

constexpr const char* kQuitHookName = "VNT_ON_QUIT";
constexpr const char* kMessageHookName = "VNT_WIN32_MSG";

// The message hook is looked up on the first CallMessageHook only; later calls reuse the stored
// pointer, even when it is null.
bool messageHookLookedUp = false;
ProgramFunctionPointer messageHookForCall = nullptr;

}  // namespace

DynString BreakpointLine(Int position) {
  char hex[16];
  std::snprintf(hex, sizeof hex, "%x", static_cast<uint32_t>(position));
  return DynString("BP") + hex;
}

}  // namespace vnt

void SetSourcePosition(Int module, Int line) {
  currentModule = module;
  currentLine = line;
}

Num CALLBYNAME(const DynString& name) {
  if (ProgramFunctionPointer function = FindProgramFunction(name)) {
    function();
    return 1;
  }
  // A program need not have these two hooks, so a missing one is not reported.
  if (name == vnt::kQuitHookName || name == vnt::kMessageHookName) return 0;
  DebugOutput(DynString("CALLBYNAME \"") + name + "\" *** failed ***\n");
  return 0;
}

void CallMessageHook() {
  using namespace vnt;
  if (!messageHookLookedUp) {
    messageHookForCall = FindProgramFunction(kMessageHookName);
    messageHookLookedUp = true;
  }
  if (messageHookForCall != nullptr) messageHookForCall();
}

void DebuggerBreak(Int position) {
  using namespace vnt;
  if (!platform::DebuggerAttached()) return;
  platform::WriteDebugString(BreakpointLine(position).CStr());
  // Clearing the pause and requesting activation let the next PresentFrame skip its pause loop and
  // bring the window back.
  paused = false;
  PollInput();
  activateRequest = 1;
}

void Assert(Int value) {
  if (value != 0) return;
  DebugOutput(DynString("Assertion: Value = ") + value + "\n");
  errorCode = vnt::kErrorAssertion;
  errorLine = currentLine;
  EndProgram();
}

void OpenConsole() { vnt::platform::OpenConsole(); }
