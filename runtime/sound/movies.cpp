// Movies in the window: decoded frames shown at their times, scaled to fit
// and centred on black, with the sound through the streaming voice; modal
// until the movie ends or a key or button is pressed.
#include <algorithm>
#include <cmath>
#include <vector>

#include "base/gl.h"
#include "base/message_pump.h"
#include "base/timer.h"
#include "gfx2d/engine.h"
#include "gfx2d/gl_window.h"
#include "gfx2d/texture_binder.h"
#include "input/input_state.h"
#include "sound/movie_commands.h"
#include "sound/movie_decoder.h"
#include "sound/sound_state.h"
#include "system/file_reader.h"
#include "system/package.h"

namespace vnt {

namespace {

constexpr int kPollMs = 2;

// Polls input and the window: true when a key or button asks to stop.
bool StopRequested(ProgramFunctionPointer hook) {
  PollInput();
  const bool stop = AnyKeyOrButton();
  RestartMusicIfDue();
  PumpMessages(hook);
  return stop;
}

void ShowFrame(GLuint texture, int width, int height, const std::vector<uint8_t>& rgba) {
  OpenGLZezazaza& e = *engine;
  const double scale = std::min(static_cast<double>(e.width) / width, static_cast<double>(e.height) / height);
  const int shownWidth = static_cast<int>(width * scale), shownHeight = static_cast<int>(height * scale);
  const int left = (e.width - shownWidth) / 2, top = (e.height - shownHeight) / 2;

  glViewport(0, 0, e.width, e.height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, e.width, e.height, 0, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_ALPHA_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_LIGHTING);
  glDisable(GL_FOG);
  glDisable(GL_CULL_FACE);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  BindTextureUnit0(true, texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  glColor4f(1, 1, 1, 1);
  glBegin(GL_QUADS);  // rows from the top: texture row 0 at the top edge
  glTexCoord2f(0, 0);
  glVertex2i(left, top);
  glTexCoord2f(1, 0);
  glVertex2i(left + shownWidth, top);
  glTexCoord2f(1, 1);
  glVertex2i(left + shownWidth, top + shownHeight);
  glTexCoord2f(0, 1);
  glVertex2i(left, top + shownHeight);
  glEnd();
  platform::SwapBuffers(e.window);
  static const bool swapPresentsNothing = platform::SwapPresentsNothing();
  if (swapPresentsNothing) glFinish();
}

void PlayMovieFile(const DynString& name, bool looped) {
  if (engine == nullptr || engine->glReady == 0) return;
  DynString resolved;
  ResolveFile(packages[1], name, resolved, false);
  MovieDecoder decoder;
  if (resolved.length == 0 || !decoder.Open(PlatformPath(resolved))) return;
  const int width = decoder.Width(), height = decoder.Height();
  if (width <= 0 || height <= 0) return;

  FlushDrawing(*engine);
  const ProgramFunctionPointer hook = MessageHook();
  // A key still held from before does not end the movie at once.
  while (StopRequested(hook)) WaitMilliseconds(kPollMs);

  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  ForgetTextureState();

  const bool sound = decoder.HasAudio() && soundState != nullptr && soundState->deviceOpen;
  if (sound) OpenStream();
  const MovieDecoder::AudioSink toStream = [sound](const int16_t* stereo, size_t frames) {
    if (sound) PushStream(stereo, frames);
  };

  std::vector<uint8_t> rgba;
  bool stopped = false;
  for (;;) {
    const Num passStart = GetRunTime();
    bool shown = false;
    double seconds = 0;
    while (!stopped && decoder.NextFrame(rgba, seconds, toStream)) {
      // The frame waits for its time on the clock of this pass.
      while (!stopped && GetRunTime() - passStart < seconds * 1000.0) {
        stopped = StopRequested(hook);
        if (!stopped) WaitMilliseconds(kPollMs);
      }
      if (stopped) break;
      ShowFrame(texture, width, height, rgba);
      shown = true;
    }
    // A pass that showed no frame ends playback, looped or not.
    if (stopped || !looped || !shown || !decoder.Rewind()) break;
  }
  // The sound plays out to the end of the movie.
  while (!stopped && sound && StreamQueuedFrames() > 0) {
    stopped = StopRequested(hook);
    if (!stopped) WaitMilliseconds(kPollMs);
  }

  if (sound) CloseStream();
  glDeleteTextures(1, &texture);
  ForgetTextureState();
  engine->boundSprite = -1;
  Setup2DProjection(*engine, 0, 0, 0, 0);
  ApplyOpaqueAlphaState(*engine);
}

}  // namespace

}  // namespace vnt

void PlayMovie(const DynString& name) { vnt::PlayMovieFile(name, false); }

void PlayMovieLooped(const DynString& name) { vnt::PlayMovieFile(name, true); }
