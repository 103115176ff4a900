// Joysticks through SDL's virtual joysticks, attached before the input is
// started: axes, hats and buttons into the record and the commands, names and
// the count, detached and missing joysticks, rumble. No haptic device exists
// here, so the constant force is checked through the function that builds it.
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "app/modal_waits.h"
#include "base/timer.h"
#include "gfx2d/engine.h"
#include "input/input_commands.h"
#include "input/input_state.h"
#include "support/gl_engine_fixture.h"

namespace {

using vnt::inputState;

// Each (low, high) pair the rumble callback received, in order; a plain global because the
// callback is a free function.
struct RumbleLog {
  std::vector<std::pair<Uint16, Uint16>> calls;
};
RumbleLog rumbles;

// Returning 0 reports the rumble to SDL as done.
int RecordRumble(void*, Uint16 low, Uint16 high) {
  rumbles.calls.emplace_back(low, high);
  return 0;
}

// Six axes, twelve buttons and one hat, matching the six axis commands and the buttons and hat the
// tests drive. Returns SDL's device index, or a negative value on failure. Only a pad given the
// callback can rumble.
int AttachVirtual(const char* name, bool rumble) {
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = 6;
  desc.nbuttons = 12;
  desc.nhats = 1;
  desc.name = name;
  if (rumble) desc.Rumble = RecordRumble;
  return SDL_JoystickAttachVirtualEx(&desc);
}

// The virtual joysticks are attached before InitInput, since input counts them when it starts.
class Joysticks : public vnt::test::GLEngineTest {
 protected:
  void SetUp() override {
    GLEngineTest::SetUp();
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    first_ = AttachVirtual("First Pad", true);
    second_ = AttachVirtual("Second Stick", false);
    ASSERT_GE(first_, 0) << SDL_GetError();
    ASSERT_GE(second_, 0) << SDL_GetError();
    // The test opens its own handles to feed axis, button and hat values through the
    // SDL_JoystickSetVirtual* calls.
    pad_ = SDL_JoystickOpen(first_);
    stick_ = SDL_JoystickOpen(second_);
    inputState = new vnt::InputState();
    vnt::InitInput(vnt::engine->window, false);
    // Cleared after InitInput, so only rumbles made by a test are counted.
    rumbles.calls.clear();
  }
  void TearDown() override {
    // Input is released first, then the handles are closed and every virtual joystick is detached.
    // Detaching always uses index 0 because the remaining devices move down one place each time.
    vnt::ReleaseInput();
    delete inputState;
    inputState = nullptr;
    SDL_JoystickClose(pad_);
    SDL_JoystickClose(stick_);
    while (SDL_NumJoysticks() > 0) SDL_JoystickDetachVirtual(0);
    // Restored because one test turns the screen.
    vnt::engine->orientation = 0;
    GLEngineTest::TearDown();
  }
  int first_ = -1, second_ = -1;
  SDL_Joystick* pad_ = nullptr;
  SDL_Joystick* stick_ = nullptr;
};

TEST_F(Joysticks, AxesHatsButtonsAndNames) {
  ASSERT_EQ(GetJoyCount(), 2);
  EXPECT_TRUE(GetJoyName(0) == "First Pad");
  EXPECT_TRUE(GetJoyName(1) == "Second Stick");
  EXPECT_TRUE(GetJoyName(5) == "") << "a number past the count";
  EXPECT_TRUE(GetJoyName(-1) == "");

  // Each axis into its command, scaled by 32767 and clamped.
  Num (*const axes[6])(Int) = {GetJoyX, GetJoyY, GetJoyZ, GetJoyRx, GetJoyRy, GetJoyRz};
  // Each axis reads value / 32767, so 16384 gives about 0.50003; -32768 would give -1.00003 and is
  // clamped to -1.
  for (int axis = 0; axis < 6; ++axis) {
    for (const auto& [value, expected] : {std::pair{0, 0.0}, std::pair{16384, 16384 / 32767.0},
                                          std::pair{32767, 1.0}, std::pair{-32768, -1.0}}) {
      SDL_JoystickSetVirtualAxis(pad_, axis, static_cast<Sint16>(value));
      EXPECT_DOUBLE_EQ(axes[axis](0), expected) << "axis " << axis << " at " << value;
    }
    SDL_JoystickSetVirtualAxis(pad_, axis, 0);
  }
  // The value a command returns is kept per joystick: pad 0's axes leave joystick 1 at 0.
  EXPECT_DOUBLE_EQ(GetJoyX(1), 0.0) << "the other joystick stays";

  // The digital pad: beyond 30000 only; the first two buttons as 128.
  struct Pad {
    Sint16 x, y;
    Int px, py;
  };
  // 29999 reads as centred and 30000 as pressed; -32768 and 32767 give -1 and 1.
  for (const Pad& p : {Pad{29999, -29999, 0, 0}, Pad{30000, -30000, 1, -1}, Pad{-32768, 32767, -1, 1}}) {
    SDL_JoystickSetVirtualAxis(pad_, 0, p.x);
    SDL_JoystickSetVirtualAxis(pad_, 1, p.y);
    Int x, y, b1, b2;
    GetJoyState(x, y, b1, b2);
    EXPECT_EQ(x, p.px) << p.x;
    EXPECT_EQ(y, p.py) << p.y;
  }
  SDL_JoystickSetVirtualButton(pad_, 0, SDL_PRESSED);
  SDL_JoystickSetVirtualButton(pad_, 1, SDL_PRESSED);
  Num x, y, b1, b2;
  GetJoyState(x, y, b1, b2);
  EXPECT_EQ(b1, 128);
  EXPECT_EQ(b2, 128);
  SDL_JoystickSetVirtualButton(pad_, 1, SDL_RELEASED);
  SDL_JoystickSetVirtualButton(pad_, 7, SDL_PRESSED);
  // Button 7 reads 128 while pressed. Button 32 lies past the twelve buttons and -1 before them,
  // and both read 0.
  EXPECT_EQ(GetJoyButton(0, 7), 128);
  EXPECT_EQ(GetJoyButton(0, 1), 0);
  EXPECT_EQ(GetJoyButton(0, 32), 0);
  EXPECT_EQ(GetJoyButton(0, -1), 0);

  // The nine hat states.
  struct Hat {
    Uint8 hat;
    uint32_t pov;
    Int povX, povY;
  };
  // pov is in hundredths of a degree clockwise from up, e.g. right-up is 45° = 4500; centred is
  // 0xFFFFFFFF. povY is -1 for up.
  const Hat hats[] = {{SDL_HAT_CENTERED, 0xFFFFFFFFu, 0, 0}, {SDL_HAT_UP, 0, 0, -1},
                      {SDL_HAT_RIGHTUP, 4500, 1, -1},      {SDL_HAT_RIGHT, 9000, 1, 0},
                      {SDL_HAT_RIGHTDOWN, 13500, 1, 1},    {SDL_HAT_DOWN, 18000, 0, 1},
                      {SDL_HAT_LEFTDOWN, 22500, -1, 1},    {SDL_HAT_LEFT, 27000, -1, 0},
                      {SDL_HAT_LEFTUP, 31500, -1, -1}};
  for (const Hat& h : hats) {
    SDL_JoystickSetVirtualHat(pad_, 0, h.hat);
    EXPECT_EQ(vnt::ReadJoystickState(0).pov[0], h.pov) << static_cast<int>(h.hat);
    EXPECT_EQ(GetJoyPovX(0), h.povX) << static_cast<int>(h.hat);
    EXPECT_EQ(GetJoyPovY(0), h.povY) << static_cast<int>(h.hat);
  }

  // A turned screen: x and -y exchange roles.
  SDL_JoystickSetVirtualAxis(pad_, 0, 32767);
  SDL_JoystickSetVirtualAxis(pad_, 1, -32768);
  // With orientation 1, GetJoyX returns -y: y = -32768 gives -(-1) = 1; GetJoyY returns x: 32767
  // gives 1.
  vnt::engine->orientation = 1;
  EXPECT_DOUBLE_EQ(GetJoyX(0), 1.0) << "-y";
  EXPECT_DOUBLE_EQ(GetJoyY(0), 1.0) << "x";
  vnt::engine->orientation = 0;
}

TEST_F(Joysticks, MissingOrDetachedReadCentred) {
  // Index 2 is past the two attached joysticks; -1, 9, 10 and 1000 are out of range too.
  for (const Int n : {-1, 2, 9, 10, 1000}) {
    const vnt::JoystickState s = vnt::ReadJoystickState(n);
    EXPECT_EQ(s.x, 0) << n;
    EXPECT_EQ(s.pov[0], 0xFFFFFFFFu) << n << ": centred, not up";
    EXPECT_EQ(GetJoyPovY(n), 0) << n;
    EXPECT_EQ(GetJoyButton(n, 0), 0) << n;
  }
  SDL_JoystickSetVirtualButton(stick_, 0, SDL_PRESSED);
  SDL_JoystickSetVirtualHat(stick_, 0, SDL_HAT_UP);
  EXPECT_EQ(GetJoyButton(1, 0), 128);
  // Detaching joystick 1 makes it read released and centred, though its button and hat were set
  // just before.
  SDL_JoystickDetachVirtual(second_);
  EXPECT_EQ(GetJoyButton(1, 0), 0) << "unplugged: released";
  EXPECT_EQ(GetJoyPovY(1), 0) << "and centred";
  EXPECT_EQ(GetJoyCount(), 2) << "the count stays what start-up found";
}

TEST_F(Joysticks, RumbleAndItsForce) {
  JoyRumble(0, 200, 1, 0);
  ASSERT_FALSE(rumbles.calls.empty());
  // Strength 1 puts each motor at 32768.
  EXPECT_EQ(rumbles.calls.back(), (std::pair<Uint16, Uint16>{32768, 32768})) << "both motors at half the magnitude";
  JoyRumble(0, 0, 1, 1);
  EXPECT_EQ(rumbles.calls.back(), (std::pair<Uint16, Uint16>{0, 0})) << "0 ms stops";

  // A short rumble stops by itself once its time is up.
  JoyRumble(0, 20, 0, -0.5);
  EXPECT_NE(rumbles.calls.back().first, 0);
  const Num start = GetRunTime();
  while (rumbles.calls.back().first != 0 && GetRunTime() - start < 2000) vnt::ReadJoystickState(0);
  EXPECT_EQ(rumbles.calls.back(), (std::pair<Uint16, Uint16>{0, 0}));

  const size_t before = rumbles.calls.size();
  // No rumble callback was set on this joystick, and index 7 has no joystick, so neither call adds
  // an entry.
  JoyRumble(1, 200, 1, 0);  // no rumble on this one
  JoyRumble(7, 200, 1, 0);  // no such joystick
  EXPECT_EQ(rumbles.calls.size(), before);

  // The constant force a rumble builds.
  struct Case {
    Int ms;
    Num fx, fy;
    int16_t dx, dy;
    uint16_t level, motors;
    uint32_t length;
  };
  // E.g. 50 ms at (-3, 0.5): x is clamped to -32767, y is 16384, level 20479 and motors 40959. A
  // time of 0 or below gives an all-zero force.
  for (const Case& c : {Case{200, 1, 0, 32767, 0, 16383, 32768, 200}, Case{100, 1, 1, 32767, 32767, 32767, 65535, 100},
                        Case{50, -3, 0.5, -32767, 16384, 20479, 40959, 50}, Case{0, 1, 0, 0, 0, 0, 0, 0},
                        Case{-5, 1, 0, 0, 0, 0, 0, 0}}) {
    // Starts at 1, so a 0 expected for the zero cases shows that ConstantForceFor wrote it.
    uint16_t motors = 1;
    const vnt::platform::ConstantForce f = vnt::ConstantForceFor(c.ms, c.fx, c.fy, motors);
    EXPECT_EQ(f.directionX, c.dx) << c.ms << " " << c.fx << " " << c.fy;
    EXPECT_EQ(f.directionY, c.dy) << c.ms << " " << c.fx << " " << c.fy;
    EXPECT_EQ(f.level, c.level) << c.ms << " " << c.fx << " " << c.fy;
    EXPECT_EQ(f.lengthMs, c.length);
    EXPECT_EQ(motors, c.motors) << c.ms << " " << c.fx << " " << c.fy;
  }
}

// Eleven attached joysticks give a count of 10. A setenv overwrite flag of 0 keeps any video
// driver already chosen; InitInput gets no window here.
TEST(JoystickCount, ElevenAttachedGiveTen) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0);
  for (int i = 0; i < 11; ++i) ASSERT_GE(AttachVirtual("Pad", false), 0);
  inputState = new vnt::InputState();
  vnt::InitInput(nullptr, false);
  EXPECT_EQ(GetJoyCount(), 10);
  vnt::ReleaseInput();
  delete inputState;
  inputState = nullptr;
  while (SDL_NumJoysticks() > 0) SDL_JoystickDetachVirtual(0);
}

}  // namespace

