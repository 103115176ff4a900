// LoadSound of a 32 MiB WAV (22050 Hz, 16-bit stereo) next to one plain read
// of that file, and the mixer with 32 voices (sources at 11025, 22050 and
// 44100 Hz converted at load, various pans and volumes) over 10 s of output.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/timer.h"
#include "sound/sound_commands.h"
#include "sound/sound_state.h"
#include "system/file_reader.h"
#include "system/package.h"

namespace {

// Appends v little-endian: 0x01020304 becomes bytes 04 03 02 01.
void Put32(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Written once per process: a 44-byte header then 32 MiB of data.
const std::string& BigWav() {
  static const std::string path = [] {
    const uint32_t dataBytes = 32u << 20;
    std::vector<uint8_t> b = {'R', 'I', 'F', 'F'};
    // The RIFF size counts what follows its own field: 36 more header bytes plus the data.
    Put32(b, dataBytes + 36);
    for (const char* s : {"WAVE", "fmt "}) b.insert(b.end(), s, s + 4);
    Put32(b, 16);
    const uint16_t fmt[2] = {1, 2};
    b.insert(b.end(), reinterpret_cast<const uint8_t*>(fmt), reinterpret_cast<const uint8_t*>(fmt) + 4);
    Put32(b, 22050);
    // Byte rate: 22050 frames x 2 channels x 2 bytes.
    Put32(b, 22050 * 4);
    // Block align 4 and 16 bits per sample, then the data chunk's tag.
    b.insert(b.end(), {4, 0, 16, 0, 'd', 'a', 't', 'a'});
    Put32(b, dataBytes);
    b.resize(b.size() + dataBytes);
    // Filler starts after the 44 header bytes.
    for (size_t i = 44; i < b.size(); ++i) b[i] = static_cast<uint8_t>(i * 31 >> 4);
    const char* dir = std::getenv("TMPDIR");
    const std::string p = std::string(dir != nullptr ? dir : "/tmp") + "/vantrel-bench-sound.wav";
    std::FILE* f = std::fopen(p.c_str(), "wb");
    std::fwrite(b.data(), 1, b.size(), f);
    std::fclose(f);
    return p;
  }();
  return path;
}

void OpenDevice() {
  // The lambda runs once; setenv's last argument 0 keeps any audio driver already set in the
  // environment.
  static bool open = [] {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    vnt::InitTimer();
    vnt::soundState = new vnt::SoundState();
    vnt::soundSlots = new vnt::SoundSlot[vnt::kSoundSlotCount]();
    vnt::packages[0] = new vnt::Package();
    vnt::packages[1] = new vnt::Package();
    vnt::InitSoundDevice(nullptr);
    return vnt::soundState->deviceOpen;
  }();
  (void)open;
}

void LoadSoundBig(benchmark::State& state) {
  OpenDevice();
  const std::string& path = BigWav();
  for (auto _ : state) {
    LoadSound(path.c_str(), 1, 1);
    // Slot 1 having zero channels after the load is taken as a failure.
    if (vnt::soundSlots[1].channels == 0) state.SkipWithError("did not load");
  }
  // 32 << 20 is 33,554,432 bytes per iteration.
  state.SetBytesProcessed(state.iterations() * (32 << 20));
}

void PlainReadBig(benchmark::State& state) {
  const std::string& path = BigWav();
  for (auto _ : state) {
    std::vector<uint8_t> bytes;  // a fresh buffer, as a load needs
    if (!vnt::ReadWholeFile(path.c_str(), bytes)) state.SkipWithError("no file");
    benchmark::DoNotOptimize(bytes.data());
  }
  state.SetBytesProcessed(state.iterations() * (32 << 20));
}

// Ten seconds of output with 32 voices; the figure to report is the time
// per iteration as a share of 10 s.
void MixThirtyTwoVoices(benchmark::State& state) {
  std::vector<std::shared_ptr<const vnt::SoundData>> sources;
  for (int rate : {11025, 22050, 44100}) {
    // 11 seconds of interleaved stereo at each source rate, converted to kAudioRate once, outside
    // the timed loop.
    std::vector<int16_t> samples(static_cast<size_t>(rate) * 11 * 2);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>(8000 * std::sin(0.01 * i));
    auto data = std::make_shared<vnt::SoundData>();
    data->channels = 2;
    vnt::platform::ResampleAudio(samples, 2, rate, vnt::platform::kAudioRate, data->samples);
    sources.push_back(data);
  }
  std::vector<int16_t> buffer(2 * 1024);
  for (auto _ : state) {
    for (int v = 0; v < 32; ++v) {
      vnt::VoiceSettings settings;
      // Pans run from -8000 to 8000 in steps of 2000 as v % 9 goes 0 to 8, volumes from 0 down to
      // -1800.
      settings.pan = (v % 9 - 4) * 2000;
      settings.volume = -(v % 7) * 300;
      // The first argument runs 100 to 107 and the second 0 to 3, one pair per voice; sources
      // cycle through the three rates.
      vnt::StartVoice(100 + v / 4, v % 4, sources[static_cast<size_t>(v) % 3], settings);
    }
    // 1024-frame blocks until 220500 frames are passed: 216 blocks, 221,184 frames in all; the
    // buffer holds 1024 stereo frames and is zeroed before each.
    for (int frames = 0; frames < 220500; frames += 1024) {
      std::fill(buffer.begin(), buffer.end(), 0);
      vnt::MixVoices(buffer.data(), 1024);
      benchmark::DoNotOptimize(buffer.data());
    }
  }
}

BENCHMARK(LoadSoundBig)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainReadBig)->Unit(benchmark::kMillisecond);
BENCHMARK(MixThirtyTwoVoices)->Unit(benchmark::kMillisecond);

}  // namespace
