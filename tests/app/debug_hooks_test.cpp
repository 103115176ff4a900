/*
 * Checks the breakpoint line format and that SetSourcePosition fills currentModule and
 * currentLine. Also checks that Assert returns for a nonzero value but for zero ends the process
 * with code 0, reporting error 21 at the set line.
 */
#include "app/debug_hooks.h"

#include <gtest/gtest.h>

#include "base/runtime_state.h"

namespace {

TEST(DebugHooks, BreakpointLineIsLowerCaseHex) {
  struct Case {
    Int position;
    const char* line;
  };
  // Negative positions show as 32-bit two's complement: -256 is ffffff00.
  for (const Case& c : {Case{255, "BPff"}, Case{0, "BP0"}, Case{-1, "BPffffffff"}, Case{-256, "BPffffff00"},
                        Case{0x7FFFFFFF, "BP7fffffff"}, Case{4096, "BP1000"}}) {
    EXPECT_STREQ(vnt::BreakpointLine(c.position).CStr(), c.line) << c.position;
  }
}

TEST(DebugHooks, SourcePositionAndAssertPassing) {
  SetSourcePosition(3, 44);
  EXPECT_EQ(currentModule, 3);
  EXPECT_EQ(currentLine, 44);
  Assert(5);  // returns
  SUCCEED();
}

TEST(DebugHooksDeathTest, AssertZeroEndsWithError21) {
  SetSourcePosition(0, 30);
  EXPECT_EXIT(Assert(0), testing::ExitedWithCode(0), "errorCode=21 errorLine=30");
}

}  // namespace
