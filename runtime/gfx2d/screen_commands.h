// Commands on the whole screen.
#pragma once

#include "base/types.h"

// Drops background set 0 and clears the colour buffer to a colour 0x00BBGGRR.
void ClearScreen(Int colour);
