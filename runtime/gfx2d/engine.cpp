#include "gfx2d/engine.h"

#include "gfx2d/gl_window.h"
#include "base/timer.h"

namespace vnt {

OpenGLZezazaza* engine = nullptr;
platform::WindowHandle mainWindow = nullptr;

OpenGLZezazaza::OpenGLZezazaza() {
  spriteTable = new SpriteRecord[kSpriteSlotCount]();
  alphaMaps = new AlphaMap*[kSpriteSlotCount]();
  for (int slot = 0; slot < kSpriteSlotCount; ++slot) DeleteSpriteSlot(*this, slot);
  for (BackgroundImage& set : backgrounds) set.Clear(glReady != 0);
  frameDeadline = GetRunTime();
}

OpenGLZezazaza::~OpenGLZezazaza() {
  WriteBackIni(ini);  // the Engine ends with the process: changed settings are kept
  if (glReady != 0) FlushDrawing(*this);
  FinishRenderTarget(*this);
  ReleaseRenderTargets(*this);
  DestroyGLWindow(*this);  // also empties every sprite slot
  delete[] alphaMaps;
  alphaMaps = nullptr;
  delete[] spriteTable;
  spriteTable = nullptr;
}

}  // namespace vnt
