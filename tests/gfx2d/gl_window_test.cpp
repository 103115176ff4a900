// The window and its GL context, rendered for real in a headless Mesa context
// (SDL_VIDEODRIVER=offscreen) and read back.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>

#include "base/gl.h"
#include "base/gl_extensions.h"
#include "base/project_settings.h"
#include "base/timer.h"
#include "gfx2d/drawing_2d.h"
#include "gfx2d/engine.h"
#include "gfx2d/gl_window.h"
#include "gfx2d/left_gl_state.h"

namespace {

using vnt::OpenGLZezazaza;

// A single engine and window are shared by the whole suite: they are made once in SetUpTestSuite,
// and each test puts back any projection it changes.
class GLWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The overwrite flag of 0 keeps a video driver already chosen outside the test; the no-dialogs
    // variable is always forced to 1.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv(vnt::platform::kNoDialogsVariable, "1", 1);
    vnt::InitTimer();
    engine_ = new OpenGLZezazaza();
    // The global vnt::engine points at the suite's engine because calls without an engine
    // argument, such as DrawRect, go through it.
    vnt::engine = engine_;
    // The window is 640 x 480 at 60 frames per second with 0 multisamples, as the tests below read
    // these values back.
    ASSERT_TRUE(vnt::CreateGLWindow(*engine_, 640, 480, 0, 60, 0)) << vnt::platform::VideoError();
  }
  static void TearDownTestSuite() {
    // The global is cleared before the engine is deleted, so it never points at freed memory.
    vnt::engine = nullptr;
    delete engine_;
    engine_ = nullptr;
  }
  // Orientation and a full-window projection are reset before each test because the rotation and
  // sub-area tests leave them changed.
  void SetUp() override {
    ASSERT_NE(engine_, nullptr);
    engine_->orientation = 0;
    vnt::Setup2DProjection(*engine_, 0, 0, 0, 0);
  }

  static std::array<GLint, 4> Viewport() {
    std::array<GLint, 4> v{};
    glGetIntegerv(GL_VIEWPORT, v.data());
    return v;
  }
  static std::array<GLfloat, 16> Projection() {
    std::array<GLfloat, 16> m{};
    glGetFloatv(GL_PROJECTION_MATRIX, m.data());
    return m;
  }
  // Column-major glOrtho(0, w, h, 0, -1, 1).
  static std::array<GLfloat, 16> Ortho(float w, float h) {
    // For w = 640, element 0 is 2/640 = 0.003125. Element 5, -2/h, flips y so that 2D y grows
    // downward. Elements 12 and 13 (-1, 1) move the origin to the top-left.
    return {2.0f / w, 0, 0, 0, 0, -2.0f / h, 0, 0, 0, 0, -1, 0, -1, 1, 0, 1};
  }
  // Column-major product a x b: element (row, col) sits at col * 4 + row and sums a[k * 4 + row] *
  // b[col * 4 + k] over k.
  static std::array<GLfloat, 16> Multiply(const std::array<GLfloat, 16>& a, const std::array<GLfloat, 16>& b) {
    std::array<GLfloat, 16> r{};
    for (int col = 0; col < 4; ++col) {
      for (int row = 0; row < 4; ++row) {
        float sum = 0;
        for (int k = 0; k < 4; ++k) sum += a[k * 4 + row] * b[col * 4 + k];
        r[col * 4 + row] = sum;
      }
    }
    return r;
  }
  static void ExpectMatrix(const std::array<GLfloat, 16>& actual, const std::array<GLfloat, 16>& expected) {
    // A 1e-6 tolerance absorbs float rounding in the matrix GL returns.
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-6) << "element " << i;
  }
  // Colour of a pixel in GL window coordinates (origin bottom-left).
  static std::array<int, 3> Pixel(int x, int y) {
    // glFinish makes queued drawing complete before the back buffer, which has not been swapped,
    // is read; alpha is dropped from the result.
    glFinish();
    std::array<unsigned char, 4> p{};
    glReadBuffer(GL_BACK);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
    return {p[0], p[1], p[2]};
  }
  // A filled square in 2D coordinates.
  static void FillSquare(float x, float y, float size) {
    glBegin(GL_QUADS);
    glVertex2f(x, y);
    glVertex2f(x + size, y);
    glVertex2f(x + size, y + size);
    glVertex2f(x, y + size);
    glEnd();
  }

  // Static, so the same engine stays alive across every test in the suite.
  static OpenGLZezazaza* engine_;
};

