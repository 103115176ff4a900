// The demo's frame rate: its own steps, drawn and presented for 10 seconds
// (VANTREL_BENCH_SECONDS), against the 500 frames per second cap that the
// 2 ms minimum interval of LimitFrameRate(-1) sets. With
// VANTREL_BENCH_PRESENT_ONLY=1 only the frames are presented (no drawing),
// which shows what the buffer swap alone costs.
//
// With VANTREL_BENCH_UNCAPPED=1 the frame interval is set below the cap (to 1
// microsecond, straight in the Engine), so the figures show what the frames
// themselves cost, and the demo's frames take turns with a bare program's:
// the same lines (each with its one-pixel end segment) built from the same
// state into one vertex array per frame and drawn in one call with blending
// on and the alpha in each vertex, then presented the same way. Each side's
// figure is frames per second over the time spent on its own frames.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "base/gl.h"
#include "demo_steps.h"
#include "gfx2d/engine.h"

namespace {

struct BareLines {
  std::vector<float> vertices;  // x, y, r, g, b, a

  void Line(Int x1, Int y1, Int x2, Int y2, Int colour, Num alphaMode) {
    const float r = static_cast<uint8_t>(colour) / 255.0f, g = static_cast<uint8_t>(colour >> 8) / 255.0f,
                b = static_cast<uint8_t>(colour >> 16) / 255.0f;
    const float a = alphaMode == 0 ? 1.0f : static_cast<uint8_t>(255 * std::fabs(alphaMode)) / 255.0f;
    const auto fx2 = static_cast<float>(x2), fy2 = static_cast<float>(y2);
    const float ends[4][2] = {
        {static_cast<float>(x1), static_cast<float>(y1)}, {fx2, fy2}, {fx2, fy2}, {fx2 + 1.0f, fy2}};
    for (const auto& p : ends) vertices.insert(vertices.end(), {p[0], p[1], r, g, b, a});
  }

  // The demo's frame from its state, as one array.
  void Build(DemoState& s) {
    vertices.clear();
    for (Int k = 0; k <= 8; ++k) {
      Spoke& spoke = CompiledElement(s.spokes, k);
      Line(s.sw / 2, s.sh / 2, NumToInt(SinDeg(spoke.angle) * spoke.radius + s.sw / 2),
           NumToInt(CosDeg(spoke.angle) * spoke.radius + s.sh / 2), 0xFFFF, spoke.alphaMode);
      spoke.angle = spoke.angle + spoke.speed;
      if (spoke.angle >= 360) spoke.angle = spoke.angle - 360;
    }
    for (Int i = 0; i <= s.pointCount - 2; ++i) {
      const WavePoint& p = CompiledElement(s.points, i);
      const WavePoint& q = CompiledElement(s.points, i + 1);
      Line(p.x, p.y, q.x, q.y, p.colour, 0);
      Line(s.sw - p.x, s.sh - p.y, s.sw - q.x, s.sh - q.y, 0x808080, -0.8);
    }
  }

  void Draw() const {
    vnt::FlushDrawing();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_ALPHA_TEST);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glTranslatef(0.375f, 0.375f, 0);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(2, GL_FLOAT, 6 * sizeof(float), vertices.data());
    glColorPointer(4, GL_FLOAT, 6 * sizeof(float), vertices.data() + 2);
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(vertices.size() / 6));
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glColor4f(1, 1, 1, 1);
    glDisable(GL_BLEND);
    glEnable(GL_ALPHA_TEST);
  }
};

void DemoFrame(DemoState& s) {
  DemoDrawSpokes(s);
  DemoDrawGraph(s);
  PresentFrame();
  DemoScroll(s);
  DemoNewPoint(s);
}

void BareFrame(DemoState& s, BareLines& bare) {
  bare.Build(s);
  bare.Draw();
  PresentFrame();
  DemoScroll(s);
  DemoNewPoint(s);
}

}  // namespace

void ProgramMain() {
  const char* seconds = std::getenv("VANTREL_BENCH_SECONDS");
  const Num duration = (seconds != nullptr ? std::atof(seconds) : 10.0) * 1000.0;
  const bool presentOnly = std::getenv("VANTREL_BENCH_PRESENT_ONLY") != nullptr;
  DemoState s;
  DemoSetUp(s);
  const bool uncapped = std::getenv("VANTREL_BENCH_UNCAPPED") != nullptr;
  if (uncapped) vnt::engine->frameInterval = 0.001;
  for (int i = 0; i < 20; ++i) PresentFrame();  // settle

  if (uncapped && !presentOnly) {
    BareLines bare;
    Num spent[2] = {0, 0};
    long frames[2] = {0, 0};
    const Num start = GetRunTime();
    for (int turn = 0; GetRunTime() - start < duration; turn ^= 1) {
      const Num before = GetRunTime();
      if (turn == 0) {
        DemoFrame(s);
      } else {
        BareFrame(s, bare);
      }
      spent[turn] += GetRunTime() - before;
      ++frames[turn];
    }
    const double demoFps = frames[0] * 1000.0 / spent[0], bareFps = frames[1] * 1000.0 / spent[1];
    std::printf("demo (uncapped): %.1f frames per second, bare one-array program %.1f, ratio %.2f (goal >= 0.85)\n",
                demoFps, bareFps, demoFps / bareFps);
    std::fflush(stdout);
    EndProgram();
  }

  const Num start = GetRunTime();
  long frames = 0;
  while (GetRunTime() - start < duration) {
    if (!presentOnly) {
      DemoDrawSpokes(s);
      DemoDrawGraph(s);
    }
    PresentFrame();
    DemoScroll(s);
    DemoNewPoint(s);
    ++frames;
  }
  const Num elapsed = (GetRunTime() - start) / 1000.0;
  std::printf("%s: %ld frames in %.2f s = %.1f frames per second (%s)\n", presentOnly ? "frames only" : "demo", frames,
              elapsed, frames / elapsed, uncapped ? "uncapped" : "cap 500");
  std::fflush(stdout);
  EndProgram();
}
