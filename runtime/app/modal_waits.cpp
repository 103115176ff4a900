/*
 * Blocking waits and prompts built on the frame loop: waiting for any input, a typed key or a
 * whole mouse click, reading a line of text (and a whole or real number from it) over a saved copy
 * of the screen, and cross-fading the screen into a new background image. While waiting they pump
 * messages and restart music; the text and fade loops call PresentFrame each round.
 */
#include "app/modal_waits.h"
#include "gfx2d/background_drawing.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "app/frame_loop.h"
#include "base/error_codes.h"
#include "base/program_end.h"
#include "base/runtime_state.h"
#include "base/timer.h"
#include "gfx2d/drawing_2d.h"
#include "gfx2d/engine.h"
#include "gfx2d/gl_window.h"
#include "gfx2d/pixel_image.h"
#include "gfx2d/screen_capture.h"
#include "gfx2d/sprite_loading.h"
#include "gfx2d/text_output.h"
#include "input/input_commands.h"
#include "input/input_state.h"
#include "sound/sound_state.h"
#include "system/package.h"

namespace vnt {

namespace {

constexpr int kPasses = 15;
constexpr int kPassSleepMs = 5;
constexpr int kEscapeKey = 1;
constexpr int kBlinkFrames = 20;
// Background slots: the text prompt saves the screen in 3, and a fade keeps the old screen in 2
// and the new image in 1, while 0 is the background each frame starts from.
constexpr int kTextSet = 3, kNewImageSet = 1, kOldScreenSet = 2;

struct MouseSample {
  Int x = 0, y = 0;
  bool left = false, right = false;
  bool operator!=(const MouseSample& o) const { return x != o.x || y != o.y || left != o.left || right != o.right; }
};

// The tracked position clamped to the screen (and stored so), turned with a
// turned screen, and the two buttons.
MouseSample SampleMouse() {
  MouseSample s;
  Int b1 = 0, b2 = 0;
  GetMouseState(s.x, s.y, b1, b2);
  s.left = b1 != 0;
  s.right = b2 != 0;
  return s;
}

void KeepWindowAlive() {
  RestartMusicIfDue();
  if (engine != nullptr) PumpMessages(MessageHook());
}

bool JoystickMoved() {
  if (inputState == nullptr) return false;
  for (Int n = inputState->joystickCount - 1; n >= 0; --n) {
    const JoystickState j = ReadJoystickState(n);
    for (uint8_t button : j.buttons)
      if (button != 0) return true;
    for (int32_t axis : {j.x, j.y, j.z}) {
      // Axes are scaled to -1..1 with a dead zone of 0.1: a raw 4000 gives about 0.12 and counts
      // as movement, while 3000 (about 0.09) does not.
      const double value = std::fmax(-1.0, std::fmin(axis / 32767.0, 1.0));
      if (std::fabs(value) > 0.1) return true;
    }
    if (j.pov[0] != 0xFFFFFFFFu) return true;
  }
  return false;
}

void DrainTypedCharacters() {
  while (InKey().length > 0) {
  }
}

// Everything but digits, blanks and a sign ends the number; beyond the Int
// range it is clamped (the C library's conversion is undefined there).
Int WholeNumber(const char* text) {
  while (std::isspace(static_cast<unsigned char>(*text)) != 0) ++text;
  const bool negative = *text == '-';
  if (*text == '-' || *text == '+') ++text;
  long long value = 0;
  for (; *text >= '0' && *text <= '9'; ++text) {
    value = value * 10 + (*text - '0');
    // The cap at 2147483648 keeps the sum from overflowing and lets "-2147483648" come out exact;
    // "99999999999" gives 2147483647.
    if (value > 2147483648LL) value = 2147483648LL;
  }
  if (negative) value = -value;
  return static_cast<Int>(std::max(-2147483648LL, std::min(value, 2147483647LL)));
}

}  // namespace

}  // namespace vnt

using namespace vnt;

void WaitForInput() {
  if (engine == nullptr || inputState == nullptr) return;
  const MouseSample reference = SampleMouse();
  // There are at most 15 passes with 5 ms sleeps, so the call also returns after roughly 75 ms
  // without input, and callers loop around it.
  for (int pass = 0; pass < kPasses; ++pass) {
    KeepWindowAlive();
    PollInput();
    if (escapeEnds && vnt::KeyDown(kEscapeKey)) EndProgram();
    for (int code = 0; code <= 254; ++code) {
      UpdateKeyboard(false);
      if (vnt::KeyDown(code)) return;
    }
    // Compared with the sample taken on entry, so any move or change of a button counts.
    if (SampleMouse() != reference) return;
    if (JoystickMoved()) return;
    WaitMilliseconds(kPassSleepMs);
  }
}

