#include "sound/sound_commands.h"

#include <cmath>

#include "sound/sound_state.h"
#include "sound/wav_reader.h"
#include "system/file_reader.h"
#include "system/package.h"

namespace vnt {

namespace {

bool Ready() { return soundState != nullptr && soundState->deviceOpen && soundSlots != nullptr; }

std::shared_ptr<const SoundData> LoadSamples(const DynString& name) {
  DynString resolved;
  ResolveFile(packages[0], name, resolved, true);
  std::vector<uint8_t> bytes;
  if (resolved.length == 0 || !ReadWholeFile(resolved, bytes)) return nullptr;
  PcmSound pcm;
  if (!ReadWav(bytes.data(), bytes.size(), pcm)) return nullptr;
  auto data = std::make_shared<SoundData>();
  data->channels = pcm.channels;
  // Converted once to the device's rate: the sound plays at its own pitch.
  if (pcm.rate == platform::kAudioRate) {
    data->samples = std::move(pcm.samples);
  } else if (!platform::ResampleAudio(pcm.samples, pcm.channels, pcm.rate, platform::kAudioRate, data->samples)) {
    return nullptr;
  }
  if (data->samples.empty()) return nullptr;
  return data;
}

}  // namespace

}  // namespace vnt

using namespace vnt;

void LoadSound(const DynString& name, Int slot, Int channels) {
  if (soundSlots == nullptr || slot < 0) return;
  if (slot >= kSoundSlotCount) slot = kSoundSlotCount - 1;
  ReleaseSoundSlot(slot);
  if (!Ready()) return;
  std::shared_ptr<const SoundData> data = LoadSamples(name);
  if (data == nullptr) return;
  SoundSlot& s = soundSlots[slot];
  s.channels = channels < 1 ? 1 : channels > kChannelsPerSlot ? kChannelsPerSlot : channels;
  s.nextChannel = 0;
  s.data = std::move(data);
}

Int PlaySound(Int slot, Num pan, Num volume) {
  if (!Ready() || slot < 0 || slot >= kSoundSlotCount) return -1;
  SoundSlot& s = soundSlots[slot];
  if (s.channels == 0 || s.data == nullptr) return -1;
  // Pan and volume clamped first (NaN counts as 0), then in hundredths of a decibel.
  const double p = std::isnan(pan) ? 0.0 : std::fmax(-1.0, std::fmin(pan, 1.0));
  const double loud = std::isnan(volume) ? 0.0 : std::fmin(100.0 * volume, 100.0);
  const int v = loud > 0 ? static_cast<int>(std::trunc(loud)) : 0;
  VoiceSettings settings;
  settings.pan = static_cast<Int>(std::trunc(10000.0 * p));
  settings.volume = 100 * v - 10000;

  int channel = s.nextChannel;
  if (VoicePlaying(slot, channel)) {
    if (s.channels == 1) return -1;  // a playing single-channel sound is not restarted
    s.nextChannel = (s.nextChannel + 1) % s.channels;
    channel = s.nextChannel;
    if (VoicePlaying(slot, channel)) StopVoice(slot, channel);
  }
  StartVoice(slot, channel, s.data, settings);
  return slot * 256 + channel;
}

Int IsSoundPlaying(Int handle) {
  if (!Ready() || handle < 0) return 0;
  const Int slot = handle / 256, channel = handle % 256;
  if (slot >= kSoundSlotCount || channel >= soundSlots[slot].channels) return 0;
  return VoicePlaying(slot, channel) ? 1 : 0;
}

void StopSound(Int handle) {
  if (!Ready() || handle < 0) return;
  const Int slot = handle / 256, channel = handle % 256;
  if (slot >= kSoundSlotCount) return;
  const SoundSlot& s = soundSlots[slot];
  if (channel < s.channels) {
    StopVoice(slot, channel);
    return;
  }
  for (int c = 0; c < kChannelsPerSlot; ++c) StopVoice(slot, c);
}

void StopAllSounds() {
  if (!Ready()) return;
  for (int slot = 0; slot < kSoundSlotCount; ++slot)
    for (int c = 0; c < kChannelsPerSlot; ++c) StopVoice(slot, c);
}