OpenGLZezazaza* GLWindow::engine_ = nullptr;

TEST_F(GLWindow, CreatesAReadyWindowWithExtensions) {
  EXPECT_EQ(engine_->glReady, 1);
  EXPECT_EQ(engine_->width, 640);
  EXPECT_EQ(engine_->height, 480);
  EXPECT_GT(engine_->colorBits, 0);
  EXPECT_EQ(engine_->multisampleCount, 0);
  EXPECT_FALSE(vnt::platform::IsWindowVisible(engine_->window)) << "created hidden";
  // At 60 frames per second the interval is 1000 / 60 = 16.67 ms.
  EXPECT_DOUBLE_EQ(engine_->frameInterval, 1000.0 / 60.0);
  // Mesa's compatibility profile offers every group the runtime asks for.
  EXPECT_NE(vnt::glExt.glActiveTextureARB, nullptr);
  EXPECT_NE(vnt::glExt.glGenBuffersARB, nullptr);
  EXPECT_NE(vnt::glExt.glCreateShaderObjectARB, nullptr);
  EXPECT_NE(vnt::glExt.glGenFramebuffersEXT, nullptr);
  GLint depth = 0, stencil = 0;
  glGetIntegerv(GL_DEPTH_BITS, &depth);
  glGetIntegerv(GL_STENCIL_BITS, &stencil);
  EXPECT_GE(depth, 24);
  EXPECT_GE(stencil, 8);
}

TEST_F(GLWindow, ExtensionGroupsFollowTheExtensionString) {
  // Any returns a non-null pointer for every name, so only the extension string decides which
  // groups get filled.
  struct Lookup {
    static void* Any(const char*) { return reinterpret_cast<void*>(&Any); }
  };
  vnt::LoadGLExtensions("GL_ARB_multitexture", Lookup::Any);
  EXPECT_NE(vnt::glExt.glActiveTextureARB, nullptr);
  EXPECT_EQ(vnt::glExt.glCreateShaderObjectARB, nullptr);
  // The framebuffer pointers are filled even though the string does not list them.
  EXPECT_NE(vnt::glExt.glBindFramebufferEXT, nullptr) << "framebuffer group is always attempted";
  vnt::LoadGLExtensions("GL_ARB_fragment_program", Lookup::Any);
  // Each call starts over: the multitexture pointer, set by the previous call, is null again once
  // its extension is no longer listed.
  EXPECT_EQ(vnt::glExt.glActiveTextureARB, nullptr);
  EXPECT_NE(vnt::glExt.glUseProgramObjectARB, nullptr);
  // A null string leaves every group empty except the framebuffer group.
  vnt::LoadGLExtensions(nullptr, Lookup::Any);
  EXPECT_EQ(vnt::glExt.glActiveTextureARB, nullptr);
  EXPECT_EQ(vnt::glExt.glUseProgramObjectARB, nullptr);
  EXPECT_NE(vnt::glExt.glGenFramebuffersEXT, nullptr);
  // Real pointers for the current context are loaded again so that later tests draw with working
  // extensions.
  vnt::LoadGLExtensions(vnt::CurrentExtensionString(), vnt::platform::GetGLProcAddress);
}

