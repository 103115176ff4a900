// A compiled program that plays the movie $MOVIE once (or looped with
// $LOOPED=1) when the file "$TMPDIR/go" appears, prints how long the call
// took, then draws sprite 1 (loaded from $SPRITE) until Escape.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "vantrel.h"

void ProgramMain() {
  const char* dir = std::getenv("TMPDIR");
  const std::string go = std::string(dir != nullptr ? dir : "/tmp") + "/go";
  const char* movie = std::getenv("MOVIE");
  const char* sprite = std::getenv("SPRITE");
  if (sprite != nullptr) LoadSprite(sprite, 1);
  while (FileExists(go.c_str()) == 0) PresentFrame();
  const Num start = GetRunTime();
  if (std::getenv("LOOPED") != nullptr) {
    PlayMovieLooped(movie != nullptr ? movie : "");
  } else {
    PlayMovie(movie != nullptr ? movie : "");
  }
  std::printf("returned %.0f\n", GetRunTime() - start);
  std::fflush(stdout);
  for (;;) {
    DrawSprite(1, 10, 10);
    PresentFrame();
  }
}
