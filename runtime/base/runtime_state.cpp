/*
 * Defines the shared error and position state; every counter starts at 0 and commandLine empty.
 */
#include "base/runtime_state.h"

DynString commandLine;
Int errorLine = 0;
Int errorCode = 0;
Int currentLine = 0;
Int currentModule = 0;