TEST_F(GLWindow, NormalProjectionHasItsOriginTopLeft) {
  EXPECT_EQ(Viewport(), (std::array<GLint, 4>{0, 0, 640, 480}));
  ExpectMatrix(Projection(), Ortho(640, 480));
  EXPECT_EQ(engine_->viewportWidth, 640);
  EXPECT_EQ(engine_->viewportHeight, 480);

  vnt::ClearToColor(*engine_, 0);
  glColor3f(1, 0, 0);
  FillSquare(0, 0, 8);
  // GL row 477 is near the top of the window, so a square at 2D (0, 0) lights the top-left while
  // the bottom-left stays black.
  EXPECT_EQ(Pixel(2, 477), (std::array<int, 3>{255, 0, 0})) << "2D (0,0) is the top-left corner";
  EXPECT_EQ(Pixel(2, 2), (std::array<int, 3>{0, 0, 0}));

  // For a 100 x 50 area at (10, 20), GL's bottom-up viewport y is 480 - 50 - 20 = 410, and the
  // ortho spans only the area.
  vnt::Setup2DProjection(*engine_, 10, 20, 100, 50);
  EXPECT_EQ(Viewport(), (std::array<GLint, 4>{10, 480 - 50 - 20, 100, 50}));
  ExpectMatrix(Projection(), Ortho(100, 50));
}

TEST_F(GLWindow, RotatedProjectionTurnsTheScreenAQuarter) {
  engine_->orientation = 1;
  vnt::Setup2DProjection(*engine_, 0, 0, 0, 0);
  // A quarter turn swaps the logical size to 480 x 640, while the GL viewport still covers the
  // whole 640 x 480 window.
  EXPECT_EQ(engine_->viewportWidth, 480) << "height used as width";
  EXPECT_EQ(engine_->viewportHeight, 640);
  EXPECT_EQ(Viewport(), (std::array<GLint, 4>{0, 0, 640, 480}));
  // A column-major rotation applied on top of the ortho for the swapped size.
  const std::array<GLfloat, 16> quarterTurn = {0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  ExpectMatrix(Projection(), Multiply(quarterTurn, Ortho(480, 640)));

  vnt::ClearToColor(*engine_, 0);
  glColor3f(0, 1, 0);
  FillSquare(0, 0, 8);
  EXPECT_EQ(Pixel(637, 477), (std::array<int, 3>{0, 255, 0})) << "logical top-left shows at the top-right";
  EXPECT_EQ(Pixel(2, 477), (std::array<int, 3>{0, 0, 0}));

  vnt::Setup2DProjection(*engine_, 10, 20, 100, 50);
  // A rotated sub-area: x = 640 - 20 - 50 = 570, y = 480 - 100 - 10 = 370, with width and height
  // swapped to 50 x 100.
  EXPECT_EQ(Viewport(), (std::array<GLint, 4>{640 - 20 - 50, 480 - 100 - 10, 50, 100}));

  // A render target is never rotated.
  engine_->currentRenderTarget = 3;
  vnt::Setup2DProjection(*engine_, 0, 0, 0, 0);
  EXPECT_EQ(engine_->viewportWidth, 640);
  engine_->currentRenderTarget = -1;
}

TEST_F(GLWindow, Default2DStateIsOpaqueDrawing) {
  // Blend, depth, lighting, smooth shading and a partial alpha are set first so the call has
  // something to undo.
  glEnable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_LIGHTING);
  glShadeModel(GL_SMOOTH);
  engine_->currentAlpha = 0.3f;
  vnt::Setup2DProjection(*engine_, 0, 0, 0, 0);
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
  EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
  EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
  EXPECT_TRUE(glIsEnabled(GL_ALPHA_TEST));
  GLint func = 0, shade = 0;
  GLfloat ref = 0, colour[4] = {};
  glGetIntegerv(GL_ALPHA_TEST_FUNC, &func);
  glGetFloatv(GL_ALPHA_TEST_REF, &ref);
  glGetIntegerv(GL_SHADE_MODEL, &shade);
  glGetFloatv(GL_CURRENT_COLOR, colour);
  // The alpha test passes only fragments whose alpha is greater than 0.05, so nearly transparent
  // texels are dropped.
  EXPECT_EQ(func, GL_GREATER);
  EXPECT_NEAR(ref, 0.05f, 1e-6);
  EXPECT_EQ(shade, GL_FLAT);
  EXPECT_FLOAT_EQ(colour[3], 1.0f);
  EXPECT_FLOAT_EQ(engine_->currentAlpha, 1.0f);
}

