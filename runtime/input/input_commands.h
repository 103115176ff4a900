// The input commands: keys by DirectInput number (1 Escape, 14 Backspace,
// 28 Enter, 30 A, 57 Space, 200 up, 203 left, 205 right, 208 down, ...),
// typed characters, the mouse and up to ten joysticks.
#pragma once

#include "base/dyn_string.h"
#include "base/types.h"

// 1 while the key of that DirectInput number is down in this frame (or was
// down at any moment since the last frame), else 0.
Int KeyDown(Int code);
// A newly pressed key's character in the keyboard layout, once per press; "".
DynString InKey();

// The mouse position in the window (clamped to the screen) and the left and
// right buttons (1 down).
void GetMouseState(Int& x, Int& y, Int& b1, Int& b2);
void GetMouseState(Num& x, Num& y, Num& b1, Num& b2);
// 0: x movement, 1: y movement, 2: wheel (-1, 0, 1), 3, 4, 5: left, right,
// middle button; anything else 0.
Int MouseAxis(Int n);
// Moves the mouse position (and a shown pointer) to (x, y) of the window.
void SetMousePosition(Int x, Int y);
// Shows the pointer with absolute positions (non-zero), or hides it and
// follows the movement (0).
void ShowMouse(Num on);
// How many mice the program can tell apart: always 1 here.
Int GetMouseCount();
// Selects the mouse that the mouse commands read (only mouse 0 exists).
void SelectMouse(Int n);

// Joystick n's x axis, -1 to 1 (0 for a joystick that is not there).
Num GetJoyX(Int n);
// Joystick n's y axis, -1 to 1.
Num GetJoyY(Int n);
// Joystick n's z axis (a throttle), -1 to 1.
Num GetJoyZ(Int n);
// Joystick n's rotation about x, -1 to 1.
Num GetJoyRx(Int n);
// Joystick n's rotation about y, -1 to 1.
Num GetJoyRy(Int n);
// Joystick n's rotation about z (a twist), -1 to 1.
Num GetJoyRz(Int n);
// Joystick n's first hat across: -1 left, 1 right, 0 centred.
Int GetJoyPovX(Int n);
// Joystick n's first hat along: -1 up, 1 down, 0 centred.
Int GetJoyPovY(Int n);
// Joystick 0 as a digital pad: x, y in -1..1 beyond 30000, the first two buttons.
void GetJoyState(Int& x, Int& y, Int& b1, Int& b2);
void GetJoyState(Num& x, Num& y, Num& b1, Num& b2);
// Button 0..31 of joystick n: non-zero while pressed.
Int GetJoyButton(Int n, Int button);
// Joystick n's name ("" for one that is not there).
DynString GetJoyName(Int n);
// How many joysticks are connected (up to ten).
Int GetJoyCount();
// A constant force towards (fx, fy), each -1..1, for `ms` milliseconds; 0 or
// less stops it.
void JoyRumble(Int n, Int ms, Num fx, Num fy);
