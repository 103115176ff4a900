// OpenGL declarations for the runtime (the fixed-function API plus the
// extension entry-point types).
#pragma once

#include <GL/gl.h>
#include <GL/glext.h>
