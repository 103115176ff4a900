// The 2D batch. Sprites, lines, rectangles and pixels append their vertices
// (position, texture coordinates, colour) to one vertex array for as long as
// the GL state they need stays the same: such a stretch is a run, drawn with
// one glDrawArrays when the state changes or when the batch is flushed.
//
// FlushDrawing is the one entry that draws what is pending and leaves GL in
// the state the 2D commands would have left had they drawn one by one (blend
// function, alpha test, current colour, texture binding). Every piece of code
// that reads or changes GL state outside the batch calls it first: the frame
// swap, pixel reads, viewports and projections, polygons, texture uploads and
// deletions, render-target switches, screen mode changes, text, capture, 3D,
// movies and shutdown.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vnt {

class OpenGLZezazaza;

enum class BlendMode : uint8_t { Off, Translucent, Additive };
enum class BatchPrimitive : uint8_t { Triangles, Lines, Points };

// The GL state a run is drawn with.
struct RunState {
  bool textured = false;
  uint32_t texture = 0;  // unit 0's texture name when textured
  int32_t wrap = 0;      // GL_REPEAT or GL_CLAMP_TO_EDGE (textured runs)
  int32_t filter = 0;    // GL_LINEAR or GL_NEAREST (textured runs)
  BlendMode blend = BlendMode::Off;
  bool alphaTest = true;
  bool shifted = false;  // the projection moved by (0.375, 0.375): integer coordinates hit pixel centres
  bool clipSpace = false;  // positions already projected: drawn with an identity projection
  BatchPrimitive primitive = BatchPrimitive::Triangles;

  bool operator==(const RunState& o) const {
    return textured == o.textured && texture == o.texture && wrap == o.wrap && filter == o.filter &&
           blend == o.blend && alphaTest == o.alphaTest && shifted == o.shifted && clipSpace == o.clipSpace &&
           primitive == o.primitive;
  }
  bool operator!=(const RunState& o) const { return !(*this == o); }
};

struct BatchVertex {
  float x, y;
  float u, v;
  float r, g, b, a;
};

class DrawBatch {
 public:
  // Room for `count` more vertices of a run drawn with `run`; a pending run
  // with another state is drawn first. The caller fills all `count`.
  //
  // `sameWhenBlended` says that the command, drawn opaque (blending off),
  // makes exactly the pixels it would make drawn with translucent blending
  // and no alpha test: every fragment's alpha is 1, or 0 where the opaque
  // state's alpha test drops it and blending would leave the pixel as it is.
  // Such a command joins a pending translucent run of otherwise equal state,
  // and a run made only of such commands becomes translucent when a
  // translucent command follows: switching the alpha mode between opaque and
  // translucent before every command then costs no extra draw call.
  BatchVertex* Append(const RunState& run, size_t count, bool sameWhenBlended = false);

  // The blend function and alpha test that the next runs use (set by the
  // alpha mode; the primitives switch the alpha test back on after them).
  void RecordBlend(BlendMode mode, bool alphaTest);
  BlendMode Blend() const { return blend_; }
  bool AlphaTest() const { return alphaTest_; }

  // Draws the pending run and brings GL to the recorded 2D state, with the
  // current colour white at `alpha`; afterwards GL may be changed freely.
  void Flush(float alpha);
  // The recorded 2D state was just set in GL directly (by the 2D state reset).
  void StateSetDirectly(BlendMode mode, bool alphaTest);

  size_t PendingVertices() const { return vertices_.size(); }

  // Projects points of a quad turned by (cosine, sine) about (cx, cy) into clip
  // space the way the fixed-function pipeline would with that rotation and
  // translation on the model-view matrix, so that a batched turned sprite
  // lands on the same pixels and texels as one drawn through the matrix.
  void ProjectTurned(float cx, float cy, float cosine, float sine, const float (&local)[4][2],
                     float (&clip)[4][2]);

 private:
  void DrawRun();
  void Apply(const RunState& run);

  std::vector<BatchVertex> vertices_;
  float projection_[16] = {};  // the 2D projection, read from GL when needed
  bool projectionKnown_ = false;
  bool Joins(const RunState& run, bool sameWhenBlended);

  RunState run_;            // the state of the pending vertices
  bool runSameWhenBlended_ = false;  // every pending command could be drawn blended
  RunState applied_;        // what GL holds, when glKnown_
  bool glKnown_ = false;    // false after a flush: the next run sets its state in full
  bool settled_ = true;     // GL holds the recorded 2D state
  bool arraysOn_ = false;   // the batch's client arrays are enabled
  bool texCoordsOn_ = false;
  BlendMode blend_ = BlendMode::Off;
  bool alphaTest_ = true;
};

// Draws what the 2D batch holds and settles the GL state (see above).
void FlushDrawing(OpenGLZezazaza& engine);
// The same for the process's Engine; nothing when there is none.
void FlushDrawing();

}  // namespace vnt
