/*
 * One file-wide record holds the single drawer's state left set; each call clears the record
 * before calling back, so a callback that re-enters finds nothing pending.
 */
#include "gfx2d/left_gl_state.h"

namespace vnt {

namespace {
LeftGlState left;
}  // namespace

void LeaveGlStateSet(const LeftGlState& state) {
  // The same drawer recording again is simply recorded anew, with nothing put back.
  if (left.settle != nullptr && left.settle != state.settle) SettleLeftGlState();
  left = state;
}

void SettleLeftGlState() {
  if (left.settle == nullptr) return;
  const LeftGlState settling = left;
  left = LeftGlState{};
  settling.settle();
}

void ForgetLeftGlState() {
  const LeftGlState forgetting = left;
  left = LeftGlState{};
  if (forgetting.forget != nullptr) forgetting.forget();
}

}  // namespace vnt
