// Commands that wait: for any input, a key, a mouse click, a line typed on
// the screen, and a cross-fade to a new background. While they wait the
// window stays alive as in the frame loop: messages (and the "VNT_WIN32_MSG"
// hook), looping music, Escape and closing the window.
#pragma once

#include "base/dyn_string.h"
#include "base/types.h"

// Returns at the first input, or after 15 polling passes (about 75 ms).
void WaitForInput();
// Returns after a newly pressed key that types a character.
void WaitForKey();
// Returns after a mouse button has been pressed and released.
void WaitForMouseClick();
// A line editor at (x, y): the text is edited in place until Enter.
void InputText(DynString& text, Int x, Int y);
// A typed whole number (clamped to the Int range) and a typed number.
void InputInt(Int& value, Int x, Int y);
// A typed number, edited like InputInt.
void InputNum(Num& value, Int x, Int y);
// Cross-fades the screen to the image over `ms` milliseconds; the image then
// stays as the background. errorCode 3 (nothing changed) when it does not load.
void FadeToBackground(const DynString& name, Int ms);
