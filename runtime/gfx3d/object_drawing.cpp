// Drawing objects of the object table where the current transform slot puts
// them: frustum culling, key-frame blending, textures, vertex colours, lights,
// sphere mapping, texture offsets and the three shading-light effects (DOT3
// bumps, cel shading with an outline, stencil shadow volumes).
#include <algorithm>
#include <cmath>
#include <cstddef>

#include "base/gl.h"
#include "base/gl_extensions.h"
#include "gfx2d/engine.h"
#include "gfx2d/left_gl_state.h"
#include "gfx2d/sprite_table.h"
#include "gfx2d/texture_binder.h"
#include "gfx3d/mesh_shading.h"
#include "gfx3d/object_gl_state.h"
#include "gfx3d/object_commands.h"
#include "gfx3d/scene3d.h"
#include "gfx3d/shared_vertices.h"

namespace vnt {

namespace {

constexpr GLsizei kStride = sizeof(Vertex);
constexpr size_t kNormalOffset = offsetof(Vertex, nx);
constexpr size_t kTexCoordOffset = offsetof(Vertex, u);
constexpr size_t kLightVectorOffset = offsetof(Vertex, lightX);
constexpr size_t kCelCoordOffset = offsetof(Vertex, binormalX);
constexpr size_t kColourOffset = offsetof(Vertex, r);

enum ShadingMode { kPlain = 0, kBumps = 1, kCel = 2, kShadows = 3 };

// Where the arrays read a drawn vertex: the whole Vertex record, or, for a
// plain draw blended or shifted on the processor, the eight floats it needs
// (position, normal, texture coordinates) written straight into the stream.
struct VertexLayout {
  GLsizei stride;
  size_t normal;
  size_t texCoord;
};
constexpr VertexLayout kRecordLayout{kStride, kNormalOffset, kTexCoordOffset};
constexpr size_t kCompactFloats = 8;
constexpr VertexLayout kCompactLayout{static_cast<GLsizei>(kCompactFloats * sizeof(float)), 3 * sizeof(float),
                                      6 * sizeof(float)};

struct TextureNames {
  uint32_t first = 0;  // GL texture names, 0 for none
  uint32_t second = 0;
};

bool Multitexture() { return glExt.glActiveTextureARB != nullptr && glExt.glClientActiveTextureARB != nullptr; }

bool BufferObjects() {
  return glExt.glGenBuffersARB != nullptr && glExt.glBindBufferARB != nullptr && glExt.glBufferDataARB != nullptr &&
         glExt.glDeleteBuffersARB != nullptr;
}

void SelectUnit(int unit) {
  if (!Multitexture()) return;
  glExt.glActiveTextureARB(static_cast<GLenum>(GL_TEXTURE0_ARB + unit));
}

// How a unit combines its texture: modulating the colour, or (bump mapping)
// the dot product of the colour and the texel.
enum class UnitMix { Modulate, Dot3 };

// Sets a unit in full: `name` bound (0: texturing off there), its mix, and
// sphere-map coordinate generation on or off. GL ignores what changes
// nothing, so this is cheap when the previous object set the same.
void SetUnit(int unit, uint32_t name, UnitMix mix = UnitMix::Modulate, bool sphereMap = false) {
  if (unit > 0 && !Multitexture()) return;
  SelectUnit(unit);
  if (name != 0) {
    glBindTexture(GL_TEXTURE_2D, name);
    glEnable(GL_TEXTURE_2D);
  } else {
    glDisable(GL_TEXTURE_2D);
  }
  if (mix == UnitMix::Dot3) {
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE_ARB);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB_ARB, GL_DOT3_RGB_ARB);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB_ARB, GL_PRIMARY_COLOR_ARB);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB_ARB, GL_SRC_COLOR);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_RGB_ARB, GL_TEXTURE);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_RGB_ARB, GL_SRC_COLOR);
  } else {
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  }
  if (sphereMap) {
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
  } else {
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
  }
}

// The texture coordinates of a unit read from the vertices, or none.
void TexCoords(int unit, bool on, const uint8_t* base = nullptr, size_t offset = 0, GLsizei stride = kStride) {
  SetObjectArray(unit == 0 ? ObjectArray::TexCoord0 : ObjectArray::TexCoord1, on, 2, stride,
                 on ? base + offset : nullptr);
}

