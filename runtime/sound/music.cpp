// Background music through the device's music decoder, looped by polling:
// the frame loop asks every frame whether the restart time has come.
#include <cmath>

#include "base/timer.h"
#include "sound/sound_commands.h"
#include "sound/sound_state.h"
#include "system/file_reader.h"
#include "system/package.h"

namespace vnt {

namespace {

constexpr Num kShortestLength = 500.0;  // ms

void Restart(SoundState& s) {
  if (!platform::StartMusic()) return;
  s.musicStarted = GetRunTime();
  s.musicRestartTime = s.musicStarted + std::fmax(s.musicLength, kShortestLength);
}

}  // namespace

void StopMusicPlayback() {
  if (soundState == nullptr) return;
  platform::FreeMusic();
  soundState->musicOpen = false;
  soundState->musicLoops = false;
  soundState->musicVolume = -1.0;
  soundState->musicRestartTime = 0.0;
  soundState->musicLength = 0.0;
}

void RestartMusicIfDue() {
  if (soundState == nullptr || !soundState->musicOpen || !soundState->musicLoops) return;
  SoundState& s = *soundState;
  const Num now = GetRunTime();
  if (s.musicLength > 0) {
    if (now >= s.musicRestartTime) Restart(s);
    return;
  }
  // A length the decoder cannot tell: again once playback ended, no sooner than 500 ms.
  if (platform::MusicEnded() && now >= s.musicStarted + kShortestLength) Restart(s);
}

}  // namespace vnt

using namespace vnt;

void PlayMusic(const DynString& name, Int loop) {
  StopMusicPlayback();
  if (soundState == nullptr || !soundState->deviceOpen) return;
  DynString resolved;
  ResolveFile(packages[1], name, resolved, false);
  if (resolved.length == 0 || !platform::LoadMusicFile(PlatformPath(resolved))) return;
  SoundState& s = *soundState;
  const double seconds = platform::MusicLength();
  s.musicLength = seconds > 0 ? std::fmax(seconds * 1000.0, kShortestLength) : 0.0;
  s.musicLoops = loop != 0;
  s.musicOpen = true;
  if (!platform::StartMusic()) {
    StopMusicPlayback();
    return;
  }
  s.musicStarted = GetRunTime();
  s.musicRestartTime = s.musicLoops ? s.musicStarted + std::fmax(s.musicLength, kShortestLength) : 0.0;
  SetMusicVolume(1.0);
}

Int StopMusic() {
  StopMusicPlayback();
  return 0;
}

void SetMusicVolume(Num volume) {
  if (soundState == nullptr) return;
  // Clamped first (NaN counts as 0): the decoder takes a negative level as a question.
  const Num v = std::isnan(volume) ? 0.0 : std::fmax(0.0, std::fmin(volume, 1.0));
  if (v == soundState->musicVolume) return;
  soundState->musicVolume = v;
  const Num scale = std::fmax(0.0, std::fmin(std::trunc(v * 1000.0), 1000.0));
  if (soundState->musicOpen) platform::SetMusicLevel(static_cast<int>(std::lround(scale * 128.0 / 1000.0)));
}
