// Lit, textured 2,000-triangle spheres per 60 Hz frame (640 x 480), drawn
// with DrawObject in many small copies, against a bare glDrawArrays of the
// same mesh from a buffer with the same GL state, in the same run; and the
// blend halfway between two frames (DrawObjectAnimated) against the same
// bare draw, and against a plain loop that blends into the stream buffer and
// draws bare. Each side's cost per object is measured as the time of frames of
// 40 objects less the time of empty frames, over rounds of 30 frames in which
// the sides take turns (VANTREL_BENCH_ROUNDS, 8); the ratio of each round is
// bare cost / command cost, and the median and the spread of the rounds are
// printed, with the triangles that fit in a 60 Hz frame at the median cost.
// Then, without a goal, the cel-shaded and bump-mapped draws by the older
// count of whole objects per frame.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "base/gl.h"
#include "base/gl_extensions.h"
#include "frame_budget.h"
#include "gfx2d/engine.h"
#include "gfx2d/pixel_image.h"
#include "gfx2d/sprite_binding.h"
#include "gfx2d/sprite_loading.h"
#include "gfx2d/texture_binder.h"
#include "gfx3d/scene3d.h"
#include "vantrel.h"

namespace {

constexpr int kStacks = 25, kSlices = 40;  // 2,000 triangles
constexpr int kTriangles = 2 * kStacks * kSlices;

// Whole objects per frame: counted from 4, to the last one.
int ObjectsPerFrame(const std::function<void()>& setUp, const std::function<void(int)>& draw) {
  return vnt::bench::MostPerFrame(draw, 4, 1, setUp);
}

void SpherePoint(int stack, int slice, double& x, double& y, double& z, double& u, double& v) {
  const double theta = M_PI * stack / kStacks, phi = 2 * M_PI * slice / kSlices;
  x = std::sin(theta) * std::cos(phi);
  y = std::cos(theta);
  z = std::sin(theta) * std::sin(phi);
  u = static_cast<double>(slice) / kSlices;
  v = static_cast<double>(stack) / kStacks;
}

void BuildSphere(Int n) {
  StartObject(n);
  for (int stack = 0; stack < kStacks; ++stack)
    for (int slice = 0; slice < kSlices; ++slice) {
      double p[4][5];
      const int corners[4][2] = {{stack, slice}, {stack + 1, slice}, {stack + 1, slice + 1}, {stack, slice + 1}};
      for (int c = 0; c < 4; ++c) SpherePoint(corners[c][0], corners[c][1], p[c][0], p[c][1], p[c][2], p[c][3], p[c][4]);
      for (int i : {0, 2, 1, 0, 3, 2}) AddVertex(p[i][0], p[i][1], p[i][2], p[i][3], p[i][4], 0xFFFFFF);
    }
  FinishObject();
}

void Scene(int shading) {
  Enter3D(1, 100, 60);
  SetCamera(0, 0, 10, 0, 0, 0);
  SetObjectTextures(shading == 1 ? 2 : 1, -1);
  SetLight(0, 0xFFFFFF, 0, 0, 0, 0, 0, -1, 180);
  if (shading != 0) SetLight(-shading, 0xFFFFFF, 3, 3, 10, 0, 0, 0, 1);
}

constexpr int kObjectsPerFrame = 40;
constexpr int kFramesPerRound = 30;

// The mean time of a frame of `count` draws (after `setUp`), over a round.
Num RoundFrameMs(int count, const std::function<void()>& setUp, const std::function<void(int)>& draw) {
  PresentFrame();
  const Num start = GetRunTime();
  for (int f = 0; f < kFramesPerRound; ++f) {
    setUp();
    for (int i = 0; i < count; ++i) draw(i);
    PresentFrame();
  }
  return (GetRunTime() - start) / kFramesPerRound;
}

struct Side {
  const char* name;
  std::function<void()> setUp;
  std::function<void(int)> draw;
};

// Cost per object of each side, round by round, the sides in turn within a
// round and an empty frame measured beside them.
void CompareSides(const char* what, const Side& commands, const Side& bare) {
  const char* rounds = std::getenv("VANTREL_BENCH_ROUNDS");
  const int count = rounds != nullptr ? std::max(1, std::atoi(rounds)) : 8;
  std::vector<double> ratios, commandCosts, bareCosts;
  double empty = 0;
  for (int r = 0; r < count; ++r) {
    const Num none = RoundFrameMs(0, commands.setUp, commands.draw);
    const Num c = RoundFrameMs(kObjectsPerFrame, commands.setUp, commands.draw);
    const Num b = RoundFrameMs(kObjectsPerFrame, bare.setUp, bare.draw);
    const double perCommand = (c - none) / kObjectsPerFrame, perBare = (b - none) / kObjectsPerFrame;
    commandCosts.push_back(perCommand);
    bareCosts.push_back(perBare);
    ratios.push_back(perBare / perCommand);
    empty += none / count;
  }
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.size() % 2 == 1 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
  };
  const double ratio = median(ratios), command = median(commandCosts), bareCost = median(bareCosts);
  const double budget = vnt::bench::kFrameBudgetMs - empty;
  std::printf("%s: %s %.0f triangles per 60 Hz frame (%.3f ms an object), %s %.0f (%.3f ms); ratio %.2f "
              "(rounds %.2f to %.2f, %d rounds)\n",
              what, commands.name, budget / command * kTriangles, command, bare.name, budget / bareCost * kTriangles,
              bareCost, ratio, *std::min_element(ratios.begin(), ratios.end()),
              *std::max_element(ratios.begin(), ratios.end()), count);
  std::fflush(stdout);
}

