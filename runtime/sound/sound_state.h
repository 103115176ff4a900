// The sound device, the 4096 sound slots with their channels (voices mixed
// on the audio thread) and the background music.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/types.h"
#include "platform/platform.h"

namespace vnt {

constexpr int kSoundSlotCount = 4096;
constexpr int kChannelsPerSlot = 4;

// Samples at the device rate, shared by every channel of a slot.
struct SoundData {
  int channels = 1;  // 1 or 2, interleaved
  std::vector<int16_t> samples;
  size_t Frames() const { return samples.size() / static_cast<size_t>(channels); }
};

struct SoundState {
  platform::WindowHandle window = nullptr;
  bool deviceOpen = false;
  Num musicRestartTime = 0.0;  // when looping music starts again; 0 = no loop
  Num musicLength = 0.0;       // ms; 0 when the decoder cannot tell
  Num musicStarted = 0.0;
  Num musicVolume = -1.0;
  bool musicOpen = false;
  bool musicLoops = false;
};

struct SoundSlot {
  int channels = 0;  // 0: empty
  int nextChannel = 0;
  std::shared_ptr<const SoundData> data;
};

extern SoundState* soundState;
extern SoundSlot* soundSlots;  // kSoundSlotCount slots

// Opens the sound device; without one every sound command does nothing.
void InitSoundDevice(platform::WindowHandle window);
// Tells the sound device which window it plays for.
void SetSoundWindow(platform::WindowHandle window);
// Stops the slot's channels and empties it.
void ReleaseSoundSlot(int slot);
// Stops the music and forgets it.
void StopMusicPlayback();
// Starts looping music again once its restart time has come.
void RestartMusicIfDue();
void ReleaseSoundState();

// The mixer's side: channel c of slot s is voice s * 4 + c.
struct VoiceSettings {
  Int volume = 0;  // hundredths of a decibel, -10000..0
  Int pan = 0;     // -10000..10000
};
void StartVoice(int slot, int channel, std::shared_ptr<const SoundData> data, VoiceSettings settings);
void StopVoice(int slot, int channel);
bool VoicePlaying(int slot, int channel);
VoiceSettings VoiceSettingsOf(int slot, int channel);
// Adds every playing voice to a buffer of 16-bit stereo frames, saturating.
void MixVoices(int16_t* stereo, int frames);

// The streaming voice (a movie's sound): 16-bit stereo frames at the device
// rate queued by the program thread and played at full volume.
void OpenStream();
void CloseStream();
void PushStream(const int16_t* stereo, size_t frames);
// Frames played since the stream was opened, and frames still queued.
uint64_t StreamPlayedFrames();
size_t StreamQueuedFrames();

}  // namespace vnt
