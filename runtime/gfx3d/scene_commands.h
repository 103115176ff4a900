// The 3D scene commands: entering 3D mode, the camera, the object-transform
// stack, lights, fog, culling, object-texture switches, world and window
// coordinates, debug drawing and 3D text. Colours are r + g*256 + b*65536.
#pragma once

#include "base/dyn_array.h"
#include "base/dyn_string.h"
#include "base/types.h"

void Enter3D(Num nearPlane, Num farPlane, Num fov);
void ClearDepthBuffer();
void SetCameraUp(Num x, Num y, Num z);
void SetCamera(Num eyeX, Num eyeY, Num eyeZ, Num targetX, Num targetY, Num targetZ);

void PushTransform();
void PopTransform();
void SetTranslation(Num x, Num y, Num z);
void SetScale(Num x, Num y, Num z);
void AddRotation(Num angle, Num x, Num y, Num z);
// The array must be one-dimensional with exactly 16 elements (column-major).
void MultiplyTransform(const DynArray<Num>& matrix);
void MultiplyTransform(const DynArray<Int>& matrix);

void SetCulling(Num mode);
void SetFog(Int colour, Num mode, Num start, Num end);
void SetLight(Num number, Int colour, Num x, Num y, Num z, Num dx, Num dy, Num dz, Num cutoff);
void SetCameraLight(Num number, Int colour);
void SetTextureOffset(Num du, Num dv);
void SetSphereMapping(Num on);
void SetNormalMode(Num mode);
void SetObjectTextures(Num first, Num second);
void SetTextureMipmapping(Num on);
void ResetObjectTextures();

void DrawAxes(Num x, Num y, Num z);
void DrawLine3D(Num x1, Num y1, Num z1, Num x2, Num y2, Num z2, Num width, Int colour);
void DrawPoint3D(Num x, Num y, Num z, Num size, Int colour);

// World to window coordinates (origin top-left) and back; the outputs stay
// as they were when the point cannot be converted.
void ProjectToScreen(Num x, Num y, Num z, Num& sx, Num& sy, Num& sz);
void ProjectToScreen(Num x, Num y, Num z, Int& sx, Int& sy, Int& sz);
void UnprojectFromScreen(Num sx, Num sy, Num sz, Num& x, Num& y, Num& z);
void UnprojectFromScreen(Num sx, Num sy, Num sz, Int& x, Int& y, Int& z);

// Text of the current font at a 3D point: facing the camera, `size` font
// cells per glyph, or for size 0 flat on the screen at the projected point.
void PrintText3D(const DynString& text, Num x, Num y, Num z, Num size);
