// A compiled program for the modal waits, the scenario chosen by $MODE. It
// starts each wait once the file "$TMPDIR/go" exists (the test makes it when
// it is ready), prints what the wait returned, then draws until Escape.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "vantrel.h"

namespace {

int hookCalls = 0;
Num CountHook() {
  ++hookCalls;
  return 0;
}

void Say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

}  // namespace

extern const ProgramFunction ProgramFunctions[] = {{CountHook, "VNT_WIN32_MSG"}, {nullptr, nullptr}};

void ProgramMain() {
  const char* dir = std::getenv("TMPDIR");
  const std::string go = std::string(dir != nullptr ? dir : "/tmp") + "/go";
  const std::string mode = std::getenv("MODE") != nullptr ? std::getenv("MODE") : "";
  ClearScreen(0x000080);
  DrawRect(0, 0, 200, 100, 0x0000FF);  // earlier drawing the line editor must keep
  PresentFrame();
  while (FileExists(go.c_str()) == 0) {
    DrawRect(0, 0, 200, 100, 0x0000FF);
    PresentFrame();
  }
  DrawRect(0, 0, 200, 100, 0x0000FF);  // this frame's drawing, not yet presented
  Say("waiting");
  if (mode == "input10") {
    for (int i = 0; i < 10; ++i) {
      const Num start = GetRunTime();
      WaitForInput();
      Say("input " + std::to_string(static_cast<int>(GetRunTime() - start)));
    }
  } else if (mode == "inputloop") {
    for (;;) {
      const Num start = GetRunTime();
      WaitForInput();
      Say("input " + std::to_string(static_cast<int>(GetRunTime() - start)));
    }
  } else if (mode == "key" || mode == "noescape") {
    if (mode == "noescape") SetEscapeEnds(0);
    hookCalls = 0;
    WaitForKey();
    Say("key hook " + std::to_string(hookCalls));
  } else if (mode == "click") {
    const Num start = GetRunTime();
    WaitForMouseClick();
    Say("click " + std::to_string(static_cast<int>(GetRunTime() - start)));
  } else if (mode == "text") {
    DynString text("ab");
    InputText(text, 100, 200);
    Say("text [" + std::string(text.CStr()) + "]");
  } else if (mode == "int") {
    Int value = -1;
    InputInt(value, 100, 200);
    Say("int " + std::to_string(value));
  } else if (mode == "num") {
    Num value = -1;
    InputNum(value, 100, 200);
    char line[64];
    std::snprintf(line, sizeof line, "num %g", value);
    Say(line);
  } else if (mode == "music") {
    PlayMusic(std::getenv("MUSIC"), 1);
    WaitForKey();
    Say("key");
  } else if (mode == "fade") {
    FadeToBackground(std::getenv("IMAGE"), 3000);
    Say("faded " + std::to_string(errorCode));
  }
  for (;;) PresentFrame();
}
