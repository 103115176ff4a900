// The platform keyboard fed with real SDL key events: a key counts as down in
// a read when it was down at any moment since the previous read.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/platform.h"

namespace {

using namespace vnt::platform;

void Key(SDL_Scancode code, SDL_Keycode sym, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.scancode = code;
  e.key.keysym.sym = sym;
  ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

bool Down(const uint8_t* state, int key) { return (state[key] & 0x80) != 0; }

TEST(PlatformKeyboard, KeysHeldBetweenReadsCount) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  ASSERT_TRUE(InitVideo()) << VideoError();
  uint8_t state[256];
  ReadKeyboardState(state);  // start from a clean slate

  // Pressed and released between two reads: seen once.
  Key(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, true);
  Key(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, false);
  ReadKeyboardState(state);
  EXPECT_TRUE(Down(state, DIK_ESCAPE));
  ReadKeyboardState(state);
  EXPECT_FALSE(Down(state, DIK_ESCAPE));

  // Alt goes down before a read and up before the next, F4 comes between:
  // the second read sees both.
  Key(SDL_SCANCODE_LALT, SDLK_LALT, true);
  ReadKeyboardState(state);
  EXPECT_TRUE(Down(state, DIK_LMENU));
  EXPECT_FALSE(Down(state, DIK_F4));
  Key(SDL_SCANCODE_F4, SDLK_F4, true);
  Key(SDL_SCANCODE_LALT, SDLK_LALT, false);
  Key(SDL_SCANCODE_F4, SDLK_F4, false);
  ReadKeyboardState(state);
  EXPECT_TRUE(Down(state, DIK_LMENU));
  EXPECT_TRUE(Down(state, DIK_F4));
  ReadKeyboardState(state);
  EXPECT_FALSE(Down(state, DIK_LMENU));
  EXPECT_FALSE(Down(state, DIK_F4));

  // A held key stays down; DirectInput numbers for a few more keys.
  Key(SDL_SCANCODE_A, SDLK_a, true);
  Key(SDL_SCANCODE_UP, SDLK_UP, true);
  for (int read = 0; read < 3; ++read) {
    ReadKeyboardState(state);
    EXPECT_TRUE(Down(state, 30)) << "A";
    EXPECT_TRUE(Down(state, 0xC8)) << "Up arrow";
  }
  Key(SDL_SCANCODE_A, SDLK_a, false);
  Key(SDL_SCANCODE_UP, SDLK_UP, false);
  ReadKeyboardState(state);
  ReadKeyboardState(state);
  EXPECT_FALSE(Down(state, 30));

  // The virtual-key view follows the same rule.
  Key(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, true);
  Key(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, false);
  EXPECT_TRUE(IsVirtualKeyDown(VK_ESCAPE));
  EXPECT_FALSE(IsVirtualKeyDown(VK_ESCAPE));
}

}  // namespace
