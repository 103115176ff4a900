#include "base/program_end.h"

#include <cstdlib>

#include "base/error_log.h"
#include "base/project_settings.h"
#include "base/runtime_state.h"
#include "app/startup.h"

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
