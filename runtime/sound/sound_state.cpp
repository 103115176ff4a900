/*
 * Holds the global sound state and the slot table, and opens the audio device with MixVoices as
 * its mixing callback. It empties single slots, and at shutdown it releases music, slots and
 * device in that order.
 */
#include "sound/sound_state.h"

#include <cstdio>
#include <string>

namespace vnt {

SoundState* soundState = nullptr;
SoundSlot* soundSlots = nullptr;

void InitSoundDevice(platform::WindowHandle window) {
  if (soundState == nullptr) return;
  // The window is stored even when the device is already open.
  soundState->window = window;
  if (soundState->deviceOpen) return;
  std::string reason;
  soundState->deviceOpen = platform::OpenAudioDevice(MixVoices, reason);
  if (!soundState->deviceOpen) {
    // The program runs on without sound; said once.
    std::fprintf(stderr, "No sound device: %s\n", reason.c_str());
    std::fflush(stderr);
  }
}

void SetSoundWindow(platform::WindowHandle window) {
  if (soundState != nullptr) soundState->window = window;
}

void ReleaseSoundSlot(int slot) {
  if (soundSlots == nullptr || slot < 0 || slot >= kSoundSlotCount) return;
  // The voices stop (under the mixer's lock) before the samples go.
  for (int c = 0; c < kChannelsPerSlot; ++c) StopVoice(slot, c);
  // Resetting drops the slot's reference to the sample data and marks it empty with channels 0.
  soundSlots[slot] = SoundSlot{};
}

void ReleaseSoundState() {
  if (soundState == nullptr) return;
  // Music and slots are released before the device closes.
  StopMusicPlayback();
  if (soundSlots != nullptr) {
    for (int slot = 0; slot < kSoundSlotCount; ++slot) ReleaseSoundSlot(slot);
  }
  if (soundState->deviceOpen) platform::CloseAudioDevice();
  soundState->deviceOpen = false;
  soundState->window = nullptr;
}

}  // namespace vnt