uint32_t SpriteTexture(Int sprite, bool mipmapped) {
  const SpriteRecord* record = engine != nullptr ? SpriteSlot(*engine, sprite) : nullptr;
  if (record == nullptr || record->width <= 0) return 0;
  return mipmapped ? record->mipmappedTexture : record->texture;
}

float Length3(float x, float y, float z) { return std::sqrt(x * x + y * y + z * z); }

bool UpperIdentity(const Matrix4& m) {
  return m.m[0] == 1 && m.m[1] == 0 && m.m[2] == 0 && m.m[4] == 0 && m.m[5] == 1 && m.m[6] == 0 && m.m[8] == 0 &&
         m.m[9] == 0 && m.m[10] == 1;
}

float ColumnLength(const Matrix4& m, int c) { return Length3(m.m[4 * c], m.m[4 * c + 1], m.m[4 * c + 2]); }

// The frames a draw shows: primary P with weight w, secondary S with 1 - w.
struct FrameMix {
  size_t primary;
  size_t secondary;
  float weight;
};

FrameMix ChooseFrames(size_t frameCount, Int a, Int b, Num t, bool interpolate) {
  if (!std::isfinite(t)) t = 0.0;
  double p, s, w;
  if (interpolate) {
    if (t > 1.0 || t < 0.0) t = std::fabs(std::fmod(t, 1.0));
    const double f = (static_cast<double>(b) - a) * t + a;
    const double i = std::trunc(f);
    if (a < b) {
      p = i;
      s = i + 1;
      w = 1.0 - (f - i);
    } else if (a > b) {
      p = i + 1;
      s = i;
      w = f - i;
    } else {
      p = a;
      s = b;
      w = 0.0;
    }
  } else {
    p = b;
    s = a;
    w = t;
  }
  const double last = static_cast<double>(frameCount) - 1.0;
  auto clampIndex = [last](double index) { return static_cast<size_t>(std::clamp(index, 0.0, last)); };
  return {clampIndex(p), clampIndex(s), static_cast<float>(w)};
}

// Uploads (or binds) the vertices to draw and returns the base the array
// pointers are offsets from: null with buffer objects, else the list itself.
const uint8_t* UploadVertices(MeshObjectX& mesh, const std::vector<Vertex>& vertices, bool staticFrame) {
  if (!BufferObjects()) {
    BindObjectArrayBuffer(0);
    return reinterpret_cast<const uint8_t*>(vertices.data());
  }
  const auto bytes = static_cast<GLsizeiptrARB>(vertices.size() * sizeof(Vertex));
  if (staticFrame) {
    if (mesh.vertexBuffers[0] == 0) {
      glExt.glGenBuffersARB(1, &mesh.vertexBuffers[0]);
      BindObjectArrayBuffer(mesh.vertexBuffers[0]);
      glExt.glBufferDataARB(GL_ARRAY_BUFFER_ARB, bytes, vertices.data(), GL_STATIC_DRAW_ARB);
    } else {
      BindObjectArrayBuffer(mesh.vertexBuffers[0]);
    }
  } else {
    if (mesh.vertexBuffers[1] == 0) glExt.glGenBuffersARB(1, &mesh.vertexBuffers[1]);
    BindObjectArrayBuffer(mesh.vertexBuffers[1]);
    glExt.glBufferDataARB(GL_ARRAY_BUFFER_ARB, bytes, vertices.data(), GL_STREAM_DRAW_ARB);
  }
  return nullptr;
}