void WaitForKey() {
  if (engine == nullptr || inputState == nullptr) return;
  // Characters typed before the call are discarded, and so are any left after the one that ends
  // the wait.
  DrainTypedCharacters();
  for (;;) {
    if (InKey().length > 0) {
      DrainTypedCharacters();
      return;
    }
    KeepWindowAlive();
    WaitForInput();
  }
}

// Waits for release, then press, then release, so a button already held on entry does not count
// and the click is over on return.
void WaitForMouseClick() {
  if (engine == nullptr || inputState == nullptr) return;
  // The busy tests read the mouse (which takes SDL's events in without
  // handling them) but handle no messages.
  while (AnyMouseButton()) WaitMilliseconds(1);
  while (!AnyMouseButton()) WaitForInput();
  while (AnyMouseButton()) WaitMilliseconds(1);
}

void InputText(DynString& text, Int x, Int y) {
  if (engine == nullptr) return;
  GrabBackgroundSet(*engine, kTextSet);
  DrawBackground(*engine, kTextSet);
  PrintText(text, x, y);
  PresentFrame();
  int blink = 0;
  bool cursor = false;
  for (;;) {
    const DynString typed = InKey();
    // Only the first byte of what InKey returns decides the action: 10 ends input and 8 deletes
    // the last byte.
    const int c = typed.length > 0 ? static_cast<uint8_t>(typed.data[0]) : 0;
    if (c == 0) {
      // The cursor flips when the counter passes 20, so it shows for 21 idle frames and then hides
      // for 21.
      if (++blink > kBlinkFrames) {
        blink = 0;
        cursor = !cursor;
      }
    } else if (c == 10) {
      engine->backgrounds[kTextSet].Clear(engine->glReady != 0);
      return;
    } else if (c == 8) {
      if (text.length > 0) {
        text.length -= 1;
        text.data[text.length] = '\0';
      }
    } else {
      text = text + typed;
    }
    DrawBackground(*engine, kTextSet);
    PrintText(cursor ? text + "_" : text, x, y);
    PresentFrame();
  }
}

void InputInt(Int& value, Int x, Int y) {
  DynString text;
  InputText(text, x, y);
  value = WholeNumber(text.CStr());
}

void InputNum(Num& value, Int x, Int y) {
  DynString text;
  InputText(text, x, y);
  // Text that does not begin with a number gives 0.
  value = std::atof(text.CStr());  // the "C" locale: the runtime never changes it
}

void FadeToBackground(const DynString& name, Int ms) {
  errorCode = 0;
  if (engine == nullptr) return;
  // Decoded before anything changes: an image that does not load leaves the
  // screen and the background as they were.
  PixelImage image;
  if (!LoadImageFile(name, engine->colorKey, image)) {
    SetErrorCode(kErrorNoSuchFile);
    return;
  }
  GrabBackgroundSet(*engine, kOldScreenSet);
  PutImageInBackground(kNewImageSet, image);
  // Background 0 and the screen are cleared, so only the two blended sets show during the fade.
  engine->backgrounds[0].Clear(engine->glReady != 0);
  ClearToColor(*engine, 0);
  const Num duration = ms;
  const Num end = GetProgramTime() + duration;
  Num a = 0.9;
  do {
    SetAlphaMode(a);
    DrawBackground(*engine, kOldScreenSet);
    SetAlphaMode(1.0 - a);
    DrawBackground(*engine, kNewImageSet);
    PresentFrame();
    // a is the fraction of time left: with ms = 1000 and 250 ms gone, the old screen is drawn with
    // 0.75 and the new image with 0.25. The loop ends once a leaves 0..1.
    a = (end - GetProgramTime()) / duration;
  } while (a > 0.0 && a < 1.0);
  engine->backgrounds[kOldScreenSet].Clear(engine->glReady != 0);
  // The new image becomes background 0, and its slot is left empty.
  engine->backgrounds[0] = std::move(engine->backgrounds[kNewImageSet]);
  engine->backgrounds[kNewImageSet] = BackgroundImage{};
  SetAlphaMode(0);
  DrawBackground(*engine, 0);
  PresentFrame();
}
