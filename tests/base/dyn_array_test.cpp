/*
 * Tests DynArray and ExactDynArray, arrays of one to four dimensions in one flat buffer where the
 * first index varies fastest. The tests cover index layout, capacity and inline storage per
 * element type, how Dim clears and Redim keeps the overlap, copies of strings and records, and
 * DimFromList. They also cover errors, which end the program with a code that the binary's quit
 * hook prints: 9 for a bad index, 8 for Push on more than one dimension and 7 for a shape too
 * large. Last, they check GetErrorText's text for each code.
 */
#include "base/dyn_array.h"

#include <gtest/gtest.h>

#include <string>

#include "base/runtime_state.h"
#include "support/quit_reporter.h"

namespace {

struct Point12 {  // a 12-byte record
  Int x, y, colour;
};
struct Spoke32 {  // a 32-byte record
  Num radius, angle, speed, alphaMode;
};

// Each later index is scaled by the product of the earlier sizes; for 2x3x4 at (1,2,3), the slot
// is 1 + 2*2 + 3*(2*3) = 23.
TEST(DynArray, ShapesSlotsAndSizes) {
  struct Case {
    Int d1, d2, d3, d4;
    Int dimCount;
    Int i, j, k, l;  // an element
    int64_t slot;    // where it lives
  };
  for (const Case& c : {
           Case{3, 0, 0, 0, 1, 2, 0, 0, 0, 2},
           Case{2, 3, 0, 0, 2, 1, 2, 0, 0, 1 + 2 * 2},
           Case{2, 3, 4, 0, 3, 1, 2, 3, 0, 1 + 2 * 2 + 3 * 6},
           Case{2, 3, 4, 5, 4, 1, 1, 1, 4, 1 + 2 + 6 + 4 * 24},
       }) {
    DynArray<Num> a;
    a.Dim(c.d1, c.d2, c.d3, c.d4);
    EXPECT_EQ(a.dimCount, c.dimCount);
    EXPECT_EQ(a.DimSize(0), c.d1);
    EXPECT_EQ(a.DimSize(1), c.d2);
    EXPECT_EQ(a.DimSize(2), c.d3);
    EXPECT_EQ(a.DimSize(3), c.d4);
    // Indexes outside 0 to 3 return 0 and do not end the program.
    EXPECT_EQ(a.DimSize(7), 0);
    EXPECT_EQ(a.DimSize(-1), 0);
    EXPECT_EQ(&a.At(c.i, c.j, c.k, c.l) - a.data, c.slot) << c.d1 << "x" << c.d2 << "x" << c.d3 << "x" << c.d4;
  }
  DynArray<Int> three;
  three.Dim(3);
  // On three elements, -1 maps to 3 - 1 = 2; only the first index takes this form.
  EXPECT_EQ(&three.At(-1), &three.At(2)) << "a negative first index counts from the end";
  EXPECT_EQ(&three.At(-3), &three.At(0));
}

TEST(DynArray, CapacityRulesAndInlineStorage) {
  struct Case {
    const char* kind;
    Int count;
    Int capacity;
    bool onHeap;
  };
  // Each lambda builds its array in its own scope and returns only the capacity and the heap flag,
  // so every array is freed before the checks.
  auto num = [](Int n) { DynArray<Num> a; a.Dim(n); return Case{"Num", n, a.capacity, a.OnHeap()}; };
  auto integer = [](Int n) { DynArray<Int> a; a.Dim(n); return Case{"Int", n, a.capacity, a.OnHeap()}; };
  auto exactNum = [](Int n) { ExactDynArray<Num> a; a.Dim(n); return Case{"exact Num", n, a.capacity, a.OnHeap()}; };
  auto exactInt = [](Int n) { ExactDynArray<Int> a; a.Dim(n); return Case{"exact Int", n, a.capacity, a.OnHeap()}; };
  auto text = [](Int n) { DynArray<DynString> a; a.Dim(n); return Case{"DynString", n, a.capacity, a.OnHeap()}; };
  auto bytes = [](Int n) { DynArray<uint8_t> a; a.Dim(n); return Case{"byte", n, a.capacity, a.OnHeap()}; };
  auto records = [](Int n) { DynArray<Point12> a; a.Dim(n); return Case{"record", n, a.capacity, a.OnHeap()}; };
  // The inline room holds 16 Num or 8 Int. The plain array keeps its capacity above the count, so
  // 16 Num move to the heap with 24 and 8 Int with 16. The exact variant uses the count itself: 16
  // stays inline, and 17 goes to the heap with capacity 17.
  const Case expected[] = {
      {"Num", 8, 16, false},       {"Num", 15, 16, false},       {"Num", 16, 24, true},
      {"Int", 7, 8, false},        {"Int", 8, 16, true},         {"exact Num", 16, 16, false},
      {"exact Num", 17, 17, true}, {"exact Int", 8, 8, false},   {"exact Int", 9, 9, true},
      {"DynString", 1, 64, true},  {"DynString", 64, 128, true}, {"byte", 100, 128, true},
      {"record", 63, 64, true},
  };
  // These are paired with the expected rows by position, so both lists must stay in the same
  // order.
  const Case actual[] = {num(8),       num(15),      num(16),      integer(7),   integer(8),
                         exactNum(16), exactNum(17), exactInt(8),  exactInt(9),  text(1),
                         text(64),     bytes(100),   records(63)};
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(actual[i].capacity, expected[i].capacity) << expected[i].kind << " of " << expected[i].count;
    EXPECT_EQ(actual[i].onHeap, expected[i].onHeap) << expected[i].kind << " of " << expected[i].count;
  }
}