// The drawn vertices of a blended or shaded draw, in the working list.
void RebuildWorking(Zezazaza3D& scene, MeshObjectX& mesh, const Frame& primary, const Frame& secondary, float w,
                    int mode, const float light[3]) {
  size_t count = std::min(mesh.working.size(), secondary.triangles.size());
  if (w != 0.0f) count = std::min(count, primary.triangles.size());
  mesh.working.resize(count);
  const float du = scene.textureOffset[0], dv = scene.textureOffset[1];
  for (size_t i = 0; i < count; ++i) {
    Vertex& v = mesh.working[i];
    const Vertex& s = secondary.triangles[i];
    if (w == 0.0f) {
      v = s;
    } else {
      const Vertex& p = primary.triangles[i];
      const float q = 1.0f - w;
      v.x = w * p.x + q * s.x;
      v.y = w * p.y + q * s.y;
      v.z = w * p.z + q * s.z;
      v.nx = w * p.nx + q * s.nx;
      v.ny = w * p.ny + q * s.ny;
      v.nz = w * p.nz + q * s.nz;
      // Texture coordinates start from the stored ones on every draw, so an
      // offset never piles up.
      v.u = s.u;
      v.v = s.v;
    }
    if (mode == kBumps || mode == kCel) {
      float l[3] = {light[0] - v.x, light[1] - v.y, light[2] - v.z};
      const float length = Length3(l[0], l[1], l[2]);
      if (length >= std::sqrt(0.0000001f)) {
        for (float& c : l) c /= length;
      }
      const float nl = v.nx * l[0] + v.ny * l[1] + v.nz * l[2];
      if (mode == kBumps) {
        v.lightX = 0.5f * (v.tangentX * l[0] + v.tangentY * l[1] + v.tangentZ * l[2]) + 0.5f;
        v.lightY = 0.5f * (v.binormalX * l[0] + v.binormalY * l[1] + v.binormalZ * l[2]) + 0.5f;
        v.lightZ = 0.5f * nl + 0.5f;
      } else {
        v.binormalY = (static_cast<float>(v.colourIndex) + 0.5f) * mesh.rampRowStep;
        v.binormalX = std::clamp(nl, 0.05f, 0.95f);
        if (std::isnan(nl)) v.binormalX = 0.05f;
      }
    }
    v.u += du;
    v.v += dv;
  }
}

// A plain draw blended between two frames or with shifted texture
// coordinates: the eight floats of each drawn vertex (of two triangle lists
// or two shared lists, at most `limit` of them), computed as RebuildWorking
// computes them, into `out`. Returns the vertex count.
size_t WriteCompactVertices(const Zezazaza3D& scene, const std::vector<Vertex>& primary,
                            const std::vector<Vertex>& secondary, size_t limit, float w, std::vector<float>& out) {
  size_t count = std::min(limit, secondary.size());
  if (w != 0.0f) count = std::min(count, primary.size());
  out.resize(count * kCompactFloats);
  const float du = scene.textureOffset[0], dv = scene.textureOffset[1];
  const float q = 1.0f - w;
  float* o = out.data();
  const Vertex* sv = secondary.data();
  if (w == 0.0f) {
    for (size_t i = 0; i < count; ++i, o += kCompactFloats) {
      const Vertex& s = sv[i];
      o[0] = s.x, o[1] = s.y, o[2] = s.z, o[3] = s.nx, o[4] = s.ny, o[5] = s.nz, o[6] = s.u + du, o[7] = s.v + dv;
    }
    return count;
  }
  const Vertex* pv = primary.data();
  for (size_t i = 0; i < count; ++i, o += kCompactFloats) {
    const Vertex& p = pv[i];
    const Vertex& s = sv[i];
    o[0] = w * p.x + q * s.x;
    o[1] = w * p.y + q * s.y;
    o[2] = w * p.z + q * s.z;
    o[3] = w * p.nx + q * s.nx;
    o[4] = w * p.ny + q * s.ny;
    o[5] = w * p.nz + q * s.nz;
    o[6] = s.u + du;
    o[7] = s.v + dv;
  }
  return count;
}

// Streams compact vertices: the base the array pointers are offsets from.
const uint8_t* UploadCompact(MeshObjectX& mesh, const std::vector<float>& floats) {
  if (!BufferObjects()) {
    BindObjectArrayBuffer(0);
    return reinterpret_cast<const uint8_t*>(floats.data());
  }
  if (mesh.vertexBuffers[1] == 0) glExt.glGenBuffersARB(1, &mesh.vertexBuffers[1]);
  BindObjectArrayBuffer(mesh.vertexBuffers[1]);
  glExt.glBufferDataARB(GL_ARRAY_BUFFER_ARB, static_cast<GLsizeiptrARB>(floats.size() * sizeof(float)), floats.data(),
                        GL_STREAM_DRAW_ARB);
  return nullptr;
}

// Deletes frame 0's vertex buffer and the corner index buffer, to be made
// again from the mesh's current lists.
void DropStaticBuffers(MeshObjectX& mesh) {
  for (int k : {0, 2}) {
    if (mesh.vertexBuffers[k] != 0 && BufferObjects()) {
      glExt.glDeleteBuffersARB(1, &mesh.vertexBuffers[k]);
      ForgetObjectState();  // the buffer may have been bound
    }
    mesh.vertexBuffers[k] = 0;
  }
}