TEST_F(GLWindow, ClearToColorTakesRedFromTheLowByte) {
  vnt::ClearToColor(*engine_, 0x0000FF);
  EXPECT_EQ(Pixel(320, 240), (std::array<int, 3>{255, 0, 0}));
  // The colour is packed 0xBBGGRR: 0x7F102030 gives red 0x30, green 0x20 and blue 0x10, and the
  // 0x7F is dropped.
  vnt::ClearToColor(*engine_, 0x7F102030);  // top byte ignored
  EXPECT_EQ(Pixel(0, 0), (std::array<int, 3>{0x30, 0x20, 0x10}));
}

TEST_F(GLWindow, FrameIntervalAndContextSurviveWindowRecreation) {
  GLuint texture = 0;
  // A texture created before any recreation; it must still exist after each new window.
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  const unsigned char texel[4] = {1, 2, 3, 4};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
  const vnt::platform::GLContext context = engine_->glContext;

  // 60 fps gives 16.67 ms, while 0 and -5 both fall back to a 2.0 ms interval.
  for (const auto& [fps, interval] : {std::pair{60, 1000.0 / 60.0}, std::pair{0, 2.0}, std::pair{-5, 2.0}}) {
    // Destroying the window clears the handle and the width but keeps the GL context for the next
    // window.
    vnt::DestroyGLWindow(*engine_);
    EXPECT_EQ(engine_->window, nullptr);
    EXPECT_EQ(engine_->width, 0);
    ASSERT_TRUE(vnt::CreateGLWindow(*engine_, 640, 480, 0, fps, 0));
    EXPECT_DOUBLE_EQ(engine_->frameInterval, interval) << "frame rate " << fps;
    EXPECT_EQ(engine_->glContext, context) << "the one context is re-used";
    EXPECT_TRUE(glIsTexture(texture)) << "textures survive a new window";
  }
  glDeleteTextures(1, &texture);
}

TEST_F(GLWindow, DisplayModeChangesKeepTheContext) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  const vnt::platform::GLContext context = engine_->glContext;
  // The interval is preset so the check after the fullscreen request compares against 60 frames
  // per second.
  engine_->frameInterval = 1000.0 / 60.0;

  // The headless display may refuse this mode, so the test checks only what holds either way: a
  // window exists, the context and texture remain, and the size is 640 x 480.
  vnt::SetDisplayMode(*engine_, 0, 0, 0, 1);
  // Either the display took the mode, or the window stayed windowed.
  ASSERT_NE(engine_->window, nullptr);
  EXPECT_EQ(engine_->glContext, context);
  EXPECT_TRUE(glIsTexture(texture));
  EXPECT_DOUBLE_EQ(engine_->frameInterval, 1000.0 / 60.0) << "fullscreen passes 60 frames per second again";
  EXPECT_EQ(engine_->width, 640);
  EXPECT_EQ(engine_->height, 480);

  // A windowed 320 x 240 mode: the fullscreen flag, the client rectangle, visibility and the
  // viewport must all follow it.
  vnt::SetDisplayMode(*engine_, 320, 240, 0, 0);
  EXPECT_FALSE(engine_->fullscreenActive);
  EXPECT_EQ(engine_->width, 320);
  EXPECT_EQ(engine_->height, 240);
  const vnt::platform::Rect client = vnt::platform::GetWindowClientRect(engine_->window);
  EXPECT_EQ(client.width, 320);
  EXPECT_EQ(client.height, 240);
  EXPECT_TRUE(vnt::platform::IsWindowVisible(engine_->window));
  EXPECT_EQ(Viewport(), (std::array<GLint, 4>{0, 0, 320, 240}));
  EXPECT_TRUE(glIsTexture(texture));

  // Setting 640 x 480 again keeps the size the later tests expect.
  vnt::SetDisplayMode(*engine_, 640, 480, 0, 0);
  glDeleteTextures(1, &texture);
}

