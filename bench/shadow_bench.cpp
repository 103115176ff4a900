// Stencil shadows of built spheres, as a compiled program (headless or on a
// display): the extra cost of the first shadow-pass draw, which finds the
// mesh's silhouette edges, for spheres of 5,000, 20,000 and 100,000
// triangles, and the cost of each shadow-pass draw after it beside a plain
// draw of the same sphere (the two taking turns, 20 of each). The first plain
// draw's own extra cost (normals, the corner index, buffers) is printed too.
// VANTREL_BENCH_SHADOW_SIZES=5000,20000 picks the sizes.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "base/gl.h"
#include "sphere.h"
#include "vantrel.h"

namespace {

double Now() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void Scene(bool shadows) {
  Enter3D(1, 100, 60);
  SetCamera(0, 0, 6, 0, 0, 0);
  SetLight(0, 0xFFFFFF, 0, 0, 0, 0, 0, -1, 180);
  if (shadows) SetLight(-3, 0xFFFFFF, 3, 3, 10, 0, 0, 0, 1);
}

double TimedDraw(Int n, bool shadows) {
  Scene(shadows);
  SetTranslation(0, 0, 0);
  const double start = Now();
  DrawObject(n, 0);
  glFinish();
  const double spent = Now() - start;
  PresentFrame();
  return spent;
}

}  // namespace

void ProgramMain() {
  LimitFrameRate(0);
  std::vector<int> sizes = {5000, 20000, 100000};
  if (const char* chosen = std::getenv("VANTREL_BENCH_SHADOW_SIZES")) {
    sizes.clear();
    std::stringstream list(chosen);
    std::string item;
    while (std::getline(list, item, ',')) sizes.push_back(std::atoi(item.c_str()));
  }
  Int object = 1;
  for (const int triangles : sizes) {
    // 2 x stacks x slices triangles, slices = 2 x stacks or near it.
    const int stacks = static_cast<int>(std::lround(std::sqrt(triangles / 4.0)));
    const int slices = triangles / (2 * stacks);
    vnt::bench::BuildSphere(object, stacks, slices);
    const double firstPlain = TimedDraw(object, false);  // the plain draw's own first-time work
    const double first = TimedDraw(object, true);
    double shadowed = 0, plain = 0;
    const int draws = 20;
    for (int i = 0; i < draws; ++i) {
      shadowed += TimedDraw(object, true);
      plain += TimedDraw(object, false);
    }
    shadowed /= draws;
    plain /= draws;
    std::printf("sphere of %6d triangles: first shadow-pass draw %9.2f ms (%.2f ms more than the next ones); "
                "each shadow-pass draw %.2f ms beside a plain draw %.2f ms (%.2fx); first plain draw %.2f ms more\n",
                2 * stacks * slices, first, first - shadowed, shadowed, plain, shadowed / plain, firstPlain - plain);
    std::fflush(stdout);
    ++object;
  }
  EndProgram();
}
