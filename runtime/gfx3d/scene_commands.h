// The 3D scene commands: entering 3D mode, the camera, the object-transform
// stack, lights, fog, culling, object-texture switches, world and window
// coordinates, debug drawing and 3D text. Colours are r + g*256 + b*65536.
#pragma once

#include "base/dyn_array.h"
#include "base/dyn_string.h"
#include "base/types.h"

// Switches to 3D drawing in the current viewport: a perspective of `fov`
// degrees vertically between the near and far planes (fov 0 or less: an
// orthographic view), the camera at the origin looking down -z.
void Enter3D(Num nearPlane, Num farPlane, Num fov);
// Clears the depth buffer (and ends a shadow pass), so what follows draws over the scene.
void ClearDepthBuffer();
// The camera's up direction for the next SetCamera.
void SetCameraUp(Num x, Num y, Num z);
// Places the camera at the eye point, looking at the target point.
void SetCamera(Num eyeX, Num eyeY, Num eyeZ, Num targetX, Num targetY, Num targetZ);

// Opens a new level of the object-transform stack (up to 16).
void PushTransform();
// Returns to the previous level of the object-transform stack.
void PopTransform();
// The level's translation; earlier rotations of the level are discarded.
void SetTranslation(Num x, Num y, Num z);
// The level's scale; earlier rotations of the level are discarded.
void SetScale(Num x, Num y, Num z);
// Adds a turn of `angle` degrees about the fixed axis (x, y, z) to the level
// (up to 16, applied in call order).
void AddRotation(Num angle, Num x, Num y, Num z);
// The array must be one-dimensional with exactly 16 elements (column-major).
void MultiplyTransform(const DynArray<Num>& matrix);
void MultiplyTransform(const DynArray<Int>& matrix);

// Back-face culling: 0 off; above 0 clockwise faces are the front, below 0
// counter-clockwise ones.
void SetCulling(Num mode);
// Fog of a colour (-1: off): mode 0 linear from start to end (both 0: the
// near and far planes), otherwise exponential with density `start`.
void SetFog(Int colour, Num mode, Num start, Num end);
// Light `number` mod 8 at (x, y, z) along (dx, dy, dz): cut-off 180 a
// directional light, above 90 a point light, up to 90 a spot, 0 off; negative
// numbers set the shading lights (-1 bump mapping, -2 cel shading, -3 stencil shadows).
void SetLight(Num number, Int colour, Num x, Num y, Num z, Num dx, Num dy, Num dz, Num cutoff);
// A directional light of a colour from the camera's eye towards the origin.
void SetCameraLight(Num number, Int colour);
// Shifts the texture coordinates of the objects drawn next by (du, dv).
void SetTextureOffset(Num du, Num dv);
// Sphere-mapped texture coordinates (an environment map) for the objects drawn next.
void SetSphereMapping(Num on);
// Normals that object building and drawing make where a mesh has none: 0
// none, 1 one per face, 2 smoothed over shared positions.
void SetNormalMode(Num mode);
// Sprites bound as the textures of the objects drawn next, on texture units
// 0 and 1 (-1: none).
void SetObjectTextures(Num first, Num second);
// Objects textured with the sprites' mip-mapped copies (1) or plain ones (0).
void SetTextureMipmapping(Num on);
// No object textures and no mip-mapping: objects use their own textures.
void ResetObjectTextures();

// Draws the three axes as arrows 20 units long from (x, y, z): red x, green y, blue z.
void DrawAxes(Num x, Num y, Num z);
// Draws a line between two points, `width` pixels wide, in a colour.
void DrawLine3D(Num x1, Num y1, Num z1, Num x2, Num y2, Num z2, Num width, Int colour);
// Draws a point of `size` pixels in a colour.
void DrawPoint3D(Num x, Num y, Num z, Num size, Int colour);

// World to window coordinates (origin top-left) and back; the outputs stay
// as they were when the point cannot be converted.
void ProjectToScreen(Num x, Num y, Num z, Num& sx, Num& sy, Num& sz);
void ProjectToScreen(Num x, Num y, Num z, Int& sx, Int& sy, Int& sz);
// Window to world coordinates: the point at window depth sz under (sx, sy).
void UnprojectFromScreen(Num sx, Num sy, Num sz, Num& x, Num& y, Num& z);
void UnprojectFromScreen(Num sx, Num sy, Num sz, Int& x, Int& y, Int& z);

// Text of the current font at a 3D point: facing the camera, `size` font
// cells per glyph, or for size 0 flat on the screen at the projected point.
void PrintText3D(const DynString& text, Num x, Num y, Num z, Num size);
