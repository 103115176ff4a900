// The object-transform stack as the program fills it: a slot per nesting
// level, each composed lazily from its parent (see ComputeSlotMatrix).
#include "gfx3d/scene3d.h"
#include "gfx3d/scene_commands.h"

using namespace vnt;

namespace {

// currentSlot stays within 0..kTransformSlotCount-1, because PushTransform stops at the last slot.
TransformSlot* CurrentSlot() { return scene3d != nullptr ? &scene3d->slots[scene3d->currentSlot] : nullptr; }

// Restarts the current slot from its parent's matrix, without rotations or
// multiplied matrices; translation and scale stay for the caller to set.
TransformSlot* RestartSlot() {
  TransformSlot* slot = CurrentSlot();
  if (slot == nullptr) return nullptr;
  const int index = scene3d->currentSlot;
  // Slot 0 starts from the identity matrix; deeper slots start from the parent's composed matrix.
  slot->start = index == 0 ? IdentityMatrix() : scene3d->slots[index - 1].composed;
  slot->rotationCount = 0;
  slot->matrixCount = 0;
  slot->cacheValid = false;
  return slot;
}

template <typename T>
void MultiplyBy(const DynArray<T>& array) {
  TransformSlot* slot = CurrentSlot();
  // Arrays that are not one-dimensional with 16 elements are ignored, and so are matrices beyond
  // kSlotMatrixCount; clearing cacheValid makes ComputeSlotMatrix recompose the slot.
  if (slot == nullptr || array.dimCount != 1 || array.dim1 != 16) return;
  if (slot->matrixCount >= kSlotMatrixCount) return;
  Matrix4& m = slot->matrices[slot->matrixCount++];
  for (int i = 0; i < 16; ++i) m.m[i] = static_cast<float>(array.At(i));
  slot->cacheValid = false;
}

}  // namespace

void PushTransform() {
  if (scene3d == nullptr || scene3d->currentSlot >= kTransformSlotCount - 1) return;
  // The current level is composed first, so the new level starts from everything set so far; at
  // the last slot the push is ignored.
  const Matrix4 parent = ComputeSlotMatrix(*scene3d);
  StartTransformSlot(scene3d->slots[++scene3d->currentSlot], parent);
}

void PopTransform() {
  if (scene3d == nullptr) return;
  // A pop at level 0 resets the whole stack instead of doing nothing.
  if (scene3d->currentSlot == 0) {
    ResetTransformStack(*scene3d);
  } else {
    --scene3d->currentSlot;
  }
}

void SetTranslation(Num x, Num y, Num z) {
  // RestartSlot runs first, which drops earlier rotations and multiplied matrices but keeps the
  // scale.
  TransformSlot* slot = RestartSlot();
  if (slot == nullptr) return;
  slot->translation[0] = static_cast<float>(x);
  slot->translation[1] = static_cast<float>(y);
  slot->translation[2] = static_cast<float>(z);
}

void SetScale(Num x, Num y, Num z) {
  TransformSlot* slot = RestartSlot();
  if (slot == nullptr) return;
  slot->scale[0] = static_cast<float>(x);
  slot->scale[1] = static_cast<float>(y);
  slot->scale[2] = static_cast<float>(z);
}

void AddRotation(Num angle, Num x, Num y, Num z) {
  TransformSlot* slot = CurrentSlot();
  // Rotations beyond kSlotRotationCount are dropped silently; the others apply in call order once
  // the slot is recomposed.
  if (slot == nullptr || slot->rotationCount >= kSlotRotationCount) return;
  slot->rotations[slot->rotationCount++] = {static_cast<float>(angle), static_cast<float>(x), static_cast<float>(y),
                                            static_cast<float>(z)};
  slot->cacheValid = false;
}

void MultiplyTransform(const DynArray<Num>& matrix) { MultiplyBy(matrix); }
void MultiplyTransform(const DynArray<Int>& matrix) { MultiplyBy(matrix); }
