// The 2D drawing commands: alpha mode, sprites, animation frames, lines,
// rectangles, pixels, the viewport and the size queries. Colours are
// r + g*256 + b*65536.
#pragma once

#include "base/types.h"

namespace vnt {
// Runs before the 2D viewport changes, when set: the 3D scene installs its
// end of a shadow pass here while it exists.
extern void (*viewportChanging)();
}  // namespace vnt

// The alpha mode of 2D drawing: 0 opaque (texels of alpha 0 left out), below
// 0 translucent at opacity -a, above 0 added to the screen at opacity a
// (opacities above 1 count as 1).
void SetAlphaMode(Num a);
// Sprites filtered smoothly when scaled or turned (1, the default), or with
// sharp pixels (0).
void SetSmoothing(Int on);
// The colour that loading makes transparent in sprites and fonts without an
// alpha channel (r + g*256 + b*65536; 0x8000FF until set).
void SetColorKey(Int colour);

// Draws sprite n at its own size with its top-left corner at (x, y).
void DrawSprite(Int n, Int x, Int y);
// Draws sprite n stretched to w x h with its top-left corner at (x, y).
void DrawSpriteStretched(Int n, Int x, Int y, Int w, Int h);
// Draws sprite n scaled by sx and sy about the centre it has when drawn at (x, y).
void DrawSpriteZoomed(Int n, Int x, Int y, Num sx, Num sy);
// Draws sprite n at (x, y) turned by `angle` degrees about its centre.
void DrawSpriteRotated(Int n, Int x, Int y, Num angle);
// Draws sprite n at (x, y) turned by `angle` degrees and scaled by `zoom` about its centre.
void DrawSpriteRotoZoom(Int n, Int x, Int y, Num angle, Num zoom);
// Cuts sprite n into animation frames of frameWidth x frameHeight, numbered
// along the rows from the top-left.
void SetSpriteFrameSize(Int n, Int frameWidth, Int frameHeight);
// Draws animation frame `frame` of sprite n with its top-left corner at (x, y).
void DrawSpriteFrame(Int n, Int frame, Int x, Int y);
// Draws animation frame `frame` of sprite n stretched to w x h at (x, y).
void StretchSpriteFrame(Int n, Int frame, Int x, Int y, Int w, Int h);
// Draws animation frame `frame` of sprite n at (x, y) turned by `angle`
// degrees and scaled by `zoom` about its centre.
void RotoZoomSpriteFrame(Int n, Int frame, Int x, Int y, Num angle, Num zoom);

// Draws a line from (x1, y1) to (x2, y2), both ends included, in a colour
// r + g*256 + b*65536 (the colour key draws nothing when blending).
void DrawLine(Int x1, Int y1, Int x2, Int y2, Int colour);
// Fills the w x h rectangle at (x, y); a negative size reaches left or up.
void DrawRect(Int x, Int y, Int w, Int h, Int colour);
// Sets the pixel at (x, y) to a colour.
void SetPixel(Int x, Int y, Int colour);
// The colour (r + g*256 + b*65536) of the pixel at (x, y) of what drawing goes to.
Int GetPixel(Int x, Int y);

// Sends 2D drawing to the w x h area at (x, y) of the screen, with its
// top-left corner as (0, 0); a size below 1 means the whole screen.
void SetViewport(Int x, Int y, Int w, Int h);
// The whole screen for 2D drawing again.
void ResetViewport();
// The current 2D viewport: position and size.
void GetViewport(Int& x, Int& y, Int& w, Int& h);
void GetViewport(Num& x, Num& y, Num& w, Num& h);
// The screen's width and height (exchanged while the display is turned).
void GetScreenSize(Int& w, Int& h);
void GetScreenSize(Num& w, Num& h);
// The image size of sprite n; 0 x 0 for an empty slot.
void GetSpriteSize(Int n, Int& w, Int& h);
void GetSpriteSize(Int n, Num& w, Num& h);
// The glyph cell size of the current font.
void GetFontSize(Int& w, Int& h);
void GetFontSize(Num& w, Num& h);
// The lowest empty sprite number, or -1 when every one is taken.
Int GetFreeSprite();
// The lowest empty font number (0 to 30), or -1.
Int GetFreeFont();
// The GL texture name of sprite n (0 for none), for GL calls of the program's own.
Int GetSpriteTextureId(Int n);

// Free polygons: a triangle fan (mode 0), separate triangles (1) or a
// triangle strip (2), textured with sprite n (or untextured for n < 0).
void StartPolygon(Int n, Int mode);
// Adds a vertex at (x, y) with texel (tx, ty) of the sprite and a colour.
void AddPolygonVertex(Num x, Num y, Num tx, Num ty, Int colour);
// Starts a new strip within the polygon (strip mode).
void BreakPolygonStrip();
// Draws the polygon.
void EndPolygon();
