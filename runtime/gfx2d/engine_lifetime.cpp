// Making and ending the Engine, and flushing its 2D batch.
#include "gfx2d/engine.h"

#include "base/timer.h"
#include "gfx2d/gl_window.h"
#include "gfx2d/left_gl_state.h"
#include "gfx2d/render_targets.h"
#include "gfx2d/sprite_table.h"
#include "input/input_state.h"
#include "system/ini_file.h"
#include "system/platform_info.h"

namespace vnt {

OpenGLZezazaza* engine = nullptr;
platform::WindowHandle mainWindow = nullptr;

namespace {
// The screen the mouse and the joysticks report against.
ScreenShape ShapeOfEngineScreen() {
  if (engine == nullptr) return ScreenShape{};
  return ScreenShape{engine->width, engine->height, engine->orientation != 0};
}
bool EngineContextReady() { return engine != nullptr && engine->glReady != 0; }
}  // namespace

OpenGLZezazaza::OpenGLZezazaza() {
  readScreenShape = ShapeOfEngineScreen;
  glContextReady = EngineContextReady;
  spriteTable = new SpriteRecord[kSpriteSlotCount]();
  alphaMaps = new AlphaMap*[kSpriteSlotCount]();
  for (int slot = 0; slot < kSpriteSlotCount; ++slot) DeleteSpriteSlot(*this, slot);
  for (BackgroundImage& set : backgrounds) set.Clear(glReady != 0);
  frameDeadline = GetRunTime();
}

OpenGLZezazaza::~OpenGLZezazaza() {
  CloseIniTable();  // the Engine ends with the process: changed settings are kept
  if (glReady != 0) FlushDrawing(*this);
  FinishRenderTarget(*this);
  ReleaseRenderTargets(*this);
  DestroyGLWindow(*this);  // also empties every sprite slot
  delete[] alphaMaps;
  alphaMaps = nullptr;
  delete[] spriteTable;
  spriteTable = nullptr;
}

void FlushDrawing(OpenGLZezazaza& engine) {
  SettleLeftGlState();
  engine.batch.Flush(engine.currentAlpha);
}

void FlushDrawing() {
  if (engine != nullptr) FlushDrawing(*engine);
}

}  // namespace vnt
