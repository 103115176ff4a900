/*
 * Sets up an offscreen OpenGL engine shared across a test suite. StartEngine creates the window
 * and a package once, SetUp resets per-test drawing state and makes a temporary directory, and
 * Pixel reads one pixel back from the back buffer. GLSceneTest adds a 3D scene on the same engine
 * and deletes it before the engine at suite teardown.
 */
#include "support/gl_engine_fixture.h"

#include <cstdlib>

#include "base/gl.h"
#include "base/timer.h"
#include "gfx2d/gl_window.h"
#include "gfx3d/scene3d.h"
#include "support/child_process.h"
#include "support/image_fixtures.h"

namespace vnt::test {

Package* GLEngineTest::package_ = nullptr;

void GLEngineTest::StartEngine(int width, int height) {
  // With the overwrite flag at 0, a video driver already set in the environment is kept.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv(platform::kNoDialogsVariable, "1", 1);
  InitTimer();
  engine = new OpenGLZezazaza();
  ASSERT_TRUE(CreateGLWindow(*engine, width, height, 0, 60, 0)) << platform::VideoError();
  package_ = new Package();
  packages[0] = package_;
}

void GLEngineTest::TearDownTestSuite() {
  packages[0] = nullptr;
  delete package_;
  delete engine;
  engine = nullptr;
}

void GLSceneTest::StartScene(int width, int height) {
  StartEngine(width, height);
  scene3d = new Zezazaza3D(engine);
}

void GLSceneTest::TearDownTestSuite() {
  delete scene3d;
  scene3d = nullptr;
  GLEngineTest::TearDownTestSuite();
}

void GLEngineTest::SetUp() {
  ASSERT_NE(engine, nullptr);
  dir_ = MakeTempDirectory("gfx2d-");
  engine->orientation = 0;
  engine->colorKey = 0x8000FF;
  engine->fontColorKey = 0;
  Setup2DProjection(*engine, 0, 0, 0, 0);
  ClearToColor(*engine, 0);
}

void GLEngineTest::TearDown() { std::system(("rm -rf '" + dir_ + "'").c_str()); }

std::array<int, 3> GLEngineTest::Pixel(int x, int y) {
  FlushDrawing();
  glFinish();
  unsigned char p[4] = {};
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // GL rows count from the bottom, so y 0 reads row height-1; pending drawing is flushed and
  // finished first so the read sees it.
  glReadPixels(x, engine->height - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
  return {p[0], p[1], p[2]};
}

std::string GLEngineTest::File(const std::string& name, const std::vector<uint8_t>& bytes) {
  const std::string path = dir_ + "/" + name;
  WriteBytes(path, bytes);
  return path;
}

}  // namespace vnt::test
