// The 3D scene object. Created with the Engine; the process exit reclaims it.
#pragma once

#include "core/types.h"

namespace vnt {

class OpenGLZezazaza;

class Zezazaza3D {
 public:
  explicit Zezazaza3D(OpenGLZezazaza* engine) : engine(engine) {}
  virtual ~Zezazaza3D() = default;

  // Closes the stencil-shadow pass when one is open.
  void EndShadowPass() { shadowPassOpen = false; }

  OpenGLZezazaza* engine;
  bool shadowPassOpen = false;
  Int mipmapVariant = 0;  // non-zero: objects bind the mip-mapped sprite textures
};

extern Zezazaza3D* scene3d;

}  // namespace vnt
