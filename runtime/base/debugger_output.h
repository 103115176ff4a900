// Text for an attached debugger (a tracer): "TX" lines on standard error.
#pragma once

#include "base/dyn_string.h"

// Sends "TX" + text to an attached debugger; nothing without one.
void DebugOutput(const DynString& text);
