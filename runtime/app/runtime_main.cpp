#include "app/runtime_main.h"

#include <cstdio>
#include <cstdlib>

#include "app/startup.h"
#include "base/error_log.h"
#include "base/program_end.h"
#include "base/program_interface.h"
#include "base/project_settings.h"
#include "base/runtime_state.h"
#include "gfx2d/engine.h"
#include "platform/platform.h"

namespace vnt {

namespace {

// A program cannot run without its window and GL context: every drawing
// command would touch a missing context. Say why, release what was made and
// end with a failure code.
[[noreturn]] void FailStartUp() {
  const DynString reason = DynString("Cannot open the OpenGL window: ") + platform::VideoError().c_str();
  AppendErrorLog(reason);
  std::fprintf(stderr, "%s\n", reason.CStr());
  ShutdownEngine();
  std::exit(EXIT_FAILURE);
}

}  // namespace

void RuntimeMain(const char* fullCommandLine, const char* arguments, Int showCommand) {
  (void)arguments;  // the runtime interprets none of the command line
  commandLine.Assign(fullCommandLine);
  ApplyProjectSettings();
  InitEngine(showCommand, ProjectSettings.windowTitle);
  if (engine == nullptr || engine->glReady == 0) FailStartUp();
  errorLine = 0;
  errorCode = 0;
  currentLine = 0;
  ProgramMain();
  // ProgramMain ends through EndProgram; a program that simply returns ends
  // the same way.
  EndProgram();
}

}  // namespace vnt
