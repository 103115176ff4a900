#include "gfx3d/shaders.h"

#include "core/engine.h"
#include "core/gl_extensions.h"

namespace vnt {

void ShadersOff() {
  if (engine != nullptr && engine->glReady != 0 && glExt.glUseProgramObjectARB != nullptr) {
    FlushDrawing(*engine);
    glExt.glUseProgramObjectARB(0);
  }
}

}  // namespace vnt
