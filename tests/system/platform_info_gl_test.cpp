// "GLEXT:" in a headless GL context: functions its version or extensions
// provide, in the letter case the caller gives.
#include <gtest/gtest.h>

#include "support/gl_engine_fixture.h"
#include "system/platform_info.h"

namespace {

using GLFunctions = vnt::test::GLEngineTest;

TEST_F(GLFunctions, AnsweredFromTheContext) {
  struct Case {
    const char* key;
    const char* answer;
  };
  for (const Case& c : {Case{"GLEXT:glGenFramebuffersEXT", "1"}, Case{"GLEXT:glBegin", "1"},
                        Case{"GLEXT:glGenFramebuffers", "1"}, Case{"glext:glActiveTextureARB", "1"},
                        Case{"GLEXT:glNonExistentFooEXT", "0"}, Case{"GLEXT:glgenframebuffersext", "0"},
                        Case{"GLEXT:wglSwapIntervalEXT", "0"}, Case{"GLEXT:glXSwapIntervalEXT", "0"},
                        Case{"GLEXT:", "0"}}) {
    EXPECT_TRUE(PlatformInfo(c.key) == c.answer) << c.key;
  }
  vnt::OpenGLZezazaza* saved = vnt::engine;
  vnt::engine = nullptr;
  EXPECT_TRUE(PlatformInfo("GLEXT:glBegin") == "0") << "no context";
  vnt::engine = saved;
}

}  // namespace
