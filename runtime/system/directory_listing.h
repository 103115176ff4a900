// Listing the current directory into a string array.
#pragma once

#include <string>

#include "base/dyn_array.h"
#include "base/dyn_string.h"
#include "base/types.h"

namespace vnt {
// True when the name matches the pattern: "*.*" matches everything, '*' any
// run of characters, '?' one character other than '.', ASCII letters without
// regard to case. Linear in pattern x name.
bool MatchesPattern(const std::string& pattern, const std::string& name);
}  // namespace vnt

// Fills `names` with the current directory's subdirectories ("." and ".."
// included, whatever the pattern), then the files that match the pattern,
// each group sorted without regard to case; returns directories * 65536 +
// files (0 and an empty array when the directory cannot be read).
Num ListDirectory(const DynString& pattern, DynArray<DynString>& names);
