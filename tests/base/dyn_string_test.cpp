/*
 * Tests DynString, a byte string that stores its length and capacity separately from its
 * terminator. Empty strings share one buffer and own nothing. Reserve grows the capacity in steps
 * of sixteen, while Assign from a C string allocates the length plus one. Numbers print with ten
 * significant digits, and comparison is by byte or, against a number, by numeric value. The tests
 * also cover substrings with clamped bounds, ASCII-only case mapping, embedded NULs, direct buffer
 * writes followed by FixLength, and hex text.
 */
#include "base/dyn_string.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Built from data and length rather than the terminator, so embedded NULs and the stored length
// both show up in comparisons.
std::string Text(const DynString& s) { return std::string(s.data, s.length); }

TEST(DynString, EmptyStringsShareOneBufferAndOwnNothing) {
  DynString a;
  DynString b("");
  DynString c(a);
  EXPECT_EQ(a.capacity, 0u);
  EXPECT_EQ(a.length, 0u);
  EXPECT_STREQ(a.CStr(), "");
  EXPECT_EQ(a.data, b.data);
  EXPECT_EQ(a.data, c.data);

  DynString d("abc");
  d.Assign("");
  EXPECT_EQ(d.data, a.data);
  EXPECT_EQ(d.capacity, 0u);
  d = "xyz";
  d = "";
  EXPECT_EQ(d.data, a.data);
}

TEST(DynString, ReserveGrowsInSixteenByteSteps) {
  struct Case {
    uint32_t reserve;
    uint32_t capacity;
  };
  // The result is the smallest multiple of 16 above the request, leaving room for the terminator:
  // 14 gives 16, 15 gives 32, 31 gives 48, 100 gives 112; 0 allocates nothing.
  for (const Case& c : {Case{0, 0}, Case{1, 16}, Case{14, 16}, Case{15, 32}, Case{16, 32}, Case{31, 48},
                        Case{100, 112}}) {
    DynString s;
    s.Reserve(c.reserve, false);
    EXPECT_EQ(s.capacity, c.capacity) << "Reserve(" << c.reserve << ")";
  }
  // Already large enough: nothing changes, text kept.
  DynString s("hello");
  char* before = s.data;
  s.Reserve(10, true);
  EXPECT_EQ(s.data, before);
  s.Reserve(40, true);
  EXPECT_EQ(s.capacity, 48u);
  EXPECT_EQ(Text(s), "hello");
  // With false the old text is dropped, the buffer starts empty, and the stored length is left as
  // it was.
  s.Reserve(100, false);
  EXPECT_STREQ(s.CStr(), "");
  EXPECT_EQ(s.length, 5u) << "Reserve leaves length to its caller";
}

TEST(DynString, AppendingOneCharacterReallocatesEverySixteen) {
  DynString s;
  int reallocations = 0;
  char* last = s.data;
  // A reallocation happens only when the next character would leave no room for the terminator, so
  // 64 appends pass through capacities 16, 32, 48, 64 and 80.
  for (int i = 0; i < 64; ++i) {
    s += "x";
    if (s.data != last) ++reallocations;
    last = s.data;
    EXPECT_LT(s.length, s.capacity);
  }
  // Capacities 16, 32, 48, 64, 80: one allocation per sixteen characters.
  EXPECT_EQ(reallocations, 5);
  EXPECT_EQ(s.capacity, 80u);
}

TEST(DynString, AssignFromCStringAllocatesExactly) {
  DynString s;
  // Allocates the length plus one: "hello" gets capacity 6.
  s.Assign("hello");
  EXPECT_EQ(s.capacity, 6u);
  EXPECT_EQ(Text(s), "hello");
  // The source points into the string's own buffer, so it must be read before that buffer is
  // freed; "ello" then gets capacity 5.
  s.Assign(s.CStr() + 1);  // its own text: must stay intact
  EXPECT_EQ(Text(s), "ello");
  EXPECT_EQ(s.capacity, 5u);
}