namespace {

// How long WaitForInput takes with the joysticks as they are.
double WaitMs() {
  const Num start = GetRunTime();
  // The time the whole wait takes, read from the run-time clock before and after.
  WaitForInput();
  return GetRunTime() - start;
}

// A small axis lets all 15 passes run (5 ms of sleep each); a larger one, a
// button or a hat ends the wait at its first pass.
TEST_F(Joysticks, WaitForInputSeesAxesButtonsAndHats) {
  // 0.05 × 32767 is about 1638, under the threshold, so all 15 passes of 5 ms run: at least 75 ms.
  SDL_JoystickSetVirtualAxis(pad_, 0, static_cast<Sint16>(0.05 * 32767));
  vnt::PollInput();
  EXPECT_GE(WaitMs(), 75.0) << "0.05 is below the threshold";
  struct Case {
    const char* name;
    std::function<void()> set;
    std::function<void()> reset;
  };
  const Case cases[] = {
      {"axis 0.2", [this] { SDL_JoystickSetVirtualAxis(pad_, 0, static_cast<Sint16>(0.2 * 32767)); },
       [this] { SDL_JoystickSetVirtualAxis(pad_, 0, 0); }},
      {"a button", [this] { SDL_JoystickSetVirtualButton(stick_, 3, 1); },
       [this] { SDL_JoystickSetVirtualButton(stick_, 3, 0); }},
      {"a hat", [this] { SDL_JoystickSetVirtualHat(pad_, 0, SDL_HAT_LEFT); },
       [this] { SDL_JoystickSetVirtualHat(pad_, 0, SDL_HAT_CENTERED); }},
  };
  for (const Case& c : cases) {
    c.set();
    // 50 ms is below the 75 ms of a full wait, so passing shows the wait ended early.
    EXPECT_LT(WaitMs(), 50.0) << c.name << " ends the wait at its first pass";
    c.reset();
  }
}

}  // namespace
