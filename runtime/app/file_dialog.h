// Asking the user for a file through the desktop's file chooser.
#pragma once

#include "base/dyn_string.h"
#include "base/types.h"

// The path the user chose in an open (open != 0) or save dialog; "NO_FILE"
// when cancelled or when no dialog can be shown. `filter` holds description
// and pattern pairs separated by '|' ("Text|*.txt;*.ini|All|*.*").
DynString FileDialog(Int open, const DynString& filter);