void DrawShadowOfMesh(Zezazaza3D& scene, MeshObjectX& mesh, const std::vector<Vertex>& vertices,
                      const float light[3]) {
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  ApplySlotMatrix(scene);
  ComputeSilhouette(mesh, vertices, light);
  SetUnit(1, 0);
  SetUnit(0, 0);
  ShadowVolumeInput input;
  input.positions = vertices.data();
  input.stride = sizeof(Vertex);
  input.triangleCount = mesh.facesLight.size();
  input.facesLight = mesh.facesLight.data();
  input.silhouetteEdges = mesh.shadowEdges.empty() ? nullptr : &mesh.shadowEdges[0].silhouette;
  input.silhouetteStride = sizeof(ShadowEdge);
  DrawShadowVolume(scene, input, light, true);
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
}

// Sets the texture units of a draw in the given mode and points the texture
// coordinate and colour arrays at the vertices.
void SetUpTextures(const Zezazaza3D& scene, const MeshObjectX& mesh, const TextureNames& textures, int mode,
                   const uint8_t* base, const VertexLayout& layout = kRecordLayout) {
  if (mode == kBumps) {
    SetUnit(1, textures.second);
    TexCoords(1, textures.second != 0, base, kTexCoordOffset);
    SetUnit(0, textures.first, UnitMix::Dot3, scene.sphereMapping);
    TexCoords(0, true, base, kTexCoordOffset);
    SetObjectArray(ObjectArray::Colour, true, 3, kStride, base + kLightVectorOffset);
    return;
  }
  if (mode == kCel) {
    SetUnit(1, mesh.rampTexture);
    TexCoords(1, true, base, kCelCoordOffset);
    SetUnit(0, textures.first, UnitMix::Modulate, scene.sphereMapping);
    TexCoords(0, textures.first != 0, base, kTexCoordOffset);
    SetObjectArray(ObjectArray::Colour, false, 0, 0, nullptr);
    return;
  }
  const bool second = textures.first != 0 && textures.second != 0 && Multitexture();
  SetUnit(1, second ? textures.second : 0);
  TexCoords(1, second, base, layout.texCoord, layout.stride);
  SetUnit(0, textures.first, UnitMix::Modulate, scene.sphereMapping);
  TexCoords(0, textures.first != 0, base, layout.texCoord, layout.stride);
  SetObjectArray(ObjectArray::Colour, mesh.vertexColours, 4, kStride, base + kColourOffset);
}

// The corner index of an indexed draw: bound (buffer objects) or the list
// itself, as the element pointer glDrawElements reads.
const void* CornerIndex(MeshObjectX& mesh) {
  if (!BufferObjects()) {
    BindObjectElementBuffer(0);
    return mesh.cornerIndex.data();
  }
  if (mesh.vertexBuffers[2] == 0) {
    glExt.glGenBuffersARB(1, &mesh.vertexBuffers[2]);
    BindObjectElementBuffer(mesh.vertexBuffers[2]);
    glExt.glBufferDataARB(GL_ELEMENT_ARRAY_BUFFER_ARB,
                          static_cast<GLsizeiptrARB>(mesh.cornerIndex.size() * sizeof(uint32_t)),
                          mesh.cornerIndex.data(), GL_STATIC_DRAW_ARB);
  } else {
    BindObjectElementBuffer(mesh.vertexBuffers[2]);
  }
  return nullptr;
}

// Draws `count` vertices from `base`, or, for an indexed mesh, its triangle
// corners through the corner index.
void DrawArrays(const Zezazaza3D& scene, const uint8_t* base, size_t count,
                const VertexLayout& layout = kRecordLayout, MeshObjectX* indexed = nullptr) {
  SetObjectArray(ObjectArray::Vertex, true, 3, layout.stride, base);
  const bool normals = scene.lightMask != 0 || scene.sphereMapping;
  SetObjectArray(ObjectArray::Normal, normals, 3, layout.stride, base + layout.normal);
  if (indexed != nullptr) {
    const void* corners = CornerIndex(*indexed);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indexed->cornerIndex.size()), GL_UNSIGNED_INT, corners);
  } else {
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(count));
  }
}