TEST_F(GLWindow, PlaceWindowCentresInTheWorkArea) {
  vnt::PlaceWindow(*engine_);
  const vnt::platform::Rect work = vnt::platform::GetWorkArea(engine_->window);
  const vnt::platform::Rect client = vnt::platform::GetWindowClientRect(engine_->window);
  // Centring: with a work area 1920 wide, x = (1920 - 640) / 2 = 640.
  EXPECT_EQ(client.x, (work.width - 640) / 2);
  EXPECT_EQ(client.y, (work.height - 480) / 2);
  EXPECT_EQ(client.width, 640);
  EXPECT_EQ(client.height, 480);
  EXPECT_TRUE(vnt::platform::IsWindowVisible(engine_->window));
  // The window is hidden again after placing shows it.
  vnt::HideWindow(*engine_);
  EXPECT_FALSE(vnt::platform::IsWindowVisible(engine_->window));
}

TEST_F(GLWindow, SetScreenModeResizesAndRecordsTheSettings) {
  ProjectSettings.screenWidth = 640;
  ProjectSettings.screenHeight = 480;
  SetScreenMode(800, 600, 0);
  EXPECT_EQ(ProjectSettings.screenWidth, 800);
  EXPECT_EQ(ProjectSettings.screenHeight, 600);
  EXPECT_EQ(ProjectSettings.fullscreen, 0);
  EXPECT_EQ(engine_->width, 800);
  EXPECT_EQ(vnt::platform::GetWindowClientRect(engine_->window).height, 600);
  // The global main window follows the engine's current window.
  EXPECT_EQ(vnt::mainWindow, engine_->window);

  SetScreenMode(0, 0, 0);  // keeps the size, only re-places the window
  EXPECT_EQ(engine_->width, 800);
  EXPECT_EQ(engine_->height, 600);
  // The 0 is still recorded in the settings, even though the window size is kept.
  EXPECT_EQ(ProjectSettings.screenWidth, 0);
  // 640 x 480 is put back for the tests that follow.
  SetScreenMode(640, 480, 0);
}

// A drawer that leaves an array buffer bound and the normal array on, as the
// 3D object drawer may: 2D drawing from client memory would read its vertex
// pointers as offsets into that buffer.
struct LeavingDrawer {
  // Counters of how often each callback ran, and one buffer that is created once and reused by
  // every Leave.
  static inline int settled = 0, forgotten = 0;
  static inline GLuint buffer = 0;
  static void Leave() {
    // The buffer is filled once with eight floats of 1e6, far outside the window, so anything
    // drawn through it would land off screen instead of on the checked pixels.
    if (buffer == 0) {
      vnt::glExt.glGenBuffersARB(1, &buffer);
      vnt::glExt.glBindBufferARB(GL_ARRAY_BUFFER_ARB, buffer);
      const std::array<float, 8> far{1e6f, 1e6f, 1e6f, 1e6f, 1e6f, 1e6f, 1e6f, 1e6f};
      vnt::glExt.glBufferDataARB(GL_ARRAY_BUFFER_ARB, sizeof far, far.data(), GL_STATIC_DRAW_ARB);
    }
    // The buffer is bound again on every call, since Settle unbinds it.
    vnt::glExt.glBindBufferARB(GL_ARRAY_BUFFER_ARB, buffer);
    glEnableClientState(GL_NORMAL_ARRAY);
    // A null pointer with an array buffer bound means offset 0 into that buffer.
    glNormalPointer(GL_FLOAT, 0, nullptr);
    // The pair is registered with LeaveGlStateSet; the test counts which of the two callbacks
    // runs, and when.
    vnt::LeaveGlStateSet({Settle, Forget});
  }
  static void Settle() {
    ++settled;
    // Settle undoes exactly what Leave set: the normal array and the buffer binding.
    glDisableClientState(GL_NORMAL_ARRAY);
    vnt::glExt.glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
  }
  static void Forget() { ++forgotten; }
};

