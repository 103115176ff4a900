// Lit, textured 2,000-triangle spheres per 60 Hz frame (640 x 480), drawn
// with DrawObject in many small copies, against bare draws of the same mesh
// with the same GL state, in the same run: glDrawArrays of the whole triangle
// list from a buffer, and glDrawElements of its distinct vertices (what the
// drawer does). The blend halfway between two frames (DrawObjectAnimated) is
// measured against the same bare draw and against plain loops that blend into
// the stream buffer and draw bare: over every triangle corner, and over the
// distinct vertices, drawn indexed. Each side's cost per object is measured
// as the time of frames of 40 objects less the time of empty frames, over
// rounds of 30 frames in which the sides take turns, each first in every
// other round (VANTREL_BENCH_ROUNDS, 12); the ratio of each round is bare
// cost / command cost, and the median and
// the spread of the rounds are printed, with the triangles that fit in a
// 60 Hz frame at the median cost. Then, without a goal, the cel-shaded and
// bump-mapped draws by the older count of whole objects per frame.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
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
#include "sphere.h"
#include "vantrel.h"

namespace {

constexpr int kStacks = 25, kSlices = 40;  // 2,000 triangles
constexpr int kTriangles = 2 * kStacks * kSlices;

// Whole objects per frame: counted from 4, to the last one.
int ObjectsPerFrame(const std::function<void()>& setUp, const std::function<void(int)>& draw) {
  return vnt::bench::MostPerFrame(draw, 4, 1, setUp);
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
  const int count = rounds != nullptr ? std::max(1, std::atoi(rounds)) : 12;
  std::vector<double> ratios, commandCosts, bareCosts;
  double empty = 0;
  for (int r = 0; r < count; ++r) {
    // The side measured first after the empty frames runs a little slower
    // (about 5% here): the sides take the first place in turn.
    const Num none = RoundFrameMs(0, commands.setUp, commands.draw);
    Num c = 0, b = 0;
    if (r % 2 == 0) {
      c = RoundFrameMs(kObjectsPerFrame, commands.setUp, commands.draw);
      b = RoundFrameMs(kObjectsPerFrame, bare.setUp, bare.draw);
    } else {
      b = RoundFrameMs(kObjectsPerFrame, bare.setUp, bare.draw);
      c = RoundFrameMs(kObjectsPerFrame, commands.setUp, commands.draw);
    }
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

// The bare side's equivalent of Place.
void BarePlace(int i) {
  glTranslatef(-5.5f + static_cast<float>(i % 23) * 0.5f, -3.8f + static_cast<float>((i / 23) % 16) * 0.5f,
               -static_cast<float>(i / 368) * 0.01f);
  glScalef(0.2f, 0.2f, 0.2f);
}

// A mesh in buffers for the bare draws: vertices, and an index (0: none).
struct Mesh {
  GLuint vertices = 0;
  GLuint index = 0;
  GLsizei count = 0;  // corners drawn
};

GLuint Buffer(GLenum target, const void* data, size_t bytes) {
  GLuint name = 0;
  vnt::glExt.glGenBuffersARB(1, &name);
  vnt::glExt.glBindBufferARB(target, name);
  vnt::glExt.glBufferDataARB(target, static_cast<GLsizeiptrARB>(bytes), data, GL_STATIC_DRAW_ARB);
  vnt::glExt.glBindBufferARB(target, 0);
  return name;
}

Mesh WholeList(const std::vector<vnt::Vertex>& triangles) {
  return {Buffer(GL_ARRAY_BUFFER_ARB, triangles.data(), triangles.size() * sizeof(vnt::Vertex)), 0,
          static_cast<GLsizei>(triangles.size())};
}

// The corners equal (byte for byte) in both lists, each once: their first
// corners, and for every corner its entry among them.
std::vector<uint32_t> DistinctCorners(const std::vector<vnt::Vertex>& a, const std::vector<vnt::Vertex>& b,
                                      std::vector<uint32_t>& index) {
  std::map<std::string, uint32_t> seen;
  std::vector<uint32_t> first;
  index.clear();
  for (size_t k = 0; k < a.size(); ++k) {
    std::string key(reinterpret_cast<const char*>(&a[k]), sizeof(vnt::Vertex));
    key.append(reinterpret_cast<const char*>(&b[k]), sizeof(vnt::Vertex));
    const auto [at, added] = seen.emplace(key, static_cast<uint32_t>(first.size()));
    if (added) first.push_back(static_cast<uint32_t>(k));
    index.push_back(at->second);
  }
  return first;
}

Mesh DistinctVertices(const std::vector<vnt::Vertex>& triangles, size_t& count) {
  std::vector<uint32_t> index;
  std::vector<vnt::Vertex> vertices;
  for (uint32_t k : DistinctCorners(triangles, triangles, index)) vertices.push_back(triangles[k]);
  count = vertices.size();
  return {Buffer(GL_ARRAY_BUFFER_ARB, vertices.data(), vertices.size() * sizeof(vnt::Vertex)),
          Buffer(GL_ELEMENT_ARRAY_BUFFER_ARB, index.data(), index.size() * 4), static_cast<GLsizei>(index.size())};
}

// A bare draw of the mesh, lit and textured as the commands draw it, the
// state set once a frame.
Side BareDraw(const char* name, const Mesh& mesh) {
  return Side{name,
              [mesh] {
                Scene(0);
                glEnable(GL_COLOR_MATERIAL);
                vnt::BindSprites(*vnt::engine, 1, -1);
                vnt::glExt.glBindBufferARB(GL_ARRAY_BUFFER_ARB, mesh.vertices);
                vnt::glExt.glBindBufferARB(GL_ELEMENT_ARRAY_BUFFER_ARB, mesh.index);
                glEnableClientState(GL_VERTEX_ARRAY);
                glEnableClientState(GL_NORMAL_ARRAY);
                glEnableClientState(GL_TEXTURE_COORD_ARRAY);
                glVertexPointer(3, GL_FLOAT, sizeof(vnt::Vertex), nullptr);
                glNormalPointer(GL_FLOAT, sizeof(vnt::Vertex), reinterpret_cast<const void*>(offsetof(vnt::Vertex, nx)));
                glTexCoordPointer(2, GL_FLOAT, sizeof(vnt::Vertex), reinterpret_cast<const void*>(offsetof(vnt::Vertex, u)));
              },
              [mesh](int i) {
                glPushMatrix();
                BarePlace(i);
                if (mesh.index != 0) {
                  glDrawElements(GL_TRIANGLES, mesh.count, GL_UNSIGNED_INT, nullptr);
                } else {
                  glDrawArrays(GL_TRIANGLES, 0, mesh.count);
                }
                glPopMatrix();
                if (i == kObjectsPerFrame - 1) {
                  // Leave the state as the commands expect it for the next round.
                  glDisableClientState(GL_VERTEX_ARRAY);
                  glDisableClientState(GL_NORMAL_ARRAY);
                  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
                  vnt::glExt.glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
                  vnt::glExt.glBindBufferARB(GL_ELEMENT_ARRAY_BUFFER_ARB, 0);
                  vnt::ForgetTextureState();
                }
              }};
}

// A plain loop blending the corners `corners` of the two frames halfway into
// the stream buffer (position, normal, texture coordinates), then drawn bare:
// through `index` when it is a buffer, else as a triangle list.
Side BareBlending(const char* name, const std::vector<vnt::Vertex>& frameA, const std::vector<vnt::Vertex>& frameB,
                  const std::vector<uint32_t>& corners, GLuint index, GLuint stream, std::vector<float>& floats) {
  return Side{name,
              [] {
                Scene(0);
                glEnable(GL_COLOR_MATERIAL);
                vnt::BindSprites(*vnt::engine, 1, -1);
              },
              [&frameA, &frameB, &corners, index, stream, &floats](int i) {
                floats.resize(corners.size() * 8);
                float* o = floats.data();
                for (uint32_t k : corners) {
                  const vnt::Vertex &p = frameB[k], &q = frameA[k];
                  o[0] = 0.5f * p.x + 0.5f * q.x, o[1] = 0.5f * p.y + 0.5f * q.y;
                  o[2] = 0.5f * p.z + 0.5f * q.z, o[3] = 0.5f * p.nx + 0.5f * q.nx;
                  o[4] = 0.5f * p.ny + 0.5f * q.ny, o[5] = 0.5f * p.nz + 0.5f * q.nz;
                  o[6] = q.u, o[7] = q.v;
                  o += 8;
                }
                vnt::glExt.glBindBufferARB(GL_ARRAY_BUFFER_ARB, stream);
                vnt::glExt.glBufferDataARB(GL_ARRAY_BUFFER_ARB, static_cast<GLsizeiptrARB>(floats.size() * sizeof(float)),
                                           floats.data(), GL_STREAM_DRAW_ARB);
                glEnableClientState(GL_VERTEX_ARRAY);
                glEnableClientState(GL_NORMAL_ARRAY);
                glEnableClientState(GL_TEXTURE_COORD_ARRAY);
                glVertexPointer(3, GL_FLOAT, 32, nullptr);
                glNormalPointer(GL_FLOAT, 32, reinterpret_cast<const void*>(12));
                glTexCoordPointer(2, GL_FLOAT, 32, reinterpret_cast<const void*>(24));
                glPushMatrix();
                BarePlace(i);
                if (index != 0) {
                  vnt::glExt.glBindBufferARB(GL_ELEMENT_ARRAY_BUFFER_ARB, index);
                  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(frameA.size()), GL_UNSIGNED_INT, nullptr);
                  vnt::glExt.glBindBufferARB(GL_ELEMENT_ARRAY_BUFFER_ARB, 0);
                } else {
                  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(corners.size()));
                }
                glPopMatrix();
                glDisableClientState(GL_VERTEX_ARRAY);
                glDisableClientState(GL_NORMAL_ARRAY);
                glDisableClientState(GL_TEXTURE_COORD_ARRAY);
                vnt::glExt.glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
                if (i == kObjectsPerFrame - 1) vnt::ForgetTextureState();
              }};
}

}  // namespace