TEST(DynArray, DimClearsAndReusesTheBuffer) {
  DynArray<Num> a;
  a.Dim(100);
  a.At(5) = 3.5;
  Num* buffer = a.data;
  // Going smaller reuses the buffer but zeroes it, so At(5) reads 0 and not 3.5.
  a.Dim(10);  // smaller: same buffer, cleared
  EXPECT_EQ(a.data, buffer);
  EXPECT_EQ(a.At(5), 0.0);
  a.Dim(0);
  EXPECT_EQ(a.dimCount, 0);
  EXPECT_EQ(a.DimSize(0), 0);
  a.Dim(-4);
  EXPECT_EQ(a.DimSize(0), 0) << "a negative first dimension gives an empty array";
}

TEST(DynArray, RedimKeepsTheOverlap) {
  DynArray<Num> a;
  a.Dim(3);
  for (Int i = 0; i < 3; ++i) a.At(i) = i + 1;
  a.Redim(5);
  ASSERT_EQ(a.DimSize(0), 5);
  for (Int i = 0; i < 5; ++i) EXPECT_EQ(a.At(i), i < 3 ? i + 1 : 0) << i;
  a.Redim(2);
  ASSERT_EQ(a.DimSize(0), 2);
  EXPECT_EQ(a.At(0), 1);
  EXPECT_EQ(a.At(1), 2);

  // Heap to heap: buffers are swapped, not copied twice.
  DynArray<Num> big;
  big.Dim(40);
  big.At(39) = 9;
  // From 40 to 50 both buffers are on the heap; element 39 must survive the move and the new tail
  // must be zero.
  big.Redim(50);
  EXPECT_EQ(big.At(39), 9);
  EXPECT_EQ(big.At(49), 0);

  // Two dimensions: [i, j] keeps its value where both shapes have it.
  DynArray<Int> grid;
  grid.Dim(3, 3);
  for (Int j = 0; j < 3; ++j)
    for (Int i = 0; i < 3; ++i) grid.At(i, j) = 10 * j + i;
  // Cell (1,2) held 10*2+1 = 21 and exists in both shapes, so it keeps its value; row 3 is new and
  // reads 0.
  grid.Redim(2, 4);
  EXPECT_EQ(grid.At(1, 2), 21);
  EXPECT_EQ(grid.At(0, 3), 0);
  // Only the j = 0 cells remain: At(1) is 10*0 + 1 = 1.
  grid.Redim(2);  // second dimension dropped: row 0 stays
  EXPECT_EQ(grid.dimCount, 1);
  EXPECT_EQ(grid.At(1), 1);

  // Redim(0) clears the shape but keeps the buffer.
  Int* buffer = grid.data;
  const Int capacity = grid.capacity;
  grid.Redim(0);
  EXPECT_EQ(grid.dimCount, 0);
  EXPECT_EQ(grid.DimSize(0), 0);
  EXPECT_EQ(grid.data, buffer);
  EXPECT_EQ(grid.capacity, capacity);
}

