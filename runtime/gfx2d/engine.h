// The Engine: window, GL context, sprite table, render targets and 2D state.
// One instance, created by InitEngine and destroyed by ShutdownEngine. Its
// making and ending (engine_lifetime.cpp) use the subsystems that this record
// only holds the state of.
#pragma once

#include <cstdint>
#include <vector>

#include "base/types.h"
#include "gfx2d/background_image.h"
#include "gfx2d/draw_batch.h"
#include "gfx2d/render_target_record.h"
#include "gfx2d/sprite_record.h"
#include "gfx2d/text_vertices.h"
#include "platform/platform.h"

namespace vnt {

class OpenGLZezazaza {
 public:
  OpenGLZezazaza();
  // Finishes and releases the render targets, destroys the window (restoring
  // the desktop mode after fullscreen) and frees the sprite table.
  virtual ~OpenGLZezazaza();
  OpenGLZezazaza(const OpenGLZezazaza&) = delete;
  OpenGLZezazaza& operator=(const OpenGLZezazaza&) = delete;

  platform::WindowHandle window = nullptr;
  platform::GLContext glContext = nullptr;
  int contextSamples = 0;  // multisampling of the windows the context was made for

  Int width = 0;
  Int height = 0;
  Int colorBits = 0;
  bool fullscreenActive = false;
  Int multisampleCount = 0;
  Int orientation = 0;  // non-zero: the display is turned a quarter
  Int glReady = 0;      // 1 once the context and extensions are set up

  Num frameDeadline = 0.0;  // next time a frame may be presented (ms)
  Num frameInterval = 0.0;  // minimum milliseconds between frames
  // When the last frame was handed to the display (right after the swap), in
  // milliseconds of the platform's performance counter, not of the run-time
  // clock: it is read for measuring presentation and leaves that clock alone.
  Num lastSwapTime = 0.0;

  // Current 2D viewport.
  Int viewportX = 0;
  Int viewportY = 0;
  Int viewportWidth = 0;
  Int viewportHeight = 0;

  float currentAlpha = 0.0f;  // opacity of 2D drawing
  Int smoothing = 1;
  uint32_t colorKey = 0x8000FF;  // sprite colour key: made transparent by image loading
  uint32_t fontColorKey = 0;     // font colour key
  Int boundSprite = -1;          // sprite bound by the texture binder, -1 = none
  Int currentFont = 0;
  DrawBatch batch;  // 2D drawing waiting to be drawn, and the recorded blend state
  TextVertexArray textVertices;

  Int destinationAlpha = -1;        // alpha bits of the framebuffer, -1 until asked
  std::vector<uint8_t> grabScratch;  // pixels of grabs made without destination alpha
  RenderTargetRecord renderTargets[kRenderTargetCount] = {};
  Int currentRenderTarget = -1;  // -1 = the screen

  SpriteRecord* spriteTable = nullptr;  // kSpriteSlotCount records
  AlphaMap** alphaMaps = nullptr;       // one pointer per sprite slot
  BackgroundImage backgrounds[kBackgroundSetCount];
};

// The process-wide Engine, null outside InitEngine..ShutdownEngine.
extern OpenGLZezazaza* engine;
// The one main window, copied from the Engine after window creation.
extern platform::WindowHandle mainWindow;

}  // namespace vnt
