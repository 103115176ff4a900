// Lights (eight GL lights and the shading light), fog, face culling and the
// switches the object drawer reads: texture offset, sphere mapping, normal
// mode and the current object textures.
#include <cmath>

#include "base/gl.h"
#include "base/project_settings.h"
#include "gfx2d/engine.h"
#include "gfx2d/sprite_binding.h"
#include "gfx2d/texture_binder.h"
#include "gfx3d/scene3d.h"
#include "gfx3d/scene_commands.h"
#include "gfx3d/shaders.h"

using namespace vnt;

namespace {

// Colours of the marker point and spot direction line drawn for a light in debug mode, packed red
// in the low byte.
constexpr Int kLightMarkerColour = 0x80C8FF;
constexpr Int kSpotDirectionColour = 0x6CAAE1;

// One byte of a packed colour scaled to [0, 1]. For example, shift 16 of 0xFF0000 gives 1.0.
float Channel(Int colour, int shift) { return static_cast<float>((colour >> shift) & 255) / 255.0f; }

// -v normalised, or -v as it is when its squared length is below 1e-7.
void NormalisedOrAsIs(const float v[3], float out[3]) {
  const float squared = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
  // A near-zero vector is divided by 1, so a zero direction stays zero instead of turning into
  // NaN.
  const float length = squared < 0.0000001f ? 1.0f : std::sqrt(squared);
  for (int i = 0; i < 3; ++i) out[i] = v[i] / length;
}

// Negative light numbers feed the shader's light instead of a GL light. The colour is stored as 0
// to 1 channels. The light is off only when the cut-off is within 0.00001 of zero.
void SetShadingLight(Zezazaza3D& scene, Int number, Int colour, const float position[3], float cutoff) {
  for (int i = 0; i < 3; ++i) scene.shadingLightPosition[i] = position[i];
  scene.shadingLightColour[0] = Channel(colour, 0);
  scene.shadingLightColour[1] = Channel(colour, 8);
  scene.shadingLightColour[2] = Channel(colour, 16);
  scene.shadingLightOn = std::fabs(cutoff) >= 0.00001f;
  // Number -1 gives mode 1, -3 gives mode 3, and any other negative number gives mode 2 (e.g. -2
  // or -7). Only mode 3 also switches the shadow pass.
  scene.shadingLightMode = number == -1 ? 1 : number == -3 ? 3 : 2;
  if (scene.shadingLightMode == 3) SetShadowPass(scene, scene.shadingLightOn);
}

void PlaceLight(Zezazaza3D& scene, Int number, Int colour, const float position[3], const float direction[3],
                float cutoff, bool debugDrawing) {
  // Only the low three bits pick the GL light, so light 9 drives GL_LIGHT1 and 8 drives GL_LIGHT0.
  const int index = number & 7;
  const GLenum light = GL_LIGHT0 + static_cast<GLenum>(index);
  // A cut-off of exactly 0 turns the light off and clears its bit. GL lighting goes off only once
  // no bit is left.
  if (cutoff == 0.0f) {
    glDisable(light);
    scene.lightMask = static_cast<uint8_t>(scene.lightMask & ~(1u << index));
    if (scene.lightMask == 0) glDisable(GL_LIGHTING);
    return;
  }
  glEnable(GL_LIGHTING);
  glEnable(light);
  scene.lightMask = static_cast<uint8_t>(scene.lightMask | (1u << index));
  glColorMaterial(GL_FRONT_AND_BACK, GL_DIFFUSE);

  const GLfloat diffuse[4] = {Channel(colour, 0), Channel(colour, 8), Channel(colour, 16), 1.0f};
  static constexpr GLfloat kNoSpecular[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  // An all-zero position together with an all-zero direction makes a head light: a directional
  // light along +z with w = 0 and no spot cone.
  const bool headLight = position[0] == 0.0f && position[1] == 0.0f && position[2] == 0.0f && direction[0] == 0.0f &&
                         direction[1] == 0.0f && direction[2] == 0.0f;
  // Only cut-offs up to 90 make a spot. Values above 90, except exactly 180, give a plain point
  // light, e.g. 120 → point, 45 → spot.
  const bool spot = !headLight && cutoff != 180.0f && cutoff <= 90.0f;
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLightfv(light, GL_DIFFUSE, diffuse);
  if (headLight) {
    static constexpr GLfloat kTowardsViewer[4] = {0.0f, 0.0f, 1.0f, 0.0f};
    glLightfv(light, GL_POSITION, kTowardsViewer);
    glLightfv(light, GL_SPECULAR, kNoSpecular);
    glLightf(light, GL_SPOT_CUTOFF, 180.0f);
  } else if (cutoff == 180.0f) {
    const float towards[3] = {-direction[0], -direction[1], -direction[2]};
    float normalised[3];
    NormalisedOrAsIs(towards, normalised);
    const GLfloat homogeneous[4] = {normalised[0], normalised[1], normalised[2], 0.0f};
    glLightf(light, GL_SPOT_CUTOFF, 180.0f);
    glLightfv(light, GL_POSITION, homogeneous);
    glLightfv(light, GL_SPECULAR, kNoSpecular);
  } else if (!spot) {
    const GLfloat point[4] = {position[0], position[1], position[2], 1.0f};
    glLightf(light, GL_SPOT_CUTOFF, 180.0f);
    glLightfv(light, GL_POSITION, point);
    glLightfv(light, GL_SPECULAR, kNoSpecular);
  } else {
    const GLfloat point[4] = {position[0], position[1], position[2], 1.0f};
    float normalised[3];
    NormalisedOrAsIs(direction, normalised);
    glLightf(light, GL_SPOT_CUTOFF, cutoff);  // a negative cut-off goes to GL as it is
    glLightfv(light, GL_POSITION, point);
    glLightfv(light, GL_SPOT_DIRECTION, normalised);
    // Only spots get a specular term, equal to their diffuse colour. All other kinds set black
    // specular.
    glLightfv(light, GL_SPECULAR, diffuse);
  }
  glPopMatrix();

  // Markers are drawn only on request (SetLight asks for them, SetCameraLight does not) and only
  // in debug mode. A spot also gets a 500-unit line along its normalised direction.
  if (!debugDrawing || ProjectSettings.debugMode == 0) return;
  DrawDebugPoint(scene, position, 40.0f, kLightMarkerColour);
  if (spot) {
    float normalised[3];
    NormalisedOrAsIs(direction, normalised);
    const float end[3] = {position[0] + 500.0f * normalised[0], position[1] + 500.0f * normalised[1],
                          position[2] + 500.0f * normalised[2]};
    DrawDebugLine(scene, position, end, 3.0f, kSpotDirectionColour);
  }
}

void ApplyCulling(const Zezazaza3D& scene) {
  // Mode 0 turns culling off. A negative mode makes counter-clockwise faces front, a positive one
  // clockwise.
  if (scene.cullingMode == 0) {
    glDisable(GL_CULL_FACE);
    return;
  }
  glFrontFace(scene.cullingMode < 0 ? GL_CCW : GL_CW);
  glEnable(GL_CULL_FACE);
}

}  // namespace

namespace vnt {

// Re-issues culling from the mode stored in the scene, so the GL state can be restored after other
// code has changed it.
void ReapplyCulling(const Zezazaza3D& scene) { ApplyCulling(scene); }

}  // namespace vnt

void SetLight(Num number, Int colour, Num x, Num y, Num z, Num dx, Num dy, Num dz, Num cutoff) {
  Zezazaza3D* scene = ReadyScene();
  if (scene == nullptr) return;
  // The light number is converted with NumToInt. Negative results go to the shader's light and all
  // others to the eight GL lights.
  const Int n = NumToInt(number);
  const float position[3] = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
  const float direction[3] = {static_cast<float>(dx), static_cast<float>(dy), static_cast<float>(dz)};
  if (n < 0) {
    SetShadingLight(*scene, n, colour, position, static_cast<float>(cutoff));
    return;
  }
  PlaceLight(*scene, n, colour, position, direction, static_cast<float>(cutoff), true);
}

void SetCameraLight(Num number, Int colour) {
  Zezazaza3D* scene = ReadyScene();
  if (scene == nullptr) return;
  const Int n = NumToInt(number);
  // The light sits at the eye and points at the origin. Its cut-off of 180 makes a GL light
  // directional, shining from the eye towards the origin.
  const float direction[3] = {-scene->eye[0], -scene->eye[1], -scene->eye[2]};
  if (n < 0) {
    SetShadingLight(*scene, n, colour, scene->eye, 180.0f);
    return;
  }
  PlaceLight(*scene, n, colour, scene->eye, direction, 180.0f, false);
}

void SetFog(Int colour, Num mode, Num start, Num end) {
  Zezazaza3D* scene = ReadyScene();
  if (scene == nullptr) return;
  // A colour of -1 only turns fog off. The other settings stay as they were.
  if (colour == -1) {
    glDisable(GL_FOG);
    return;
  }
  glEnable(GL_FOG);
  auto startF = static_cast<float>(start), endF = static_cast<float>(end);
  // Any nonzero mode means exponential fog with density `start`. Start and end are still passed on
  // below.
  if (NumToInt(mode) != 0) {
    glFogi(GL_FOG_MODE, GL_EXP);
    glFogf(GL_FOG_DENSITY, startF);
  } else {
    glFogi(GL_FOG_MODE, GL_LINEAR);
    // Linear fog with both bounds 0 spans the scene's near to far plane.
    if (startF == 0.0f && endF == 0.0f) {
      startF = scene->nearPlane;
      endF = scene->farPlane;
    }
  }
  glFogf(GL_FOG_START, startF);
  glFogf(GL_FOG_END, endF);
  const GLfloat fogColour[4] = {Channel(colour, 0), Channel(colour, 8), Channel(colour, 16), 0.0f};
  glFogfv(GL_FOG_COLOR, fogColour);
}

void SetCulling(Num mode) {
  Zezazaza3D* scene = ReadyScene();
  if (scene == nullptr) return;
  const Int m = NumToInt(mode);
  // Only the sign of the mode is kept: -5 becomes -1 and 3 becomes 1.
  scene->cullingMode = static_cast<int8_t>(m < 0 ? -1 : m > 0 ? 1 : 0);
  ApplyCulling(*scene);
}

// Stored for the object drawer only. Nothing reaches GL here.
void SetTextureOffset(Num du, Num dv) {
  if (scene3d == nullptr) return;
  scene3d->textureOffset[0] = static_cast<float>(du);
  scene3d->textureOffset[1] = static_cast<float>(dv);
}

void SetSphereMapping(Num on) {
  if (scene3d != nullptr) scene3d->sphereMapping = NumToInt(on) != 0;
}

void SetNormalMode(Num mode) {
  if (scene3d == nullptr) return;
  // The remainder is taken non-negative, so the mode is always 0, 1 or 2.
  const Int remainder = NumToInt(mode) % 3;
  // For example, -4 % 3 is -1, which becomes 2. 7 gives 1.
  scene3d->normalMode = remainder < 0 ? remainder + 3 : remainder;
}

void SetObjectTextures(Num first, Num second) {
  // Objects drawn before keep their arrays set: this binds textures only.
  Zezazaza3D* scene = ReadySceneForObjects();
  if (scene == nullptr) return;
  scene->objectTextures[0] = NumToInt(first);
  scene->objectTextures[1] = NumToInt(second);
  // Both numbers are stored and bound at once, and the shader's texture-unit uniforms are updated
  // to match.
  BindSprites(*engine, scene->objectTextures[0], scene->objectTextures[1], scene->mipmapVariant != 0);
  SetTextureUnitUniforms(*scene);
}

void SetTextureMipmapping(Num on) {
  // Stored only. It takes effect at the next object texture bind.
  if (scene3d != nullptr) scene3d->mipmapVariant = NumToInt(on) != 0 ? 1 : 0;
}

void ResetObjectTextures() {
  if (scene3d == nullptr) return;
  // Both slots go back to -1 (none) and mipmapping off.
  scene3d->objectTextures[0] = scene3d->objectTextures[1] = -1;
  scene3d->mipmapVariant = 0;
}
