// Shader programs of the 3D engine.
#pragma once

namespace vnt {

// Back to the fixed-function pipeline.
void ShadersOff();

}  // namespace vnt
