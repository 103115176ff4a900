/*
 * Ends the program: in debug mode it logs the error state, then runs the quit function once and
 * any installed engine shutdown, and exits with code 0.
 */
#include "base/program_end.h"

#include <cstdlib>

#include "base/error_log.h"
#include "base/program_interface.h"
#include "base/project_settings.h"
#include "base/runtime_state.h"

namespace vnt {

namespace {
void (*engineShutdown)() = nullptr;
bool quitFunctionCalled = false;
}  // namespace

void SetEngineShutdown(void (*shutdown)()) { engineShutdown = shutdown; }

void CallQuitFunctionOnce() {
  if (quitFunctionCalled) return;
  // Set before the call, so a quit function that itself ends the program does not run a second
  // time.
  quitFunctionCalled = true;
  if (ProgramFunctionPointer quit = FindProgramFunction("VNT_ON_QUIT")) quit();
}

void ShutDownRuntime() {
  CallQuitFunctionOnce();
  if (engineShutdown != nullptr) engineShutdown();
}

}  // namespace vnt

void EndProgram() {
  if (ProjectSettings.debugMode != 0) {
    AppendErrorLog("-End On Line");
    // Each value is its own log line, converted through DynString(Int).
    AppendErrorLog(DynString(errorCode));
    AppendErrorLog(DynString(errorLine - 1));
    AppendErrorLog(DynString(currentLine));
    AppendErrorLog(DynString(currentModule));
  }
  vnt::ShutDownRuntime();
  std::exit(0);
}

void SetErrorCode(Num code) {
  errorLine = currentLine;
  errorCode = NumToInt(code);
}

void RaiseRuntimeError(Int code) {
  SetErrorCode(code);
  EndProgram();
}