TEST_F(GLWindow, StateLeftByADrawerIsPutBackBeforeOthersUseGl) {
  // Converts a 2D y (origin top) to GL's bottom-up row: 479 - y.
  auto green = [this](int x, int y) { return Pixel(x, 479 - y) == std::array<int, 3>{0, 255, 0}; };
  vnt::ClearToColor(*engine_, 0);
  LeavingDrawer::Leave();
  DrawRect(10, 10, 5, 4, 0x00FF00);
  vnt::FlushDrawing();
  EXPECT_EQ(LeavingDrawer::settled, 1);
  // Green corners at (10, 10) and (14, 13) of the 5 x 4 rectangle show its vertices came from
  // client memory, not from the far buffer.
  EXPECT_TRUE(green(10, 10));
  EXPECT_TRUE(green(14, 13));
  // A second flush does not settle again, because a registered pair runs once per Leave.
  vnt::FlushDrawing();
  EXPECT_EQ(LeavingDrawer::settled, 1) << "once";

  // The batch draws a run before the next is appended: put back first.
  LeavingDrawer::Leave();
  DrawRect(30, 10, 5, 4, 0x00FF00);
  // The line starts a new run, so the rectangles' run is drawn, and the state settled, before the
  // line is appended.
  DrawLine(50, 20, 60, 20, 0x00FF00);
  EXPECT_EQ(LeavingDrawer::settled, 2) << "the rectangles' run was drawn";
  vnt::FlushDrawing();
  EXPECT_TRUE(green(30, 10));
  EXPECT_TRUE(green(55, 20));

  // A window made again for the same context: put back, not forgotten.
  LeavingDrawer::Leave();
  const vnt::platform::WindowHandle old = engine_->window;
  // A new window is made while the old one still exists, and the old one is destroyed afterwards;
  // creation alone settles the state.
  ASSERT_TRUE(vnt::CreateGLWindow(*engine_, 640, 480, 0, 60, 0));
  vnt::platform::DestroyWindow(old);
  EXPECT_EQ(LeavingDrawer::settled, 3);
  LeavingDrawer::Leave();
  // Destroying the window settles the state too, bringing the count to 4.
  vnt::DestroyGLWindow(*engine_);
  EXPECT_EQ(LeavingDrawer::settled, 4);
  ASSERT_TRUE(vnt::CreateGLWindow(*engine_, 640, 480, 0, 60, 0));
  // Forget never ran, because every window change here kept the same context.
  EXPECT_EQ(LeavingDrawer::forgotten, 0);
  GLint bound = -1;
  glGetIntegerv(GL_ARRAY_BUFFER_BINDING_ARB, &bound);
  EXPECT_EQ(bound, 0);
  // The buffer is deleted and its id zeroed, so a later Leave creates a fresh one.
  vnt::glExt.glDeleteBuffersARB(1, &LeavingDrawer::buffer);
  LeavingDrawer::buffer = 0;
}

TEST_F(GLWindow, MultisampledWindowStillRenders) {
  const Int samples = vnt::ChooseMultisampleFormat(8);
  // Asked for 8, the chooser gives a sample count the system offers: 8, 4, 2, 1 or 0.
  EXPECT_TRUE(samples == 0 || samples == 8 || samples == 4 || samples == 2 || samples == 1) << samples;
  vnt::DestroyGLWindow(*engine_);
  ASSERT_TRUE(vnt::CreateGLWindow(*engine_, 640, 480, 0, 60, 4));
  // Although 4 samples were requested, multisampleCount reads 0 once creation is done.
  EXPECT_EQ(engine_->multisampleCount, 0) << "cleared after creation";
  vnt::ClearToColor(*engine_, 0x00FF00);
  EXPECT_EQ(Pixel(5, 5), (std::array<int, 3>{0, 255, 0}));
}

}  // namespace
