// Whole-file utilities.
#pragma once

#include "base/dyn_string.h"
#include "base/types.h"

// Copies a file (the source may be a memory name); a partial target is
// deleted. Returns 1, or 0 with error code 3 set when either side cannot be opened.
Int CopyFile(const DynString& source, const DynString& target);
// Deletes a file: 1, or 0 when it cannot.
Int DeleteFile(const DynString& name);
// 1 when the name opens for reading (disk files and memory names).
Int FileExists(const DynString& name);
// Size in bytes (memory names: the block's size); 0 with error code 3 when
// the file cannot be opened.
Int FileLength(const DynString& name);
// 1 when the name is a directory, else 0.
Int IsDirectory(const DynString& name);
// Makes a directory (its parent must exist): 1, or 0 when it cannot.
Int CreateDirectory(const DynString& name);
// The current directory with forward slashes, ending in '/'.
DynString CurrentDirectory();
// Turns every backslash of the text into a slash, in place.
void ToForwardSlashes(DynString& text);
