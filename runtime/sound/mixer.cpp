// The sound-effect mixer: one voice per slot channel over the slot's shared
// samples, added to the device's buffers on the audio thread. The program
// thread starts and stops voices under the same briefly held lock.
#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

#include "sound/sound_state.h"

namespace vnt {

namespace {

// Its `left` and `right` already hold the volume times the pan factor, so MixVoices multiplies
// each sample only once.
struct Voice {
  std::shared_ptr<const SoundData> data;
  size_t position = 0;  // next frame
  bool playing = false;
  float left = 0.0f, right = 0.0f;  // amplitude of each output channel
  VoiceSettings settings;
};

// Guards every Voice and the stream, and is taken by both the program thread and the audio thread.
std::mutex voiceLock;

// The streaming voice: a queue of stereo frames (under the same lock).
struct Stream {
  bool open = false;
  std::vector<int16_t> queue;  // interleaved stereo
  size_t head = 0;             // samples of the queue already played
  uint64_t played = 0;         // frames
} stream;
// Made once on first use with kSoundSlotCount × kChannelsPerSlot entries and never resized, so
// pointers from Find stay valid outside the lock.
std::vector<Voice>& Voices() {
  static std::vector<Voice> voices(static_cast<size_t>(kSoundSlotCount) * kChannelsPerSlot);
  return voices;
}

// Slot-major index: with 4 channels per slot, slot 2 channel 1 is entry 9. Out-of-range numbers
// give null, and every caller then does nothing.
Voice* Find(int slot, int channel) {
  if (slot < 0 || slot >= kSoundSlotCount || channel < 0 || channel >= kChannelsPerSlot) return nullptr;
  return &Voices()[static_cast<size_t>(slot) * kChannelsPerSlot + static_cast<size_t>(channel)];
}

// Hundredths of a decibel as an amplitude; -10000 is exact silence.
float Amplitude(int hundredthsOfDecibel) {
  if (hundredthsOfDecibel <= -10000) return 0.0f;
  // Amplitude is 10^(dB/20) and the input is in hundredths, hence 2000: -600 gives 10^-0.3, about
  // 0.5.
  return static_cast<float>(std::pow(10.0, hundredthsOfDecibel / 2000.0));
}

}  // namespace

void StartVoice(int slot, int channel, std::shared_ptr<const SoundData> data, VoiceSettings settings) {
  Voice* v = Find(slot, channel);
  if (v == nullptr) return;
  // Gains are worked out before the lock is taken, keeping the lock brief.
  const float volume = Amplitude(settings.volume);
  // A pan to the right lowers the left channel, to the left the right one.
  const float left = settings.pan > 0 ? Amplitude(-settings.pan) : 1.0f;
  // Example: pan 1000 keeps the right channel at 1.0 and scales the left by 10^-0.5, about 0.32.
  const float right = settings.pan < 0 ? Amplitude(settings.pan) : 1.0f;
  std::lock_guard<std::mutex> guard(voiceLock);
  v->data = std::move(data);
  v->position = 0;
  v->settings = settings;
  v->left = volume * left;
  v->right = volume * right;
  // A null or empty sound leaves the voice stopped, though its settings are still stored.
  v->playing = v->data != nullptr && v->data->Frames() > 0;
}

void StopVoice(int slot, int channel) {
  Voice* v = Find(slot, channel);
  if (v == nullptr) return;
  std::shared_ptr<const SoundData> released;
  {
    std::lock_guard<std::mutex> guard(voiceLock);
    v->playing = false;
    v->position = 0;
    released = std::move(v->data);  // freed outside the lock
  }
}

bool VoicePlaying(int slot, int channel) {
  Voice* v = Find(slot, channel);
  if (v == nullptr) return false;
  std::lock_guard<std::mutex> guard(voiceLock);
  return v->playing;
}

VoiceSettings VoiceSettingsOf(int slot, int channel) {
  Voice* v = Find(slot, channel);
  if (v == nullptr) return {};
  std::lock_guard<std::mutex> guard(voiceLock);
  return v->settings;
}

// Adds every playing voice and the stream to what `stereo` already holds, summing in 32 bits and
// clamping once at the end, so loud overlaps saturate instead of wrapping around.
void MixVoices(int16_t* stereo, int frames) {
  if (frames <= 0) return;
  static thread_local std::vector<int32_t> sums;
  sums.assign(static_cast<size_t>(frames) * 2, 0);
  {
    std::lock_guard<std::mutex> guard(voiceLock);
    for (Voice& v : Voices()) {
      if (!v.playing) continue;
      const SoundData& d = *v.data;
      const size_t total = d.Frames();
      // `total - position` cannot go below zero, because a voice rewinds as soon as its position
      // reaches `total`.
      const size_t count = std::min(static_cast<size_t>(frames), total - v.position);
      const int16_t* s = d.samples.data() + v.position * static_cast<size_t>(d.channels);
      int32_t* out = sums.data();
      if (d.channels == 1) {
        for (size_t i = 0; i < count; ++i) {
          out[2 * i] += static_cast<int32_t>(std::lrint(s[i] * v.left));
          out[2 * i + 1] += static_cast<int32_t>(std::lrint(s[i] * v.right));
        }
      } else {
        for (size_t i = 0; i < count; ++i) {
          out[2 * i] += static_cast<int32_t>(std::lrint(s[2 * i] * v.left));
          out[2 * i + 1] += static_cast<int32_t>(std::lrint(s[2 * i + 1] * v.right));
        }
      }
      v.position += count;
      // A finished voice stops and rewinds but keeps its data until StartVoice or StopVoice
      // replaces it.
      if (v.position >= total) {
        v.playing = false;
        v.position = 0;
      }
    }
  }
  {
    std::lock_guard<std::mutex> guard(voiceLock);
    if (stream.open) {
      const size_t available = (stream.queue.size() - stream.head) / 2;
      const size_t count = std::min(static_cast<size_t>(frames), available);
      for (size_t i = 0; i < 2 * count; ++i) sums[i] += stream.queue[stream.head + i];
      stream.head += 2 * count;
      stream.played += count;
      // The played part is erased only when it exceeds 65536 samples and is more than half the
      // queue: with 100000 queued and head 70000 it goes, with head 40000 it stays.
      if (stream.head > 65536 && stream.head * 2 > stream.queue.size()) {
        stream.queue.erase(stream.queue.begin(), stream.queue.begin() + static_cast<long>(stream.head));
        stream.head = 0;
      }
    }
  }
  for (size_t i = 0; i < sums.size(); ++i) {
    const int32_t mixed = stereo[i] + sums[i];
    stereo[i] = static_cast<int16_t>(std::clamp(mixed, -32768, 32767));
  }
}

void OpenStream() {
  std::lock_guard<std::mutex> guard(voiceLock);
  // Opening drops any frames still queued and resets the played count to zero.
  stream = Stream{};
  stream.open = true;
}

void CloseStream() {
  std::lock_guard<std::mutex> guard(voiceLock);
  stream = Stream{};
}

void PushStream(const int16_t* stereo, size_t frames) {
  std::lock_guard<std::mutex> guard(voiceLock);
  // Frames pushed while the stream is closed are dropped.
  if (stream.open) stream.queue.insert(stream.queue.end(), stereo, stereo + 2 * frames);
}

uint64_t StreamPlayedFrames() {
  std::lock_guard<std::mutex> guard(voiceLock);
  return stream.played;
}

size_t StreamQueuedFrames() {
  std::lock_guard<std::mutex> guard(voiceLock);
  return (stream.queue.size() - stream.head) / 2;
}

}  // namespace vnt
