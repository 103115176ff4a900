// Modal message boxes, with the switch that suppresses them in unattended runs.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/sdl_window_internal.h"

namespace vnt::platform {

bool DialogsSuppressed() {
  const char* value = std::getenv(kNoDialogsVariable);
  return value != nullptr && value[0] != '\0' && std::strcmp(value, "0") != 0;
}

void ShowMessageBox(const char* caption, const char* text, MessageBoxIcon icon) {
  if (!DialogsSuppressed()) {
    Uint32 flags = SDL_MESSAGEBOX_INFORMATION;
    if (icon == MessageBoxIcon::Exclamation) flags = SDL_MESSAGEBOX_WARNING;
    if (icon == MessageBoxIcon::Error) flags = SDL_MESSAGEBOX_ERROR;
    if (SDL_ShowSimpleMessageBox(flags, caption, text, nullptr) == 0) return;
  }
  // Suppressed, or no dialog could be shown: the message still reaches the user.
  std::fprintf(stderr, "[%s] %s\n", caption, text);
  std::fflush(stderr);
}

void Beep() {
  std::fputc('\a', stderr);
  std::fflush(stderr);
}

}  // namespace vnt::platform
