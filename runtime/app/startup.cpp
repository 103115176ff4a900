/*
 * Brings the engine up in a fixed order and tears it down again. InitEngine starts the timer and
 * the recorded-run settings before anything reads the clock, so a fixed clock or a replay is
 * already in place. After the window exists it seeds the random generator and creates the sibling
 * singletons. It may then replace the window for fullscreen, and it hands the final window handle
 * to input and sound. Next it creates the packages, moves the working directory to the
 * executable's, and presents a first cleared frame. ShutdownEngine is registered as the engine
 * shutdown: it releases what InitEngine made and nulls each pointer, so a later call finds nothing
 * left to free.
 */
#include "app/startup.h"

#include <string>

#include "app/frame_loop.h"
#include "app/recorded_run.h"
#include "base/error_log.h"
#include "base/program_end.h"
#include "base/program_interface.h"
#include "base/project_settings.h"
#include "base/timer.h"
#include "gfx2d/engine.h"
#include "gfx2d/gl_window.h"
#include "gfx2d/screen_commands.h"
#include "gfx2d/sprite_loading.h"
#include "gfx3d/scene3d.h"
#include "input/input_state.h"
#include "net/net_session.h"
#include "net/sockets.h"
#include "platform/platform.h"
#include "sound/sound_state.h"
#include "system/file_channels.h"
#include "system/package.h"
#include "text/math_commands.h"

namespace vnt {

namespace {

constexpr int kNetShutdownCalls = 16;

// Backslashes become forward slashes, so the directory cut and the package paths see one
// separator.
DynString ExecutablePathWithSlashes() {
  std::string path = platform::ExecutablePath();
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  return DynString(path.c_str());
}

void CreateSiblingSingletons() {
  netSession = new NetSession();
  // The 3D scene takes the engine, so this must run after the engine is created.
  scene3d = new Zezazaza3D(engine);
  inputState = new InputState();
  soundState = new SoundState();
  soundSlots = new SoundSlot[kSoundSlotCount]();
}

void CreatePackages() {
  const DynString path = ExecutablePathWithSlashes();
  for (Package*& package : packages) package = new Package();
  SetPackages(path, path);
}

}  // namespace

// The path is cut at its last separator. "C:/games/x.exe" gives "C:/games", "/x" keeps the single
// "/" (cut 0 becomes a length of 1), and a path with no separator comes back whole.
DynString ExecutableDirectory() {
  const DynString path = ExecutablePathWithSlashes();
  Int cut = -1;
  for (uint32_t i = 0; i < path.length; ++i) {
    if (path.data[i] == '/' || path.data[i] == '\\') cut = static_cast<Int>(i);
  }
  return cut < 0 ? path : DynString(path, 0, cut == 0 ? 1 : cut);
}

Int InitEngine(Int showCommand, const DynString& title) {
  DeleteErrorLog();
  // The shutdown is registered first, so an end during a failed start-up still releases what was
  // made.
  SetEngineShutdown(ShutdownEngine);
  mainWindowProcedure = WindowProc;
  autoPause = true;
  InitTimer();
  platform::RequestPreciseWakeUps();  // the frame wait sleeps to within a fraction of a millisecond
  StartRecordedRun();
  AppendErrorLog("Init GFX");

  engine = new OpenGLZezazaza();
  if (!CreateGLWindow(*engine, ProjectSettings.screenWidth, ProjectSettings.screenHeight, 0,
                      ProjectSettings.frameRate, ProjectSettings.multisample)) {
    // This returns 0 as on success, with the engine object allocated but without a ready GL
    // context; the caller tells the two cases apart by glReady.
    return 0;
  }

  mainWindow = engine->window;
  platform::SetWindowCaption(engine->window, title.CStr());
  pauseCaption = title;

  // The clock is read either way, so that a replay reads what its recording did.
  const Int timeSeed = NumToInt(GetProgramTime());
  Int seed = 0;
  if (!RecordedSeed(seed)) seed = timeSeed;
  SeedRandom(seed);
  NoteSeedInUse(seed);

  CreateSiblingSingletons();

  if (ProjectSettings.fullscreen != 0) {
    SwitchToFullscreen(*engine);
  } else {
    PlaceWindow(*engine);
  }
  // Fullscreen replaces the window: every holder of the handle gets the new one.
  mainWindow = engine->window;

  // Input and sound get the handle after the possible fullscreen replacement, never the first
  // window's.
  InitInput(engine->window, ProjectSettings.exclusiveMouse != 0);
  InitSoundDevice(engine->window);
  inputState->window = engine->window;
  SetSoundWindow(engine->window);

  engine->currentFont = 0;

  CreatePackages();

  platform::SetCurrentDirectory(ExecutableDirectory().CStr());

  ClearScreen(0);

  lastFrameStart = prevFrameStart = programStartTime = GetRunTime();

  SwapAndPace(*engine, nullptr);
  Setup2DProjection(*engine, 0, 0, 0, 0);

  InstallDefaultFont();

  paused = false;

  // The start time is taken again after the first swap and the font load, so program time does not
  // include them.
  lastFrameStart = prevFrameStart = programStartTime = GetRunTime();

  if (showCommand == kShowHidden) {
    HideWindow(*engine);
    platform::ShowWindow(mainWindow, false);
  }

  ApplyMouseMode(ProjectSettings.exclusiveMouse != 0, true);

  AppendErrorLog("Init Finalized");
  return 0;
}

}  // namespace vnt

void ShutdownEngine() {
  using namespace vnt;
  // The quit function and the log stop run even without an engine, so a start-up that failed still
  // closes its recording or replay.
  CallQuitFunctionOnce();
  StopRecordedRun();  // what the program read last is kept; a replay ends
  if (engine == nullptr) return;

  AppendErrorLog("Shut down VNT");
  StopMusicPlayback();
  platform::SetCurrentDirectory(ExecutableDirectory().CStr());
  CloseAllFileChannels();

  if (netSession != nullptr) {
    netSession->Close();
    delete netSession;
    netSession = nullptr;
  }
  for (int i = 0; i < kNetShutdownCalls; ++i) ::NetShutdown();

  ReleaseInput();
  delete inputState;
  inputState = nullptr;

  // The slots are released from last to first before their array is freed.
  for (int slot = kSoundSlotCount - 1; slot >= 0; --slot) ReleaseSoundSlot(slot);
  delete[] soundSlots;
  soundSlots = nullptr;
  ReleaseSoundState();
  delete soundState;
  soundState = nullptr;

  // The engine, which owns the window, goes after input and sound have let go of that window.
  delete engine;
  engine = nullptr;

  for (Package*& package : packages) {
    if (package == nullptr) continue;
    package->Release();
    delete package;
    package = nullptr;
  }

  mainWindow = nullptr;
  AppendErrorLog("vnt is shut down");
}
