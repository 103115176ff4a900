#include "sound/sound_state.h"

namespace vnt {

SoundState* soundState = nullptr;
SoundSlot* soundSlots = nullptr;

void InitSoundDevice(platform::WindowHandle window) {
  if (soundState != nullptr) soundState->window = window;
}

void SetSoundWindow(platform::WindowHandle window) {
  if (soundState != nullptr) soundState->window = window;
}

void ReleaseSoundSlot(int slot) {
  if (soundSlots == nullptr || slot < 0 || slot >= kSoundSlotCount) return;
  soundSlots[slot] = SoundSlot{};
}

void StopMusic() {
  if (soundState == nullptr) return;
  soundState->musicRestartTime = 0.0;
  soundState->musicVolume = -1.0;
  soundState->musicOpen = false;
}

void RestartMusicIfDue() {
  // Music playback arrives with the sound device; until then no music is
  // ever open and there is nothing to restart.
  if (soundState == nullptr || !soundState->musicOpen || soundState->musicRestartTime == 0.0) return;
}

void ReleaseSoundState() {
  if (soundState == nullptr) return;
  soundState->deviceOpen = false;
  soundState->window = nullptr;
}

}  // namespace vnt