// The black outline of a cel-shaded mesh: its back faces pushed out along
// the normals, drawn behind the front faces.
void DrawOutline(Zezazaza3D& scene, MeshObjectX& mesh, const Frame& primary, const Matrix4& slot) {
  float eye[3];
  if (!PointToObjectSpace(slot, scene.eye, eye)) return;
  float d = Length3(eye[0] - primary.centre[0], eye[1] - primary.centre[1], eye[2] - primary.centre[2]) *
            scene.cullingConeTangent * 0.003f;
  if (!UpperIdentity(slot)) {
    const float mean = (ColumnLength(slot, 0) + ColumnLength(slot, 1) + ColumnLength(slot, 2)) / 3.0f;
    for (int level = 0; level <= scene.currentSlot; ++level) d /= mean * mean;
  }
  if (!(d >= 0.0000001f && d <= primary.radius / 2.0f)) return;
  for (Vertex& v : mesh.working) {
    v.x += v.nx * d;
    v.y += v.ny * d;
    v.z += v.nz * d;
  }
  scene.cullingMode = static_cast<int8_t>(-scene.cullingMode);
  ReapplyCulling(scene);
  const uint8_t* base = UploadVertices(mesh, mesh.working, false);
  SetUnit(1, 0);
  SetUnit(0, 0);
  TexCoords(1, false);
  TexCoords(0, false);
  SetObjectArray(ObjectArray::Colour, false, 0, 0, nullptr);
  SetObjectArray(ObjectArray::Normal, false, 0, 0, nullptr);
  glDisable(GL_LIGHTING);
  SetObjectColour(0.0f, 0.0f, 0.0f, engine->currentAlpha);  // colour material: a black diffuse colour
  glDepthFunc(GL_LEQUAL);
  SetObjectArray(ObjectArray::Vertex, true, 3, kStride, base);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(mesh.working.size()));
  glDepthFunc(GL_LESS);
  if (scene.lightMask != 0) glEnable(GL_LIGHTING);
  scene.cullingMode = static_cast<int8_t>(-scene.cullingMode);
  ReapplyCulling(scene);
}

