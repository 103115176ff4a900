// Shader programs drawn for real: a float uniform, the two texture units
// through "TextureID1"/"TextureID2", the return to fixed function, sources
// from memory blocks and packages, and the load's results. The messages a
// debugger sees are checked when this binary runs under the tracer.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "app/frame_loop.h"
#include "base/gl.h"
#include "base/gl_extensions.h"
#include "base/project_settings.h"
#include "gfx2d/gl_window.h"
#include "gfx2d/sprite_loading.h"
#include "gfx3d/scene3d.h"
#include "gfx3d/scene_commands.h"
#include "gfx3d/shaders.h"
#include "package_writer.h"
#include "platform/platform.h"
#include "support/child_process.h"
#include "support/gl_engine_fixture.h"
#include "support/image_fixtures.h"
#include "system/memory_block.h"

namespace {

using Rgb = std::array<int, 3>;
using vnt::scene3d;

// Passes texture coordinate 0 through to the fragment stage as gl_TexCoord[0] and places the
// vertex with the fixed-function matrices, so the fragment sources below can sample where the
// square's corners say.
constexpr const char* kPassThroughVertex =
    "void main() { gl_TexCoord[0] = gl_MultiTexCoord0; gl_Position = ftransform(); }\n";
// Red comes from the float uniform "level" alone; a level of 0.5 gives 0.5 × 255 = 127.5, which
// the test expects to read back as 128.
constexpr const char* kLevelFragment = "uniform float level;\nvoid main() { gl_FragColor = vec4(level, 0.0, 0.0, 1.0); }\n";
// Red is sampled through TextureID1 and green through TextureID2, so the centre pixel shows which
// sprite each sampler reads: (255, 255, 0) when they read different sprites.
constexpr const char* kTwoUnitFragment =
    "uniform sampler2D TextureID1;\nuniform sampler2D TextureID2;\n"
    "void main() {\n"
    "  gl_FragColor = vec4(texture2D(TextureID1, gl_TexCoord[0].xy).r, texture2D(TextureID2, gl_TexCoord[0].xy).g,"
    " 0.0, 1.0);\n}\n";
// A constant green that needs no vertex stage, so it can be loaded with an empty vertex name.
constexpr const char* kGreenFragment = "void main() { gl_FragColor = vec4(0.0, 1.0, 0.0, 1.0); }\n";

// A textured square facing the camera, filling the screen's centre.
void TexturedSquare(float z) {
  // Each glTexCoord2f sets the current texture coordinate that the following glVertex3f takes, so
  // the corners get coordinates 0..1 in the same order as their positions -1..1.
  glBegin(GL_QUADS);
  glTexCoord2f(0, 0);
  glVertex3f(-1, -1, z);
  glTexCoord2f(1, 0);
  glVertex3f(1, -1, z);
  glTexCoord2f(1, 1);
  glVertex3f(1, 1, z);
  glTexCoord2f(0, 1);
  glVertex3f(-1, 1, z);
  glEnd();
}

// Each test starts with debug mode off and no program in use, so a program bound by an earlier
// test cannot colour its pixels.
class ShaderTest : public vnt::test::GLSceneTest {
 protected:
  void SetUp() override {
    GLEngineTest::SetUp();
    // With debug mode off, failing loads print nothing; only the messages test turns it on.
    ProjectSettings.debugMode = 0;
    UseShader(-1);
  }
  // Writes the text, without its terminating NUL, to a file through the fixture and returns that
  // path, which LoadShader takes as a name.
  std::string Source(const std::string& name, const char* text) {
    return File(name, std::vector<uint8_t>(text, text + std::strlen(text)));
  }
};

using Shaders = ShaderTest;

TEST_F(Shaders, FloatUniformColoursTheFragments) {
  ASSERT_EQ(LoadShader(0, Source("pass.vert", kPassThroughVertex).c_str(), Source("level.frag", kLevelFragment).c_str()),
            1);
  // Uniforms go to the program in use, so UseShader must come before SetShaderUniform.
  UseShader(0);
  EXPECT_EQ(scene3d->currentShader, 0);
  SetShaderUniform("level", 0.5);
  Enter3D(1, 100, 90);
  TexturedSquare(-2);
  // The pixel at 320, 240 lies inside the square, so it shows the shader's colour.
  EXPECT_EQ(Pixel(320, 240), (Rgb{128, 0, 0}));
}

TEST_F(Shaders, TextureUnitsReachTheShaderThroughTheirUniforms) {
  // 16 x 16: the textures hold the images exactly, so coordinates 0..1 cover them.
  LoadSprite(File("red.png", vnt::test::PngBytes(vnt::test::SolidImage(16, 16, 255, 0, 0), 3)).c_str(), 1);
  LoadSprite(File("green.png", vnt::test::PngBytes(vnt::test::SolidImage(16, 16, 0, 255, 0), 3)).c_str(), 2);
  ASSERT_EQ(LoadShader(1, Source("pass.vert", kPassThroughVertex).c_str(), Source("two.frag", kTwoUnitFragment).c_str()),
            1);
  UseShader(1);
  Enter3D(1, 100, 90);
  // Puts sprite 1 on texture unit 0 and sprite 2 on unit 1; the uniforms named in the shader must
  // point at those units for the expected yellow.
  SetObjectTextures(1, 2);
  TexturedSquare(-2);
  EXPECT_EQ(Pixel(320, 240), (Rgb{255, 255, 0})) << "red from unit 0 and green from unit 1";

  // Both samplers on unit 0: the green sample comes from the red sprite.
  vnt::SetShaderUniformInt("TextureID2", 0);
  // The second square is drawn over the first; with both samplers on unit 0, its green channel
  // comes from the red sprite's 0.
  TexturedSquare(-1.5f);
  EXPECT_EQ(Pixel(320, 240), (Rgb{255, 0, 0}));
}

TEST_F(Shaders, PresentedFrameReturnsToFixedFunction) {
  // Only the fragment stage is named here, and the program still links.
  ASSERT_EQ(LoadShader(2, "", Source("green.frag", kGreenFragment).c_str()), 1) << "one working stage loads";
  UseShader(2);
  Enter3D(1, 100, 90);
  // Leaves the current colour white, so once fixed function is back, the square draws white where
  // the shader drew green.
  glColor3f(1, 1, 1);
  TexturedSquare(-2);
  EXPECT_EQ(Pixel(320, 240), (Rgb{0, 255, 0}));
  // Presenting the frame drops the program; currentShader reads -1 afterwards without any
  // UseShader call.
  PresentFrame();
  EXPECT_EQ(scene3d->currentShader, -1);
  Enter3D(1, 100, 90);
  TexturedSquare(-2);
  EXPECT_EQ(Pixel(320, 240), (Rgb{255, 255, 255})) << "fixed function again";

  UseShader(2);
  UseShader(-1);
  EXPECT_EQ(scene3d->currentShader, -1);
  // Clears the frame, so the white read below must come from a new draw and not from the square
  // left by the earlier pass.
  vnt::ClearToColor(*vnt::engine, 0);
  Enter3D(1, 100, 90);
  TexturedSquare(-2);
  EXPECT_EQ(Pixel(320, 240), (Rgb{255, 255, 255}));
}

TEST_F(Shaders, SourcesFromMemoryBlocksAndPackages) {
  // Sized to the text without its NUL, so the block holds exactly the source; its Name() then
  // stands where a file path would.
  vnt::MemoryBlock block(std::strlen(kGreenFragment));
  std::memcpy(block.data(), kGreenFragment, block.size());
  EXPECT_EQ(LoadShader(3, "", block.Name()), 1) << "a memory block";

  std::string error;
  ASSERT_TRUE(vnt::tools::WritePackage(dir_ + "/shaders.pak",
                                       {{"packed.frag", std::vector<uint8_t>(kLevelFragment,
                                                                             kLevelFragment + std::strlen(kLevelFragment))},
                                        {"packed.vert", std::vector<uint8_t>(kPassThroughVertex,
                                                                             kPassThroughVertex +
                                                                                 std::strlen(kPassThroughVertex))}},
                                       false, vnt::tools::OffsetBase::FromEnd, error))
      << error;
  // Only while packageName is set do the names below resolve to package entries; it is cleared
  // straight after, so later loads read plain files again.
  package_->packageName = (dir_ + "/shaders.pak").c_str();
  EXPECT_EQ(LoadShader(4, "packed.vert", "packed.frag"), 1) << "package entries";
  package_->packageName = "";
  UseShader(4);
  // A level of 1.0 gives full red: 255.
  SetShaderUniform("level", 1.0);
  Enter3D(1, 100, 90);
  TexturedSquare(-2);
  EXPECT_EQ(Pixel(320, 240), (Rgb{255, 0, 0}));
}

TEST_F(Shaders, LoadsThatBuildNothingFail) {
  // Each slot has a program handle; a load that builds nothing returns 0 and leaves that handle 0.
  EXPECT_EQ(LoadShader(5, "", ""), 0) << "no stage named";
  EXPECT_EQ(LoadShader(5, (dir_ + "/none.vert").c_str(), (dir_ + "/none.frag").c_str()), 0) << "neither file opens";
  EXPECT_EQ(scene3d->shaders[5].program, 0u);
  // Slots 255 and -1 are rejected even with a working vertex stage.
  EXPECT_EQ(LoadShader(255, Source("pass.vert", kPassThroughVertex).c_str(), ""), 0) << "slot 255";
  EXPECT_EQ(LoadShader(-1, Source("pass.vert", kPassThroughVertex).c_str(), ""), 0) << "negative slot";
  // A missing fragment file does not fail the load while the vertex stage compiles.
  EXPECT_EQ(LoadShader(6, Source("pass.vert", kPassThroughVertex).c_str(), (dir_ + "/none.frag").c_str()), 1)
      << "a vertex stage alone";
  EXPECT_NE(scene3d->shaders[6].program, 0u);
  // A failed load into a slot that already holds a program leaves the slot at 0, not at its old
  // program.
  EXPECT_EQ(LoadShader(6, "", Source("bad.frag", "void main() { nonsense }").c_str()), 0);
  EXPECT_EQ(scene3d->shaders[6].program, 0u) << "a failed reload leaves the slot empty";
}

// Runs under the tracer (a second test entry): the messages as a debugger
// receives them, one per line after "TX".
using ShaderMessages = ShaderTest;

TEST_F(ShaderMessages, ReportedToTheDebuggerInDebugMode) {
  // Without a tracer the test is skipped, unless VANTREL_EXPECT_TRACER is set, which turns the
  // skip into a failure.
  if (!vnt::platform::DebuggerAttached()) {
    // The traced test entry sets this: there the test must not be skipped.
    ASSERT_EQ(std::getenv("VANTREL_EXPECT_TRACER"), nullptr) << "no tracer attached";
    GTEST_SKIP() << "runs under the tracer";
  }
  const std::string vertex = Source("pass.vert", kPassThroughVertex);
  const std::string badVertex = Source("bad.vert", "void main() { gl_Position = undefinedThing; }");
  const std::string badFragment = Source("bad.frag", "void main() { gl_FragColor = 1.0 +; }");
  const std::string noMain = Source("nomain.frag", "void helper() { }\n");
  const std::string level = Source("level.frag", kLevelFragment);

  // lastLines are the final lines of the captured output; infoLog says whether a driver log line
  // precedes them.
  struct Case {
    const char* name;
    std::function<void()> action;
    std::vector<std::string> lastLines;  // what the output ends with
    bool infoLog;                        // the driver's log comes first
  };
  const std::vector<Case> cases = {
      {"vertex failure", [&] { EXPECT_EQ(LoadShader(7, badVertex.c_str(), level.c_str()), 0); },
       {"TXvertex shader failed"}, true},
      {"fragment failure", [&] { EXPECT_EQ(LoadShader(7, vertex.c_str(), badFragment.c_str()), 0); },
       {"TXfragment shader failed"}, true},
      {"link failure", [&] { EXPECT_EQ(LoadShader(7, vertex.c_str(), noMain.c_str()), 0); },
       {"TXlink shader failed"}, true},
      {"unused uniform",
       [&] {
         ASSERT_EQ(LoadShader(7, vertex.c_str(), level.c_str()), 1);
         UseShader(7);
         SetShaderUniform("nosuch", 1.0);
         UseShader(-1);
       },
       {"TXundefined uniform:", "TXnosuch"}, false},
      {"unused attribute",
       [&] {
         UseShader(7);
         vnt::SetShaderAttribute("nosuch", 1.0);
         UseShader(-1);
       },
       {"TXundefined attrib:", "TXnosuch"}, false},
      {"slot 255", [&] { EXPECT_EQ(LoadShader(255, vertex.c_str(), level.c_str()), 0); }, {}, false},
      {"both files missing", [&] { EXPECT_EQ(LoadShader(8, "/nonexistent/a.vert", "/nonexistent/b.frag"), 0); }, {},
       false},
      {"no shader objects: reported once",
       [&] {
         // Loading only the multitexture extension leaves no shader support, so both loads fail;
         // the case expects exactly one line, so the message is printed once, not once per load.
         // The current string is loaded again afterwards for the next cases.
         vnt::LoadGLExtensions("GL_ARB_multitexture", vnt::platform::GetGLProcAddress);
         EXPECT_EQ(LoadShader(9, vertex.c_str(), level.c_str()), 0);
         EXPECT_EQ(LoadShader(9, vertex.c_str(), level.c_str()), 0);
         vnt::LoadGLExtensions(vnt::CurrentExtensionString(), vnt::platform::GetGLProcAddress);
       },
       {"TXNo OpenGL 2.0 Shader Support"}, false},
  };
  // Debug mode on: from here, failures write "TX" lines to stderr.
  ProjectSettings.debugMode = 1;
  for (const Case& c : cases) {
    // Collects everything written to stderr while the case's action runs.
    const std::string out = vnt::test::CaptureStream(STDERR_FILENO, c.action);
    std::vector<std::string> lines;
    std::istringstream stream(out);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    if (c.lastLines.empty()) {
      EXPECT_TRUE(lines.empty()) << c.name << ":\n" << out;
      continue;
    }
    // For example, "vertex failure" needs at least 1 + 1 = 2 lines. The driver log can run over
    // several lines, so only a minimum is checked when infoLog is set; otherwise the count must
    // match exactly.
    const size_t expected = c.lastLines.size() + (c.infoLog ? 1 : 0);
    ASSERT_GE(lines.size(), expected) << c.name << ":\n" << out;
    if (!c.infoLog) {
      EXPECT_EQ(lines.size(), expected) << c.name << ":\n" << out;
    }
    for (size_t i = 0; i < c.lastLines.size(); ++i) {
      EXPECT_EQ(lines[lines.size() - c.lastLines.size() + i], c.lastLines[i]) << c.name;
    }
    if (c.infoLog) {
      // rfind at position 0 returns 0 only if the line starts with "TX"; a length above 2 means
      // some log text follows.
      EXPECT_EQ(lines[0].rfind("TX", 0), 0u) << c.name;
      EXPECT_GT(lines[0].size(), 2u) << c.name << ": the driver's log";
    }
  }

  // The same failing load from the first case, now with debug mode off, must print nothing.
  ProjectSettings.debugMode = 0;
  const std::string quiet =
      vnt::test::CaptureStream(STDERR_FILENO, [&] { LoadShader(7, badVertex.c_str(), level.c_str()); });
  EXPECT_EQ(quiet, "") << "nothing without debug mode";
}

}  // namespace
