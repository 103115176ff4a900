// The sound device and the music decoder over SDL2 and SDL2_mixer.
#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <atomic>

#include "platform/platform.h"

namespace vnt::platform {

namespace {

constexpr int kBufferFrames = 1024;
AudioMixFunction mixFunction = nullptr;
bool deviceOpen = false;
Mix_Music* music = nullptr;
std::atomic<bool> musicEnded{false};

void PostMix(void*, Uint8* stream, int bytes) {
  if (mixFunction != nullptr) mixFunction(reinterpret_cast<int16_t*>(stream), bytes / 4);
}

void MusicFinished() { musicEnded = true; }

// ALSA's library reports every failed step of opening a device on standard
// error ("ALSA lib ..."), eight lines on a machine without a sound card,
// before SDL hands back the one reason the runtime prints itself. While the
// device is being opened its error handler is a silent one; afterwards its
// default handler is back. The library is the one SDL loads (same soname);
// when it is not there, there is nothing to quiet.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt, ...);
using AlsaSetErrorHandler = int (*)(AlsaErrorHandler handler);

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

class QuietAlsa {
 public:
  QuietAlsa() {
    library_ = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (library_ == nullptr) return;
    set_ = reinterpret_cast<AlsaSetErrorHandler>(dlsym(library_, "snd_lib_error_set_handler"));
    if (set_ != nullptr) set_(IgnoreAlsaError);
  }
  ~QuietAlsa() {
    if (set_ != nullptr) set_(nullptr);
    // SDL holds its own reference while it uses the library.
    if (library_ != nullptr) dlclose(library_);
  }
  QuietAlsa(const QuietAlsa&) = delete;
  QuietAlsa& operator=(const QuietAlsa&) = delete;

 private:
  void* library_ = nullptr;
  AlsaSetErrorHandler set_ = nullptr;
};

}  // namespace

bool OpenAudioDevice(AudioMixFunction mix, std::string& reason) {
  if (deviceOpen) return true;
  const QuietAlsa quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    reason = SDL_GetError();
    return false;
  }
  Mix_Init(MIX_INIT_OGG | MIX_INIT_OPUS | MIX_INIT_FLAC | MIX_INIT_MP3 | MIX_INIT_MOD | MIX_INIT_MID);
  if (Mix_OpenAudioDevice(kAudioRate, AUDIO_S16SYS, 2, kBufferFrames, nullptr, 0) != 0) {
    reason = Mix_GetError();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  mixFunction = mix;
  Mix_SetPostMix(PostMix, nullptr);
  Mix_HookMusicFinished(MusicFinished);
  deviceOpen = true;
  return true;
}

void CloseAudioDevice() {
  if (!deviceOpen) return;
  FreeMusic();
  Mix_SetPostMix(nullptr, nullptr);
  Mix_HookMusicFinished(nullptr);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  mixFunction = nullptr;
  deviceOpen = false;
}

bool ResampleAudio(const std::vector<int16_t>& in, int channels, int fromRate, int toRate,
                   std::vector<int16_t>& out) {
  SDL_AudioStream* stream = SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(channels), fromRate, AUDIO_S16SYS,
                                               static_cast<Uint8>(channels), toRate);
  if (stream == nullptr) return false;
  bool ok = SDL_AudioStreamPut(stream, in.data(), static_cast<int>(in.size() * 2)) == 0 &&
            SDL_AudioStreamFlush(stream) == 0;
  out.clear();
  if (ok) {
    out.resize(static_cast<size_t>(SDL_AudioStreamAvailable(stream)) / 2);
    const int got = SDL_AudioStreamGet(stream, out.data(), static_cast<int>(out.size() * 2));
    ok = got >= 0;
    out.resize(ok ? static_cast<size_t>(got) / 2 / static_cast<size_t>(channels) * static_cast<size_t>(channels) : 0);
  }
  SDL_FreeAudioStream(stream);
  return ok;
}

bool LoadMusicFile(const std::string& path) {
  FreeMusic();
  if (!deviceOpen) return false;
  music = Mix_LoadMUS(path.c_str());
  return music != nullptr;
}

bool StartMusic() {
  if (music == nullptr) return false;
  musicEnded = false;
  return Mix_PlayMusic(music, 0) == 0;
}

double MusicLength() { return music != nullptr ? Mix_MusicDuration(music) : -1.0; }

bool MusicEnded() { return musicEnded; }

void FreeMusic() {
  if (music == nullptr) return;
  Mix_HaltMusic();
  Mix_FreeMusic(music);
  music = nullptr;
}

void SetMusicLevel(int level) {
  if (deviceOpen) Mix_VolumeMusic(level < 0 ? 0 : level > MIX_MAX_VOLUME ? MIX_MAX_VOLUME : level);
}

}  // namespace vnt::platform
