// Sound device state, the 4096 sound slots and the background music.
#pragma once

#include "core/types.h"
#include "platform/platform.h"

namespace vnt {

constexpr int kSoundSlotCount = 4096;

struct SoundState {
  platform::WindowHandle window = nullptr;
  bool deviceOpen = false;
  Num musicRestartTime = 0.0;  // when looping music starts again; 0 = no loop
  Num musicVolume = -1.0;
  bool musicOpen = false;
};

struct SoundSlot {
  bool loaded = false;
};

extern SoundState* soundState;
extern SoundSlot* soundSlots;  // kSoundSlotCount slots

// Opens the sound device for the window.
void InitSoundDevice(platform::WindowHandle window);
// Tells the sound device which window it plays for.
void SetSoundWindow(platform::WindowHandle window);
void ReleaseSoundSlot(int slot);
// Stops the music and forgets it.
void StopMusic();
// Starts looping music again once its restart time has come.
void RestartMusicIfDue();
void ReleaseSoundState();

}  // namespace vnt
