// The 3D scene: camera, object-transform stack, frustum, lights, fog, the
// shading light with its stencil-shadow pass, object-texture switches and the
// shader slots. One object, created with the Engine; the process exit
// reclaims it. Everything runs on the thread that owns the GL context.
#pragma once

#include <cstddef>
#include <cstdint>

#include <vector>

#include "base/types.h"
#include "gfx3d/object_model.h"

namespace vnt {

class OpenGLZezazaza;

constexpr int kTransformSlotCount = 16;
constexpr int kSlotRotationCount = 16;
constexpr int kSlotMatrixCount = 16;
constexpr int kShaderSlotCount = 255;

// A 4 x 4 float matrix, column-major as GL stores it.
struct Matrix4 {
  float m[16];
};

Matrix4 IdentityMatrix();
// a x b, both column-major.
Matrix4 Multiply(const Matrix4& a, const Matrix4& b);

struct SlotRotation {
  float angle;  // degrees
  float x, y, z;
};

// One level of the object-transform stack.
struct TransformSlot {
  Matrix4 matrices[kSlotMatrixCount];
  int matrixCount = 0;
  SlotRotation rotations[kSlotRotationCount];
  int rotationCount = 0;
  float scale[3] = {1.0f, 1.0f, 1.0f};
  float translation[3] = {0.0f, 0.0f, 0.0f};
  Matrix4 start;      // the parent's matrix when the slot was (re)started
  Matrix4 composed;   // start, multiplied matrices, translation, rotations, scale
  bool cacheValid = true;
};

struct ShaderSlot {
  uint32_t program = 0;
  uint32_t vertexShader = 0;
  uint32_t fragmentShader = 0;
};

// Stencil-shadow volume input: triangles as consecutive vertex triples whose
// positions (three floats) sit `stride` bytes apart, a faces-the-light flag
// per triangle and a silhouette flag per triangle edge (edge k of triangle t,
// flag 3t + k, `silhouetteStride` bytes apart, runs from vertex k to vertex
// (k + 1) mod 3).
struct ShadowVolumeInput {
  const void* positions = nullptr;
  size_t stride = 3 * sizeof(float);
  size_t triangleCount = 0;
  const uint8_t* facesLight = nullptr;
  const uint8_t* silhouetteEdges = nullptr;
  size_t silhouetteStride = 1;
};

class Zezazaza3D {
 public:
  explicit Zezazaza3D(OpenGLZezazaza* engine);
  virtual ~Zezazaza3D() = default;

  // Closes the stencil-shadow pass when one is open (the frame swap, 2D
  // viewports and the scene commands call it).
  void EndShadowPass();

  OpenGLZezazaza* engine;

  std::vector<ObjectEntry> objects;  // kObjectCount entries, by object number

  // Frustum planes (a, b, c, d): right, left, bottom, top, far, near.
  float frustum[6][4] = {};

  TransformSlot slots[kTransformSlotCount];
  int currentSlot = 0;

  // Camera.
  float eye[3] = {0.0f, 0.0f, 0.0f};
  float target[3] = {0.0f, 0.0f, -1.0f};
  float up[3] = {0.0f, 1.0f, 0.0f};
  float nearPlane = 1.0f;
  float farPlane = 1000.0f;
  float cullingConeTangent = 1.0f;
  Matrix4 viewMatrix;

  int8_t cullingMode = 0;
  uint8_t lightMask = 0;

  // The shading light: 1 bump mapping, 2 cel shading, 3 stencil shadows.
  bool shadingLightOn = false;
  uint8_t shadingLightMode = 0;
  float shadingLightPosition[3] = {0.0f, 0.0f, 0.0f};
  float shadingLightColour[3] = {0.0f, 0.0f, 0.0f};

  bool shadowPassOpen = false;
  float textureOffset[2] = {0.0f, 0.0f};
  bool sphereMapping = false;
  Int normalMode = 2;
  Int objectTextures[2] = {-1, -1};
  Int mipmapVariant = 0;  // non-zero: objects bind the mip-mapped sprite textures

  ShaderSlot shaders[kShaderSlotCount];
  Int currentShader = -1;  // -1: the fixed-function pipeline
  bool shaderSupportReportDue = true;
};

extern Zezazaza3D* scene3d;

// Internal operations of the scene, for the object drawer and the collision
// tests. All of them need the scene and a ready GL context; they do nothing
// without them.

// A slot begun anew from its parent's matrix: no rotations, no multiplied
// matrices, scale 1, no translation, its matrix the parent's.
void StartTransformSlot(TransformSlot& slot, const Matrix4& parent);
// Resets the transform stack to slot 0 with the identity matrix.
void ResetTransformStack(Zezazaza3D& scene);
// Makes the current slot's composed matrix valid and returns it.
const Matrix4& ComputeSlotMatrix(Zezazaza3D& scene);
// Computes the current slot's matrix and multiplies it onto the GL modelview.
void ApplySlotMatrix(Zezazaza3D& scene);
// The rotation matrix of `angle` degrees about (x, y, z); identity for an
// axis shorter than 0.0001.
Matrix4 RotationMatrix(float angle, float x, float y, float z);
// The inverse of a column-major 4 x 4 matrix; false when it is singular.
bool InvertMatrix(const double m[16], double out[16]);
// A world-space point in the object space of a slot matrix (through its
// inverse, so scale is undone too); false for a singular matrix.
bool PointToObjectSpace(const Matrix4& slot, const float world[3], float object[3]);
// Reads the frustum planes from the GL projection and modelview matrices.
void ExtractFrustum(Zezazaza3D& scene);
// False as soon as the sphere lies wholly outside one frustum plane.
bool SphereInFrustum(const Zezazaza3D& scene, float x, float y, float z, float radius);

// Sets GL face culling from the scene's culling mode.
void ReapplyCulling(const Zezazaza3D& scene);

// Opens or closes the stencil-shadow pass; nothing when it already is so.
void SetShadowPass(Zezazaza3D& scene, bool on);
// Draws the shadow volume of the triangles away from `light` (object space)
// into the stencil buffer, with caps when `caps` is set.
void DrawShadowVolume(Zezazaza3D& scene, const ShadowVolumeInput& input, const float light[3], bool caps);

// Debug drawing in the current modelview frame; colours are 0x00BBGGRR.
void DrawDebugPoint(Zezazaza3D& scene, const float p[3], float size, Int colour);
void DrawDebugLine(Zezazaza3D& scene, const float a[3], const float b[3], float width, Int colour);
void DrawDebugSphere(Zezazaza3D& scene, const float centre[3], float radius, Int colour, float width);
void DrawDebugBox(Zezazaza3D& scene, const float centre[3], const float axisX[3], const float axisY[3],
                  const float axisZ[3], Int colour, float width);

// The scene when it exists and the GL context is ready, else null. Flushes
// the 2D batch first, so that the caller may change GL state freely.
Zezazaza3D* ReadyScene();
// The same for the object drawer: the 2D batch is drawn, but the GL state the
// previous object left stays set.
Zezazaza3D* ReadySceneForObjects();

}  // namespace vnt
