// GL state a drawer leaves set from one of its draws to the next. The 3D
// object drawer keeps its client arrays, buffer bindings and colour material
// between objects, so a run of objects sets only what changes; it names here
// how to put that state back. FlushDrawing, which every other piece of code
// calls before it touches GL, and the 2D batch before it draws, put it back
// first; a new context makes the drawer forget it (no GL calls).
#pragma once

namespace vnt {

struct LeftGlState {
  void (*settle)() = nullptr;  // puts back the state every other GL user expects
  void (*forget)() = nullptr;  // the context is gone: drop what is known of it
};

// Records that `left` holds GL state set; another drawer's state still left
// set is put back first (one drawer's state at a time).
void LeaveGlStateSet(const LeftGlState& left);
// Puts the left state back, if any.
void SettleLeftGlState();
// The context was made afresh: the drawer forgets its state, nothing is put back.
void ForgetLeftGlState();

}  // namespace vnt
