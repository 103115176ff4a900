// Collision tests against objects placed by the current transform slot.
// Shapes are given in world units; the object is met as it is drawn.
#pragma once

#include "base/types.h"

// 1 when the frame of any of the object's meshes touches the sphere.
Int ObjectHitsSphere(Int n, Int frame, Num x, Num y, Num z, Num radius);
// 1 when it touches the world-axis-aligned box of these full sizes centred at (x, y, z).
Int ObjectHitsBox(Int n, Int frame, Num x, Num y, Num z, Num width, Num height, Num depth);
// The distance along the direction to the nearest hit in front, else the
// nearest behind (negative); 0 when the ray meets nothing.
Num ObjectRayHit(Int n, Int frame, Num x, Num y, Num z, Num dx, Num dy, Num dz);
// 1 when the sphere touches the box of these full sizes centred at the slot's
// origin and turned with it.
Int SphereHitsTransformBox(Num x, Num y, Num z, Num radius, Num width, Num height, Num depth);
// The triangle of the last hit (numbered across the object's meshes as
// GetObjectTriangle numbers them), -1 when the last object test hit none.
Int GetLastHitTriangle();