TEST(DynString, NumberToTextWithTenSignificantDigits) {
  struct Case {
    Num value;
    const char* text;
  };
  // Values print with ten significant digits and no trailing zeros, so 1234567.891234 prints as
  // "1234567.891"; values past ten digits switch to exponent form.
  for (const Case& c : {Case{0.0, "0"}, Case{3.0, "3"}, Case{-2.5, "-2.5"}, Case{1.5, "1.5"},
                        Case{1.0 / 3.0, "0.3333333333"}, Case{1234567.891234, "1234567.891"},
                        Case{9876543.210987, "9876543.211"}, Case{1234567890123.0, "1.23456789e+12"}, Case{100.0, "100"}, Case{-0.125, "-0.125"}}) {
    EXPECT_EQ(Text(DynString(c.value)), c.text) << c.value;
  }
  EXPECT_EQ(Text(DynString(0.5f)), "0.5");
  // A number is printed into a buffer reserved for 63 bytes, which the sixteen-step rule rounds up
  // to 80.
  EXPECT_EQ(DynString(2.0).capacity, 80u) << "Reserve(63)";
}

TEST(DynString, IntegerToText) {
  EXPECT_EQ(Text(DynString(Int{-7})), "-7");
  EXPECT_EQ(Text(DynString(Int{0})), "0");
  EXPECT_EQ(Text(DynString(Int{-2147483647 - 1})), "-2147483648");
  // An integer reserves 15 bytes, which rounds up to 32.
  EXPECT_EQ(DynString(Int{5}).capacity, 32u) << "Reserve(15)";
}

TEST(DynString, ConcatenationOfTextAndNumbers) {
  const DynString x("x");
  EXPECT_EQ(Text(x + 1.5), "x1.5");
  EXPECT_EQ(Text(DynString("n") + Int{3}), "n3");
  EXPECT_EQ(Text(Int{3} + x), "3x");
  EXPECT_EQ(Text(2.0 + x), "2x");
  EXPECT_EQ(Text("a" + x + "b"), "axb");
  EXPECT_EQ(Text(x + 0.25f), "x0.25");
  DynString s("ab");
  s += s;  // appending itself
  EXPECT_EQ(Text(s), "abab");
  s += Int{12};
  s += 0.5;
  EXPECT_EQ(Text(s), "abab120.5");
}

TEST(DynString, ComparisonsOfText) {
  const DynString abc("abc");
  EXPECT_TRUE(abc == DynString("abc"));
  EXPECT_TRUE(abc == "abc");
  EXPECT_TRUE(abc < DynString("abd"));
  EXPECT_TRUE(DynString("ab") < abc) << "a proper prefix sorts first";
  EXPECT_TRUE(DynString("B") < DynString("a")) << "byte order, upper case first";
  EXPECT_TRUE(abc >= "abc");
  EXPECT_TRUE(abc != "abC");
  EXPECT_TRUE("abd" > abc);
  EXPECT_FALSE(abc > "abc");
  // Bytes compare as unsigned, so 0xE9 sorts after 'z'.
  EXPECT_TRUE(DynString("\xE9") > DynString("z")) << "bytes compare unsigned";
  EXPECT_EQ(abc.Compare("abd") < 0, true);
  EXPECT_TRUE(DynString() == DynString(""));
}

TEST(DynString, ComparisonsWithNumbers) {
  EXPECT_TRUE(DynString("12") == Int{12});
  EXPECT_TRUE(Int{12} == DynString("12"));
  EXPECT_TRUE(DynString("1.50") == 1.5);
  // Text that is not a number counts as 0 in comparisons with numbers.
  EXPECT_TRUE(DynString("x") == Int{0});
  EXPECT_TRUE(DynString("x") == 0.0);
  // Leading spaces are skipped and trailing text is ignored.
  EXPECT_TRUE(DynString("  42abc") == Int{42});
  EXPECT_TRUE(DynString("9") < 10.0) << "numeric, not text, order";
  EXPECT_TRUE(10.0 > DynString("9"));
  EXPECT_TRUE(DynString("2.5") == Int{2}) << "atoi reads 2";
  EXPECT_FALSE(DynString("2.5") > 2.5);
  EXPECT_EQ(DynString("3").CompareNumber(5.0), -1);
  EXPECT_EQ(DynString("5").CompareNumber(Int{5}), 0);
  EXPECT_EQ(DynString("7").CompareNumber(Int{5}), 1);
  EXPECT_DOUBLE_EQ(DynString(" -3.25e1z").ToNum(), -32.5);
  EXPECT_EQ(DynString("-17 apples").ToInt(), -17);
}