void DrawMesh(Zezazaza3D& scene, MeshObjectX& mesh, Int a, Int b, Num t, bool interpolate,
              const TextureNames& textures) {
  if (mesh.frames.empty() || mesh.frames[0].build.empty()) return;
  const FrameMix mix = ChooseFrames(mesh.frames.size(), a, b, t, interpolate);
  const float w = mix.weight;

  // Culling with the sphere of what is drawn: it holds every blended vertex.
  const Matrix4& slot = ComputeSlotMatrix(scene);
  {
    const Frame &p = mesh.frames[mix.primary], &s = mesh.frames[mix.secondary];
    float c[3], wc[3];
    for (int k = 0; k < 3; ++k) c[k] = w * p.centre[k] + (1.0f - w) * s.centre[k];
    const float radius = w * p.radius + (1.0f - w) * s.radius;
    for (int r = 0; r < 3; ++r) {
      wc[r] = slot.m[r] * c[0] + slot.m[4 + r] * c[1] + slot.m[8 + r] * c[2] + slot.m[12 + r];
    }
    const float scale =
        UpperIdentity(slot) ? 1.0f : std::max({ColumnLength(slot, 0), ColumnLength(slot, 1), ColumnLength(slot, 2)});
    if (!SphereInFrustum(scene, wc[0], wc[1], wc[2], radius * scale)) return;
  }

  int mode = scene.shadingLightOn ? static_cast<int>(scene.shadingLightMode) : static_cast<int>(kPlain);
  if ((mode == kBumps || mode == kCel) && !Multitexture()) mode = kPlain;
  bool renewed = false;
  if (mode == kCel) {
    renewed = GenerateNormals(mesh, false, false);
  } else if (mode == kBumps) {
    renewed = GenerateNormals(mesh, scene.normalMode == 2, true);
  } else if (mode == kShadows) {
    renewed = GenerateNormals(mesh, false, false);
  } else if (scene.lightMask != 0 && scene.normalMode != 0) {
    // A lit mesh whose file carried no normals gets them as the normal mode says.
    renewed = GenerateNormals(mesh, scene.normalMode == 2, false);
  }
  if (renewed || mesh.working.empty()) {
    mesh.Triangulate();
    DropStaticBuffers(mesh);
  }
  if (mode == kCel) BuildCelRamp(mesh);
  if (mode == kShadows) BuildEdgeList(mesh);

  Frame& primary = mesh.frames[mix.primary];
  Frame& secondary = mesh.frames[mix.secondary];
  const bool direct =
      mode == kPlain && w == 0.0f && scene.textureOffset[0] == 0.0f && scene.textureOffset[1] == 0.0f;
  // Plain draws go indexed: each distinct vertex is blended, streamed and
  // shaded once.
  if (mode == kPlain && !mesh.sharingDone) {
    ShareVertices(mesh);
    DropStaticBuffers(mesh);  // made from the lists as they were
  }
  const bool indexed =
      mode == kPlain && !mesh.cornerIndex.empty() && mesh.working.size() == mesh.cornerIndex.size();
  const std::vector<Vertex>* vertices = indexed ? &secondary.shared : &secondary.triangles;
  const VertexLayout* layout = &kRecordLayout;
  const uint8_t* base = nullptr;
  size_t count = 0;
  if (!direct) {
    float light[3] = {scene.shadingLightPosition[0], scene.shadingLightPosition[1], scene.shadingLightPosition[2]};
    float objectLight[3];
    if (PointToObjectSpace(slot, light, objectLight)) {
      for (int k = 0; k < 3; ++k) light[k] = objectLight[k];
    }
    if (mode == kShadows) {
      // The shadow volume is drawn from client memory with its own state.
      SettleLeftGlState();
      if (w != 0.0f) RebuildWorking(scene, mesh, primary, secondary, w, kPlain, light);
      DrawShadowOfMesh(scene, mesh, w != 0.0f ? mesh.working : secondary.triangles, light);
      glDisable(GL_COLOR_MATERIAL);
      glColor4f(1.0f, 1.0f, 1.0f, engine->currentAlpha);
      ForgetTextureState();
      return;
    }
    if (mode == kPlain && !mesh.vertexColours) {
      // Only what the arrays read goes to the stream.
      static std::vector<float> compact;
      count = indexed ? WriteCompactVertices(scene, primary.shared, secondary.shared, secondary.shared.size(), w, compact)
                      : WriteCompactVertices(scene, primary.triangles, secondary.triangles,
                                             std::min(mesh.working.size(), secondary.triangles.size()), w,
                                             compact);
      if (count != 0) base = UploadCompact(mesh, compact);
      layout = &kCompactLayout;
    } else {
      RebuildWorking(scene, mesh, primary, secondary, w, mode, light);
      vertices = &mesh.working;
    }
  }
  if (layout == &kRecordLayout) {
    count = vertices->size();
    if (count != 0) base = UploadVertices(mesh, *vertices, direct && mix.secondary == 0);
  }
  if (count == 0) return;

  // Every mesh is drawn with colour material on from white, so its lit
  // colour does not depend on what was drawn before.
  UseObjectColourMaterial(engine->currentAlpha);
  SetUpTextures(scene, mesh, textures, mode, base, *layout);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  ApplySlotMatrix(scene);
  DrawArrays(scene, base, count, *layout, indexed ? &mesh : nullptr);
  if (mode == kCel && scene.cullingMode != 0) DrawOutline(scene, mesh, primary, slot);
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  // The arrays, buffers and colour material stay set for the next object;
  // the units' textures were bound without the texture binder.
  ForgetTextureState();
}

}  // namespace

void DrawObjectInternal(Int n, Int a, Int b, Num t, bool interpolate) {
  Zezazaza3D* scene = ReadySceneForObjects();
  if (scene == nullptr || n < 0 || n >= kObjectCount) return;
  ObjectEntry& entry = scene->objects[static_cast<size_t>(n)];
  if (entry.meshes.empty()) return;
  if (entry.world != 0) {
    auto named = [&entry](Int index) {
      return index >= 0 && static_cast<size_t>(index) < entry.textures.size() ? entry.textures[static_cast<size_t>(index)]
                                                                               : 0u;
    };
    for (MeshObjectX& mesh : entry.meshes) {
      DrawMesh(*scene, mesh, a, b, t, interpolate, {named(mesh.textureA), named(mesh.textureB)});
    }
    return;
  }
  const bool mipmapped = scene->mipmapVariant != 0;
  const TextureNames textures{SpriteTexture(scene->objectTextures[0], mipmapped),
                              SpriteTexture(scene->objectTextures[1], mipmapped)};
  DrawMesh(*scene, entry.meshes[0], a, b, t, interpolate, textures);
}

}  // namespace vnt

void DrawObject(Int n, Int frame) { vnt::DrawObjectInternal(n, frame, frame, 0.0, false); }

void DrawObjectAnimated(Int n, Int frameA, Int frameB, Num t, Int interpolate) {
  vnt::DrawObjectInternal(n, frameA, frameB, t, interpolate != 0);
}
