/*
 * Empties background set 0, freeing its textures only when GL is ready, then clears the screen.
 */
#include "gfx2d/screen_commands.h"

#include "gfx2d/engine.h"
#include "gfx2d/gl_window.h"

void ClearScreen(Int colour) {
  using namespace vnt;
  if (engine == nullptr) return;
  engine->backgrounds[0].Clear(engine->glReady != 0);
  ClearToColor(*engine, colour);
}