TEST(DynString, Substrings) {
  const DynString hello("hello");
  struct Case {
    Int start;
    Int count;
    const char* text;
  };
  // A negative count runs to the end. A start that is negative or at or past the end gives "". The
  // largest Int values must not overflow.
  for (const Case& c : {Case{0, 5, "hello"}, Case{1, 3, "ell"}, Case{3, 100, "lo"}, Case{2, -1, "llo"},
                        Case{5, 1, ""}, Case{-1, 2, ""}, Case{0, 0, ""}, Case{9, -1, ""},
                        Case{2147483647, 2147483647, ""}}) {
    const DynString part(hello, c.start, c.count);
    EXPECT_EQ(Text(part), c.text) << "start " << c.start << " count " << c.count;
  }
  EXPECT_EQ(DynString(DynString(), 0, -1).capacity, 0u);
}

TEST(DynString, CaseMappingTouchesAsciiOnly) {
  // Only the ASCII letters change; the bytes 0xC4 and 0xE4 keep their values.
  DynString s("Hello \xC4\xE4 World 123");
  s.ToUpper();
  EXPECT_EQ(Text(s), "HELLO \xC4\xE4 WORLD 123");
  s.ToLower();
  EXPECT_EQ(Text(s), "hello \xC4\xE4 world 123");
  DynString t("MiXeD");
  EXPECT_EQ(Text(t.Lowered()), "mixed");
  EXPECT_EQ(Text(t), "MiXeD");
}

TEST(DynString, EmbeddedNulsSurviveCopiesAndAppend) {
  DynString s;
  // After writing into the buffer directly, the caller sets the length itself.
  char* buffer = s.GetBuffer(5);
  std::memcpy(buffer, "a\0b\0c", 6);
  s.length = 5;  // a direct write with embedded NULs sets the length itself
  const DynString copy(s);
  EXPECT_EQ(copy.length, 5u);
  EXPECT_EQ(std::memcmp(copy.data, "a\0b\0c", 5), 0);
  DynString joined("x");
  joined += s;
  EXPECT_EQ(joined.length, 6u);
  EXPECT_EQ(std::memcmp(joined.data, "xa\0b\0c", 6), 0);
  EXPECT_TRUE(copy == s);
  EXPECT_FALSE(copy == DynString("a")) << "content equality sees past the NUL";
  EXPECT_EQ(s.Length(), 1u) << "Length() stops at the first NUL";
}

TEST(DynString, FixLengthTruncateAndTrimControlTail) {
  DynString s;
  std::strcpy(s.GetBuffer(20), "abc");
  s.FixLength();
  EXPECT_EQ(s.length, 3u);

  // A write that fills the buffer without a terminator is cut at capacity - 1.
  DynString full;
  char* b = full.GetBuffer(14);
  // The whole buffer is filled with no terminator; FixLength cuts the text at capacity - 1 and
  // writes the NUL there.
  std::memset(b, 'z', full.capacity);
  full.FixLength();
  EXPECT_EQ(full.length, full.capacity - 1);
  EXPECT_EQ(full.data[full.length], '\0');

  DynString t("abcdef");
  t.Truncate(3);
  EXPECT_EQ(Text(t), "abc");
  // A negative cut or one at the capacity is beyond the text and leaves it unchanged.
  t.Truncate(-1);
  t.Truncate(static_cast<Int>(t.capacity));
  EXPECT_EQ(Text(t), "abc");

  DynString line("text\r\n\t\x01\xFF\x80");
  // The tab, the control bytes and the high bytes 0xFF and 0x80 all go, and the cut stops at 't'.
  line.TrimControlTail();
  EXPECT_EQ(Text(line), "text");
  DynString only("\r\n");
  only.TrimControlTail();
  EXPECT_EQ(only.length, 0u);
}

TEST(DynString, HexText) {
  const unsigned char bytes[] = {0x00, 0x7F, 0xAB, 0xFF};
  // Each byte becomes two hex digits, with the flag choosing upper or lower case.
  EXPECT_EQ(Text(DynString(bytes, 4, true)), "007FABFF");
  EXPECT_EQ(Text(DynString(bytes, 4, false)), "007fabff");
  EXPECT_EQ(DynString(bytes, 0, true).capacity, 0u);
}

TEST(DynString, DestroyingTwiceIsHarmless) {
  alignas(DynString) unsigned char storage[sizeof(DynString)];
  // Placement new into local storage keeps an automatic destructor from running a third time.
  auto* s = new (storage) DynString("owned text");
  s->~DynString();
  s->~DynString();  // would free the buffer twice if the first left it behind
  SUCCEED();
}

}  // namespace
