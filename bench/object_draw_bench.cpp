// Triangles per 60 Hz frame (16.7 ms including PresentFrame, 640 x 480) of a
// lit, textured 2,000-triangle sphere drawn with DrawObject in many small
// copies, against a bare glDrawArrays of the same mesh from a buffer with the
// same GL state, in the same run; then, without a goal, a blend halfway
// between two frames and the cel-shaded and bump-mapped draws. Counts are
// found by doubling, then halving the step, measuring 20 frames at each.
#include <cmath>
#include <cstdio>
#include <functional>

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

  const int commands = ObjectsPerFrame([] { Scene(0); }, [](int i) {
    Place(i);
    DrawObject(1, 0);
  });

  // The same triangles from one buffer with the same state, drawn bare.
  const std::vector<vnt::Vertex>& triangles = vnt::scene3d->objects[1].meshes[0].frames[0].triangles;
  GLuint buffer = 0;
  vnt::glExt.glGenBuffersARB(1, &buffer);
  vnt::glExt.glBindBufferARB(GL_ARRAY_BUFFER_ARB, buffer);
  vnt::glExt.glBufferDataARB(GL_ARRAY_BUFFER_ARB, static_cast<GLsizeiptrARB>(triangles.size() * sizeof(vnt::Vertex)),
                             triangles.data(), GL_STATIC_DRAW_ARB);
  vnt::glExt.glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
  const auto bareSetUp = [buffer] {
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
  };
  const int bare = ObjectsPerFrame(bareSetUp, [&triangles](int i) {
    glPushMatrix();
    glTranslatef(-5.5f + static_cast<float>(i % 23) * 0.5f, -3.8f + static_cast<float>((i / 23) % 16) * 0.5f,
                 -static_cast<float>(i / 368) * 0.01f);
    glScalef(0.2f, 0.2f, 0.2f);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(triangles.size()));
    glPopMatrix();
  });
  glDisableClientState(GL_VERTEX_ARRAY);
  glDisableClientState(GL_NORMAL_ARRAY);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  vnt::glExt.glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
  vnt::ForgetTextureState();
  std::printf("lit textured sphere per 60 Hz frame: DrawObject %d triangles, bare glDrawArrays %d, ratio %.2f\n",
              commands * kTriangles, bare * kTriangles, static_cast<double>(commands) / bare);

  const int blended = ObjectsPerFrame([] { Scene(0); }, [](int i) {
    Place(i);
    DrawObjectAnimated(2, 0, 1, 0.5, 1);
  });
  const int cel = ObjectsPerFrame([] { Scene(2); }, [](int i) {
    Place(i);
    DrawObject(1, 0);
  });
  const int bumps = ObjectsPerFrame([] { Scene(1); }, [](int i) {
    Place(i);
    DrawObject(1, 0);
  });
  std::printf("per 60 Hz frame: blended halfway %d triangles, cel shaded %d, bump mapped %d\n", blended * kTriangles,
              cel * kTriangles, bumps * kTriangles);
  std::fflush(stdout);
  EndProgram();
}