void ProgramMain() {
  LimitFrameRate(0);
  vnt::PixelImage image;
  image.width = image.height = 32;
  image.rgba.assign(32 * 32 * 4, 200);
  vnt::PutImageInSlot(1, image, false);
  vnt::PutImageInSlot(2, image, true);  // a flat normal map for the bump-mapped draw
  vnt::bench::BuildSphere(1, kStacks, kSlices);
  vnt::bench::BuildSphere(2, kStacks, kSlices);
  // Object 2 gets a second frame, a little larger, to blend with.
  vnt::MeshObjectX& mesh = vnt::scene3d->objects[2].meshes[0];
  mesh.frames.push_back(mesh.frames[0]);
  for (vnt::Vertex& v : mesh.frames[1].build) {  // the build list: normals made later keep it
    v.x *= 1.1f;
    v.y *= 1.1f;
    v.z *= 1.1f;
  }
  mesh.Triangulate();

  // The same triangles from one buffer with the same state, drawn bare: the
  // whole list, and its distinct vertices through an index.
  const std::vector<vnt::Vertex>& triangles = vnt::scene3d->objects[1].meshes[0].frames[0].triangles;
  const Mesh whole = WholeList(triangles);
  size_t distinctCount = 0;
  const Mesh distinct = DistinctVertices(triangles, distinctCount);
  std::printf("the sphere: %zu triangle corners, %zu distinct vertices\n", triangles.size(), distinctCount);
  const Side bare = BareDraw("bare glDrawArrays", whole);
  const Side bareIndexed = BareDraw("bare glDrawElements", distinct);
  const Side plain{"DrawObject", [] { Scene(0); }, [](int i) {
                     Place(i);
                     DrawObject(1, 0);
                   }};
  const Side blended{"DrawObjectAnimated halfway", [] { Scene(0); }, [](int i) {
                       Place(i);
                       DrawObjectAnimated(2, 0, 1, 0.5, 1);
                     }};
  // Plain loops blending the two frames into the stream buffer, drawn bare:
  // every corner, or the corners distinct in both frames, drawn indexed.
  const std::vector<vnt::Vertex>& frameA = vnt::scene3d->objects[2].meshes[0].frames[0].triangles;
  const std::vector<vnt::Vertex>& frameB = vnt::scene3d->objects[2].meshes[0].frames[1].triangles;
  std::vector<uint32_t> cornerIndex;
  const std::vector<uint32_t> distinctCorners = DistinctCorners(frameA, frameB, cornerIndex);
  GLuint indexBuffer = 0;
  vnt::glExt.glGenBuffersARB(1, &indexBuffer);
  vnt::glExt.glBindBufferARB(GL_ELEMENT_ARRAY_BUFFER_ARB, indexBuffer);
  vnt::glExt.glBufferDataARB(GL_ELEMENT_ARRAY_BUFFER_ARB, static_cast<GLsizeiptrARB>(cornerIndex.size() * 4),
                             cornerIndex.data(), GL_STATIC_DRAW_ARB);
  vnt::glExt.glBindBufferARB(GL_ELEMENT_ARRAY_BUFFER_ARB, 0);
  std::vector<uint32_t> everyCorner(frameA.size());
  for (size_t k = 0; k < everyCorner.size(); ++k) everyCorner[k] = static_cast<uint32_t>(k);
  GLuint stream = 0;
  vnt::glExt.glGenBuffersARB(1, &stream);
  std::vector<float> blendedFloats;
  const Side bareBlended = BareBlending("a bare blending loop", frameA, frameB, everyCorner, 0, stream, blendedFloats);
  const Side bareBlendedIndexed = BareBlending("a bare blending loop over the distinct vertices", frameA, frameB,
                                               distinctCorners, indexBuffer, stream, blendedFloats);
  CompareSides("lit textured sphere", plain, bare);
  CompareSides("lit textured sphere", plain, bareIndexed);
  CompareSides("blended sphere", blended, bare);
  CompareSides("blended sphere", blended, bareBlended);
  CompareSides("blended sphere", blended, bareBlendedIndexed);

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
