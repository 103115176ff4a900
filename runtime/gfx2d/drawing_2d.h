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

void SetAlphaMode(Num a);
void SetSmoothing(Int on);
void SetColorKey(Int colour);

void DrawSprite(Int n, Int x, Int y);
void DrawSpriteStretched(Int n, Int x, Int y, Int w, Int h);
void DrawSpriteZoomed(Int n, Int x, Int y, Num sx, Num sy);
void DrawSpriteRotated(Int n, Int x, Int y, Num angle);
void DrawSpriteRotoZoom(Int n, Int x, Int y, Num angle, Num zoom);
void SetSpriteFrameSize(Int n, Int frameWidth, Int frameHeight);
void DrawSpriteFrame(Int n, Int frame, Int x, Int y);
void StretchSpriteFrame(Int n, Int frame, Int x, Int y, Int w, Int h);
void RotoZoomSpriteFrame(Int n, Int frame, Int x, Int y, Num angle, Num zoom);

void DrawLine(Int x1, Int y1, Int x2, Int y2, Int colour);
void DrawRect(Int x, Int y, Int w, Int h, Int colour);
void SetPixel(Int x, Int y, Int colour);
Int GetPixel(Int x, Int y);

void SetViewport(Int x, Int y, Int w, Int h);
void ResetViewport();
void GetViewport(Int& x, Int& y, Int& w, Int& h);
void GetViewport(Num& x, Num& y, Num& w, Num& h);
void GetScreenSize(Int& w, Int& h);
void GetScreenSize(Num& w, Num& h);
void GetSpriteSize(Int n, Int& w, Int& h);
void GetSpriteSize(Int n, Num& w, Num& h);
void GetFontSize(Int& w, Int& h);
void GetFontSize(Num& w, Num& h);
Int GetFreeSprite();
Int GetFreeFont();
Int GetSpriteTextureId(Int n);

// Free polygons: a triangle fan (mode 0), separate triangles (1) or a
// triangle strip (2), textured with sprite n (or untextured for n < 0).
void StartPolygon(Int n, Int mode);
void AddPolygonVertex(Num x, Num y, Num tx, Num ty, Int colour);
void BreakPolygonStrip();
void EndPolygon();
