// The program's "VNT_WIN32_MSG" hook: called once before each message is
// dispatched, reading the message through HookMessageId/WParam/LParam.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/debug_hooks.h"
#include "app/frame_loop.h"
#include "base/project_settings.h"
#include "base/timer.h"
#include "gfx2d/engine.h"
#include "gfx2d/gl_window.h"

namespace {

// One entry per hook call: the message as the hook functions report it, plus the pause flag and
// the main window's caption as they were at that moment, before the message was handled.
struct HookCall {
  Int id;
  Int wParam;
  Int lParam;
  bool pausedBefore;
  std::string caption;
};
// Shared by the hook and the test, and cleared before each batch of posted messages so that only
// that batch's calls remain.
std::vector<HookCall> hookCalls;

Num RecordMessage() {
  hookCalls.push_back(HookCall{HookMessageId(), HookMessageWParam(), HookMessageLParam(), vnt::paused,
                               vnt::platform::GetWindowCaption(vnt::mainWindow)});
  return 0;
}

}  // namespace

// The table ends with a null pair, and vnt::MessageHook() finds RecordMessage in it by the name
// "VNT_WIN32_MSG", so the hook runs without any registration call.
extern const ProgramFunction ProgramFunctions[] = {{RecordMessage, "VNT_WIN32_MSG"}, {nullptr, nullptr}};

namespace {

// Set as lParam on every posted message, so the test can tell its own messages apart from those
// the window system queues itself.
constexpr intptr_t kMarker = 0x1234;

TEST(MessageHook, RunsOnceBeforeEachMessageIsDispatched) {
  // The last argument 0 keeps a driver already chosen in the environment; the offscreen driver
  // lets a window be created with no display.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  vnt::InitTimer();
  vnt::OpenGLZezazaza engine;
  vnt::mainWindowProcedure = vnt::WindowProc;  // as start-up installs it
  ASSERT_TRUE(vnt::CreateGLWindow(engine, 320, 200, 0, 60, 0)) << vnt::platform::VideoError();
  vnt::mainWindow = engine.window;
  vnt::pauseCaption = "Graphic";
  vnt::platform::SetWindowCaption(engine.window, "Graphic");
  ProjectSettings.debugMode = 0;
  vnt::autoPause = true;
  vnt::paused = false;
  // Empties the queue without a hook, so that startup messages cannot land among the calls counted
  // below.
  vnt::PumpMessages(nullptr);  // whatever the window system queued so far

  using namespace vnt::platform;
  PostMessage(Message{engine.window, WM_ACTIVATE, WA_INACTIVE, kMarker});
  PostMessage(Message{engine.window, WM_PAINT, 0, kMarker});
  PostMessage(Message{engine.window, WM_ACTIVATE, WA_ACTIVE, kMarker});
  hookCalls.clear();
  ASSERT_NE(vnt::MessageHook(), nullptr);
  vnt::PumpMessages(vnt::MessageHook());

  std::vector<HookCall> ours;
  for (const HookCall& call : hookCalls) {
    if (call.lParam == kMarker) ours.push_back(call);
  }
  // Trace: the first WA_INACTIVE pauses the program, so the hook for WM_PAINT already sees paused
  // true and the " <pause>" caption, and the final WA_ACTIVE clears both once it is handled.
  ASSERT_EQ(ours.size(), 3u);
  EXPECT_EQ(ours[0].id, static_cast<Int>(WM_ACTIVATE));
  EXPECT_EQ(ours[0].wParam, static_cast<Int>(WA_INACTIVE));
  EXPECT_FALSE(ours[0].pausedBefore) << "the hook runs before its message is handled";
  EXPECT_EQ(ours[1].id, static_cast<Int>(WM_PAINT));
  EXPECT_TRUE(ours[1].pausedBefore);
  EXPECT_EQ(ours[1].caption, "Graphic <pause>");
  EXPECT_EQ(ours[2].id, static_cast<Int>(WM_ACTIVATE));
  EXPECT_EQ(ours[2].wParam, static_cast<Int>(WA_ACTIVE));
  EXPECT_TRUE(ours[2].pausedBefore);
  EXPECT_FALSE(vnt::paused);
  EXPECT_EQ(GetWindowCaption(engine.window), "Graphic");
  EXPECT_EQ(HookMessageId(), 0) << "outside a hook call there is no message";

  // Without a hook the messages are handled all the same.
  hookCalls.clear();
  PostMessage(Message{engine.window, WM_ACTIVATE, WA_INACTIVE, kMarker});
  vnt::PumpMessages(nullptr);
  EXPECT_TRUE(hookCalls.empty());
  EXPECT_TRUE(vnt::paused);
  vnt::paused = false;

  // Called outside a dispatch, the hook still runs, but the message functions report id 0.
  CallMessageHook();
  ASSERT_EQ(hookCalls.size(), 1u);
  EXPECT_EQ(hookCalls[0].id, 0);
}

}  // namespace
