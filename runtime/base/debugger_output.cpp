/*
 * Writes "TX" plus the text, only while a debugger is attached.
 */
#include "base/debugger_output.h"

#include "platform/platform.h"

void DebugOutput(const DynString& text) {
  if (vnt::platform::DebuggerAttached()) vnt::platform::WriteDebugString((DynString("TX") + text).CStr());
}
