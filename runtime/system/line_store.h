// The line store: one text file held in memory line by line; lines 0..255 are
// read and changed through the commands, and the whole file, every line of
// it, is written back when another file is used and at process exit.
#pragma once

#include "base/dyn_string.h"
#include "base/types.h"

namespace vnt {
constexpr Int kLineStoreLines = 256;
// Writes the store back to its file when it was changed (at a switch and at exit).
void FlushLineStore();
}  // namespace vnt

// A line of the file: "NO_DATA" for an empty line or an index outside
// 0..255 (error code 7), "NO_FILE" when the file cannot be read (error code 3).
DynString GetFileLine(const DynString& file, Int index);
// The line as a number.
Num GetFileLineNum(const DynString& file, Int index);
// The line as a whole number.
Int GetFileLineInt(const DynString& file, Int index);
// Replaces a line (error code 7 for an index outside 0..255).
void SetFileLine(const DynString& file, Int index, const DynString& text);
