/*
 * Ends the program. SetErrorCode records the code and the line it was raised on, and EndProgram
 * writes both to the error log in debug mode, shuts the engine down and exits with status 0.
 */
#include "core/program_end.h"

#include <cstdlib>

#include "core/error_log.h"
#include "core/project_settings.h"
#include "core/runtime_state.h"
#include "core/startup.h"

void EndProgram() {
  if (ProjectSettings.debugMode != 0) {
    AppendErrorLog("-End On Line");
    AppendErrorLog(DynString(errorCode));
    AppendErrorLog(DynString(errorLine - 1));
    AppendErrorLog(DynString(currentLine));
    AppendErrorLog(DynString(currentModule));
  }
  ShutdownEngine();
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
