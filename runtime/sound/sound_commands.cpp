/*
 * Sound-effect commands over the slot table of sound_state. LoadSound reads a WAV file from the
 * first package into 16-bit samples at the device rate and stores them in a slot. PlaySound starts
 * that data on one of the slot's channels and returns slot * 256 + channel, which IsSoundPlaying
 * and StopSound split apart again. Each command returns at once (or returns -1 or 0) until the
 * state exists, the device is open and the slot table is there.
 */
#include "sound/sound_commands.h"

#include <cmath>
#include <cstring>

#include "sound/sound_state.h"
#include "sound/wav_reader.h"
#include "system/file_reader.h"
#include "system/package.h"

namespace vnt {

namespace {

// The precondition every command below checks: state, open device and slot table.
bool Ready() { return soundState != nullptr && soundState->deviceOpen && soundSlots != nullptr; }

std::shared_ptr<const SoundData> LoadSamples(const DynString& name) {
  DynString resolved;
  ResolveFile(packages[0], name, resolved, true);
  FileReader reader;
  if (resolved.length == 0 || !OpenReader(reader, resolved)) return nullptr;
  // The file is read into the sample buffer itself: plain 16-bit data then
  // only moves to its front, with no second buffer.
  auto data = std::make_shared<SoundData>();
  std::vector<int16_t>& words = data->samples;
  const size_t size = static_cast<size_t>(reader.size);
  // Rounded up so that an odd byte count still fits: 9 bytes take 5 words.
  words.resize((size + 1) / 2);
  size_t got = 0;
  const bool read = ReadBytes(reader, words.data(), size, &got) && got == size;
  CloseReader(reader);
  if (!read) return nullptr;
  const auto* bytes = reinterpret_cast<const uint8_t*>(words.data());
  WavLayout layout;
  if (!FindWavData(bytes, size, layout)) return nullptr;
  int rate = static_cast<int>(layout.rate);
  // Uncompressed 16-bit mono or stereo is already in the wanted form and only moves down over the
  // header bytes; memmove is used because source and target share one buffer.
  if (layout.tag == 1 && layout.bits == 16 && layout.channels <= 2) {
    data->channels = layout.channels;
    const size_t samples = layout.frames * layout.channels;
    std::memmove(words.data(), bytes + layout.dataOffset, samples * 2);
    words.resize(samples);
  } else {
    // Every other accepted format goes through ReadWav, which converts to 16-bit and keeps at most
    // two channels.
    PcmSound pcm;
    if (!ReadWav(bytes, size, pcm)) return nullptr;
    data->channels = pcm.channels;
    words = std::move(pcm.samples);
  }
  // Converted once to the device's rate: the sound plays at its own pitch.
  if (rate != platform::kAudioRate) {
    std::vector<int16_t> converted;
    if (!platform::ResampleAudio(words, data->channels, rate, platform::kAudioRate, converted)) return nullptr;
    words = std::move(converted);
  }
  // An empty result counts as a failed load, so the slot stays empty.
  if (words.empty()) return nullptr;
  return data;
}

}  // namespace

}  // namespace vnt

using namespace vnt;

void LoadSound(const DynString& name, Int slot, Int channels) {
  if (soundSlots == nullptr || slot < 0) return;
  if (slot >= kSoundSlotCount) slot = kSoundSlotCount - 1;
  // The slot is emptied before the device check, so a skipped or failed load leaves it empty
  // rather than still holding the old sound.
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
  // Example: pan 0.25 and volume 0.5 give pan 2500 and volume 100 * 50 - 10000 = -5000; a volume
  // of 0 or below gives -10000.
  const double loud = std::isnan(volume) ? 0.0 : std::fmin(100.0 * volume, 100.0);
  const int v = loud > 0 ? static_cast<int>(std::trunc(loud)) : 0;
  VoiceSettings settings;
  settings.pan = static_cast<Int>(std::trunc(10000.0 * p));
  settings.volume = 100 * v - 10000;

  // The next channel moves on only when it is busy. A free channel is reused, while a busy one
  // hands over to the following channel, whose sound is cut off if it is still playing.
  int channel = s.nextChannel;
  if (VoicePlaying(slot, channel)) {
    if (s.channels == 1) return -1;  // a playing single-channel sound is not restarted
    s.nextChannel = (s.nextChannel + 1) % s.channels;
    channel = s.nextChannel;
    if (VoicePlaying(slot, channel)) StopVoice(slot, channel);
  }
  StartVoice(slot, channel, s.data, settings);
  // Slot 3, channel 2 gives 770.
  return slot * 256 + channel;
}

Int IsSoundPlaying(Int handle) {
  if (!Ready() || handle < 0) return 0;
  // 770 splits back into slot 3, channel 2.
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
  // A handle whose channel is beyond the slot's count stops all four channels of the slot.
  for (int c = 0; c < kChannelsPerSlot; ++c) StopVoice(slot, c);
}

void StopAllSounds() {
  if (!Ready()) return;
  for (int slot = 0; slot < kSoundSlotCount; ++slot)
    for (int c = 0; c < kChannelsPerSlot; ++c) StopVoice(slot, c);
}
