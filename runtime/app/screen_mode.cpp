// SetScreenMode: the program's command to change size and window mode.
#include "app/frame_loop.h"
#include "base/project_settings.h"
#include "gfx2d/gl_window.h"
#include "input/input_state.h"
#include "sound/sound_state.h"

namespace {
// Frames presented after a mode change so the new window shows settled frames.
constexpr int kSettleFrames = 5;
}  // namespace

void SetScreenMode(Int width, Int height, Int fullscreen) {
  using namespace vnt;
  ProjectSettings.screenWidth = width;
  ProjectSettings.screenHeight = height;
  ProjectSettings.fullscreen = fullscreen;
  if (engine == nullptr) return;

  SetDisplayMode(*engine, ProjectSettings.screenWidth, ProjectSettings.screenHeight, 0, fullscreen);

  // The mouse and the sound device follow the (possibly new) window.
  MoveInputToWindow(engine->window);
  mainWindow = engine->window;
  SetSoundWindow(engine->window);

  for (int i = 0; i < kSettleFrames; ++i) PresentFrame();
}
