// Starting other programs.
#pragma once

#include "base/dyn_string.h"
#include "base/types.h"

// Runs the command line through /bin/sh. 0 (nothing started) for an empty
// line or one whose first word names no executable; otherwise 1. With
// `wait` the exit code (128 + the signal for a process ended by a signal)
// goes to `exitCode`, which is 0 otherwise. `show` has no meaning here.
Int RunProcess(const DynString& commandLine, Int wait, Int show, Int& exitCode);
// Shuts the engine down, opens the document or address with the desktop's
// program (xdg-open) and ends the program.
[[noreturn]] void OpenAndQuit(const DynString& target);
