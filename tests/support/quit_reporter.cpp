#include "support/quit_reporter.h"

// Lists ReportErrorStateOnQuit under "VNT_ON_QUIT", followed by a pair of nulls.
extern const ProgramFunction ProgramFunctions[] = {{ReportErrorStateOnQuit, "VNT_ON_QUIT"}, {nullptr, nullptr}};