void Place(int i) {
  SetTranslation(-5.5 + (i % 23) * 0.5, -3.8 + ((i / 23) % 16) * 0.5, -(i / 368) * 0.01);
  SetScale(0.2, 0.2, 0.2);
}

}  // namespace

void ProgramMain() {
  LimitFrameRate(0);
  vnt::PixelImage image;
  image.width = image.height = 32;
  image.rgba.assign(32 * 32 * 4, 200);
  vnt::PutImageInSlot(1, image, false);
  vnt::PutImageInSlot(2, image, true);  // a flat normal map for the bump-mapped draw
  BuildSphere(1);
  BuildSphere(2);
  // Object 2 gets a second frame, a little larger, to blend with.
  vnt::MeshObjectX& mesh = vnt::scene3d->objects[2].meshes[0];
  mesh.frames.push_back(mesh.frames[0]);
  for (vnt::Vertex& v : mesh.frames[1].triangles) {
    v.x *= 1.1f;
    v.y *= 1.1f;
    v.z *= 1.1f;
  }

  // The same triangles from one buffer with the same state, drawn bare.
  const std::vector<vnt::Vertex>& triangles = vnt::scene3d->objects[1].meshes[0].frames[0].triangles;
  GLuint buffer = 0;
  vnt::glExt.glGenBuffersARB(1, &buffer);
  vnt::glExt.glBindBufferARB(GL_ARRAY_BUFFER_ARB, buffer);
  vnt::glExt.glBufferDataARB(GL_ARRAY_BUFFER_ARB, static_cast<GLsizeiptrARB>(triangles.size() * sizeof(vnt::Vertex)),
                             triangles.data(), GL_STATIC_DRAW_ARB);
  vnt::glExt.glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
  const Side bare{"bare glDrawArrays",
                  [buffer] {
                    Scene(0);
                    glEnable(GL_COLOR_MATERIAL);
                    vnt::BindSprites(*vnt::engine, 1, -1);
                    vnt::glExt.glBindBufferARB(GL_ARRAY_BUFFER_ARB, buffer);
                    glEnableClientState(GL_VERTEX_ARRAY);
                    glEnableClientState(GL_NORMAL_ARRAY);
                    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
                    glVertexPointer(3, GL_FLOAT, sizeof(vnt::Vertex), nullptr);
                    glNormalPointer(GL_FLOAT, sizeof(vnt::Vertex), reinterpret_cast<const void*>(offsetof(vnt::Vertex, nx)));
                    glTexCoordPointer(2, GL_FLOAT, sizeof(vnt::Vertex), reinterpret_cast<const void*>(offsetof(vnt::Vertex, u)));
                  },
                  [&triangles](int i) {
                    glPushMatrix();
                    glTranslatef(-5.5f + static_cast<float>(i % 23) * 0.5f,
                                 -3.8f + static_cast<float>((i / 23) % 16) * 0.5f, -static_cast<float>(i / 368) * 0.01f);
                    glScalef(0.2f, 0.2f, 0.2f);
                    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(triangles.size()));
                    glPopMatrix();
                    if (i == kObjectsPerFrame - 1) {
                      // Leave the state as the commands expect it for the next round.
                      glDisableClientState(GL_VERTEX_ARRAY);
                      glDisableClientState(GL_NORMAL_ARRAY);
                      glDisableClientState(GL_TEXTURE_COORD_ARRAY);
                      vnt::glExt.glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
                      vnt::ForgetTextureState();
                    }
                  }};
  const Side plain{"DrawObject", [] { Scene(0); }, [](int i) {
                     Place(i);
                     DrawObject(1, 0);
                   }};
  const Side blended{"DrawObjectAnimated halfway", [] { Scene(0); }, [](int i) {
                       Place(i);
                       DrawObjectAnimated(2, 0, 1, 0.5, 1);
                     }};
  // A plain loop blending the two frames into the stream buffer, drawn bare.
  const std::vector<vnt::Vertex>& frameA = vnt::scene3d->objects[2].meshes[0].frames[0].triangles;
  const std::vector<vnt::Vertex>& frameB = vnt::scene3d->objects[2].meshes[0].frames[1].triangles;
  GLuint stream = 0;
  vnt::glExt.glGenBuffersARB(1, &stream);
  std::vector<float> blendedFloats;
  const Side bareBlended{"a bare blending loop",
                         [] {
                           Scene(0);
                           glEnable(GL_COLOR_MATERIAL);
                           vnt::BindSprites(*vnt::engine, 1, -1);
                         },
                         [&](int i) {
                           blendedFloats.resize(frameA.size() * 8);
                           float* o = blendedFloats.data();
                           for (size_t k = 0; k < frameA.size(); ++k, o += 8) {
                             const vnt::Vertex &p = frameB[k], &q = frameA[k];
                             o[0] = 0.5f * p.x + 0.5f * q.x, o[1] = 0.5f * p.y + 0.5f * q.y;
                             o[2] = 0.5f * p.z + 0.5f * q.z, o[3] = 0.5f * p.nx + 0.5f * q.nx;
                             o[4] = 0.5f * p.ny + 0.5f * q.ny, o[5] = 0.5f * p.nz + 0.5f * q.nz;
                             o[6] = q.u, o[7] = q.v;
                           }
                           vnt::glExt.glBindBufferARB(GL_ARRAY_BUFFER_ARB, stream);
                           vnt::glExt.glBufferDataARB(GL_ARRAY_BUFFER_ARB,
                                                      static_cast<GLsizeiptrARB>(blendedFloats.size() * sizeof(float)),
                                                      blendedFloats.data(), GL_STREAM_DRAW_ARB);
                           glEnableClientState(GL_VERTEX_ARRAY);
                           glEnableClientState(GL_NORMAL_ARRAY);
                           glEnableClientState(GL_TEXTURE_COORD_ARRAY);
                           glVertexPointer(3, GL_FLOAT, 32, nullptr);
                           glNormalPointer(GL_FLOAT, 32, reinterpret_cast<const void*>(12));
                           glTexCoordPointer(2, GL_FLOAT, 32, reinterpret_cast<const void*>(24));
                           glPushMatrix();
                           glTranslatef(-5.5f + static_cast<float>(i % 23) * 0.5f,
                                        -3.8f + static_cast<float>((i / 23) % 16) * 0.5f, -static_cast<float>(i / 368) * 0.01f);
                           glScalef(0.2f, 0.2f, 0.2f);
                           glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(frameA.size()));
                           glPopMatrix();
                           glDisableClientState(GL_VERTEX_ARRAY);
                           glDisableClientState(GL_NORMAL_ARRAY);
                           glDisableClientState(GL_TEXTURE_COORD_ARRAY);
                           vnt::glExt.glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
                           if (i == kObjectsPerFrame - 1) vnt::ForgetTextureState();
                         }};
  CompareSides("lit textured sphere", plain, bare);
  CompareSides("blended sphere", blended, bare);
  CompareSides("blended sphere", blended, bareBlended);

  const int cel = ObjectsPerFrame([] { Scene(2); }, [](int i) {
    Place(i);
    DrawObject(1, 0);
  });
  const int bumps = ObjectsPerFrame([] { Scene(1); }, [](int i) {
    Place(i);
    DrawObject(1, 0);
  });
  std::printf("per 60 Hz frame (whole objects counted): cel shaded %d triangles, bump mapped %d\n", cel * kTriangles,
              bumps * kTriangles);
  std::fflush(stdout);
  EndProgram();
}
