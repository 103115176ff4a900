#include "gfx3d/scene3d.h"

namespace vnt {

Zezazaza3D* scene3d = nullptr;

}  // namespace vnt
