// Movies in the window, with their sound: modal until the end, or until a
// key or mouse button is pressed.
#pragma once

#include "base/dyn_string.h"

// Plays a movie file (any format Debian's FFmpeg decodes) once.
void PlayMovie(const DynString& name);
// Plays it again and again until a key or button is pressed.
void PlayMovieLooped(const DynString& name);