TEST(DynArray, StringsPushAndCopies) {
  DynArray<DynString> names;
  EXPECT_EQ(names.data, nullptr) << "no storage before the first Dim";
  names.Push("first");
  ASSERT_EQ(names.DimSize(0), 1);
  names.Push(DynString("second"));
  // Pushing an element of the same array: the pushed value must still be intact if the push
  // reallocates.
  names.Push(names.At(0));  // an element of the array itself
  ASSERT_EQ(names.DimSize(0), 3);
  EXPECT_TRUE(names.At(0) == "first");
  EXPECT_TRUE(names.At(1) == "second");
  EXPECT_TRUE(names.At(2) == "first");
  EXPECT_TRUE(names.At(-1) == "first");

  // The copy gets its own strings, each with its own buffer, as the data pointer check shows.
  DynArray<DynString> copy(names);
  copy.At(0) += "!";
  EXPECT_TRUE(copy.At(0) == "first!");
  EXPECT_TRUE(names.At(0) == "first") << "copies do not share strings";
  EXPECT_NE(copy.At(1).data, names.At(1).data);

  DynArray<DynString> assigned;
  assigned.Dim(100);
  assigned = names;
  EXPECT_EQ(assigned.DimSize(0), 3);
  EXPECT_TRUE(assigned.At(2) == "first");
  // Self-assignment must leave the contents in place.
  assigned = assigned;
  EXPECT_TRUE(assigned.At(1) == "second");

  names.Dim(2);
  EXPECT_EQ(names.At(0).length, 0u) << "Dim empties the strings";
}

TEST(DynArray, RecordsAndLiterals) {
  DynArray<Spoke32> spokes;
  spokes.Dim(9);
  EXPECT_EQ(spokes.At(8).radius, 0.0);
  spokes.At(3) = Spoke32{1, 2, 3, -0.4};
  DynArray<Spoke32> copy = spokes;
  spokes.At(3).angle = 99;
  EXPECT_EQ(copy.At(3).angle, 2);
  EXPECT_EQ(copy.At(3).alphaMode, -0.4);

  DynArray<Int> list;
  // The values fill the first slots in order; any slots past the list's end stay zero.
  list.DimFromList(4, {5, 6, 7, 8});
  EXPECT_EQ(list.DimSize(0), 4);
  EXPECT_EQ(list.At(3), 8);
  list.DimFromList(3, {1});  // a short list leaves the rest zero
  EXPECT_EQ(list.At(0), 1);
  EXPECT_EQ(list.At(2), 0);
}

// Errors end the program; the quit hook of this test binary prints the code.
TEST(DynArrayDeathTest, BadAccessEndsTheProgramWithError9) {
  // Run in a child process by EXPECT_EXIT; the child exits with 0, and the error shows only in the
  // printed errorCode text.
  auto atAfterDim = [](Int d1, Int d2, Int i, Int j) {
    DynArray<Num> a;
    a.Dim(d1, d2);
    a.At(i, j) = 1;
  };
  EXPECT_EXIT(atAfterDim(3, 0, 3, 0), testing::ExitedWithCode(0), "errorCode=9");
  EXPECT_EXIT(atAfterDim(3, 0, -4, 0), testing::ExitedWithCode(0), "errorCode=9");
  EXPECT_EXIT(atAfterDim(2, 3, 0, 3), testing::ExitedWithCode(0), "errorCode=9");
  EXPECT_EXIT(atAfterDim(0, 0, 0, 0), testing::ExitedWithCode(0), "errorCode=9");
  // A 3-element array has no second dimension, so (1,1) would reach slot 1 + 1*3 = 4.
  EXPECT_EXIT(atAfterDim(3, 0, 1, 1), testing::ExitedWithCode(0), "errorCode=9")
      << "an index into an unused dimension would step past the elements";
  // An array that was never dimmed has no storage, and any index is out of bounds.
  EXPECT_EXIT(DynArray<DynString>().At(0), testing::ExitedWithCode(0), "errorCode=9");
}

TEST(DynArrayDeathTest, PushOnTwoDimensionsAndHugeShapes) {
  auto pushOnGrid = [] {
    DynArray<DynString> grid;
    grid.Dim(2, 2);
    grid.Push("x");
  };
  EXPECT_EXIT(pushOnGrid(), testing::ExitedWithCode(0), "errorCode=8");
  auto huge = [] {
    DynArray<Num> a;
    // Ten to the fifteenth elements: the request fails with code 7.
    a.Dim(100000, 100000, 100000);
  };
  EXPECT_EXIT(huge(), testing::ExitedWithCode(0), "errorCode=7");
}

TEST(ErrorText, CodesAndMessages) {
  struct Case {
    Int code;
    const char* text;
  };
  // Every code prints as four zero-padded digits; codes with no text of their own, such as 5, 8,
  // 21 and 42, read "unknown error".
  for (const Case& c : {Case{9, "0009 out of bounds"}, Case{42, "0042 unknown error"}, Case{0, "0000 success"},
                        Case{3, "0003 no such file"}, Case{7, "0007 out of memory"}, Case{8, "0008 unknown error"},
                        Case{20, "0020 out of data"}, Case{21, "0021 unknown error"}, Case{5, "0005 unknown error"}}) {
    errorCode = c.code;
    EXPECT_STREQ(GetErrorText().CStr(), c.text);
  }
  ClearErrorCode();
  EXPECT_EQ(errorCode, 0);
}

}  // namespace
