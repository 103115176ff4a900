// From the process entry to the compiled program.
#pragma once

#include "base/types.h"

namespace vnt {

// The command line after the program name and the blanks that follow it. The
// name is either double-quoted (up to and including its closing quote) or a
// run of characters up to a blank or tab; leading blanks and tabs are skipped.
const char* SkipProgramName(const char* commandLine);

// Stores the command line, applies the project settings, starts the engine
// and runs ProgramMain. Never returns.
[[noreturn]] void RuntimeMain(const char* fullCommandLine, const char* arguments, Int showCommand);

}  // namespace vnt
