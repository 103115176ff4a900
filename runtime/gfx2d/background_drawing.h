// Drawing one of the Engine's background sets.
#pragma once

namespace vnt {

class OpenGLZezazaza;

// Draws a background set from the top-left corner; nothing when the set is empty.
void DrawBackground(OpenGLZezazaza& engine, int set);

}  // namespace vnt
