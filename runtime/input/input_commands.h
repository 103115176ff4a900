// The input commands: keys by DirectInput number (1 Escape, 14 Backspace,
// 28 Enter, 30 A, 57 Space, 200 up, 203 left, 205 right, 208 down, ...),
// typed characters, the mouse and up to ten joysticks.
#pragma once

#include "base/dyn_string.h"
#include "base/types.h"

Int KeyDown(Int code);
// A newly pressed key's character in the keyboard layout, once per press; "".
DynString InKey();

void GetMouseState(Int& x, Int& y, Int& b1, Int& b2);
void GetMouseState(Num& x, Num& y, Num& b1, Num& b2);
// 0: x movement, 1: y movement, 2: wheel (-1, 0, 1), 3, 4, 5: left, right,
// middle button; anything else 0.
Int MouseAxis(Int n);
void SetMousePosition(Int x, Int y);
void ShowMouse(Num on);
Int GetMouseCount();
void SelectMouse(Int n);

Num GetJoyX(Int n);
Num GetJoyY(Int n);
Num GetJoyZ(Int n);
Num GetJoyRx(Int n);
Num GetJoyRy(Int n);
Num GetJoyRz(Int n);
Int GetJoyPovX(Int n);
Int GetJoyPovY(Int n);
// Joystick 0 as a digital pad: x, y in -1..1 beyond 30000, the first two buttons.
void GetJoyState(Int& x, Int& y, Int& b1, Int& b2);
void GetJoyState(Num& x, Num& y, Num& b1, Num& b2);
Int GetJoyButton(Int n, Int button);
DynString GetJoyName(Int n);
Int GetJoyCount();
// A constant force towards (fx, fy), each -1..1, for `ms` milliseconds; 0 or
// less stops it.
void JoyRumble(Int n, Int ms, Num fx, Num fy);
