/*
 * Checks the text commands on fixed inputs: searching, replacing, case mapping and comparison,
 * character codes, number lengths and formatting, splitting into an array, Blowfish hex encryption
 * and decryption, and the copy returned for the command line. Results come back as DynString,
 * which S turns into std::string so that gtest can compare and print them.
 */
#include "text/string_commands.h"

#include <gtest/gtest.h>

#include <string>

#include "base/runtime_state.h"

namespace {

// Copies by length rather than up to a terminator, so zero bytes inside a DynString are kept.
std::string S(const DynString& s) { return std::string(s.data, s.length); }

TEST(TextCommands, FindText) {
  struct Case {
    const char *text, *pattern;
    Int start, expected;
  };
  // FindText returns a zero-based index or -1. A start past the last possible match or past the
  // end gives -1, an empty pattern matches at the start itself, even at the end (5 for "hello"),
  // and matching is case-sensitive ("ABC" is found at 3, not 0).
  for (const Case& c : {Case{"hello", "lo", 0, 3}, Case{"hello", "lo", 3, 3}, Case{"hello", "lo", 4, -1},
                        Case{"hello", "lo", 9, -1}, Case{"hello", "l", 0, 2}, Case{"hello", "", 2, 2},
                        Case{"hello", "", 5, 5}, Case{"hello", "x", -1, -1}, Case{"abcABC", "ABC", 0, 3},
                        Case{"", "a", 0, -1}}) {
    EXPECT_EQ(FindText(c.text, c.pattern, c.start), c.expected) << c.text << " / " << c.pattern << " from " << c.start;
  }
}

TEST(TextCommands, ReplaceText) {
  struct Case {
    const char *text, *pattern, *replacement, *expected;
  };
  // Matches are replaced left to right without rescanning inserted text, so "a" to "aa" doubles
  // each a once. Overlapping matches are not both taken: removing "ana" from "banana" leaves
  // "bna". An empty pattern leaves the text unchanged.
  for (const Case& c : {Case{"banana", "a", "aa", "baanaanaa"}, Case{"banana", "an", "AN", "bANANa"},
                        Case{"banana", "ana", "", "bna"}, Case{"aaa", "a", "b", "bbb"}, Case{"abc", "", "x", "abc"},
                        Case{"abc", "z", "y", "abc"}, Case{"", "a", "b", ""}}) {
    EXPECT_EQ(S(ReplaceText(c.text, c.pattern, c.replacement)), c.expected) << c.text;
  }
}

TEST(TextCommands, CaseCharactersAndLengths) {
  // Only ASCII letters change case; a byte above 127 passes through unchanged.
  EXPECT_EQ(S(ToUpperText("abc\xE4z1")), "ABC\xE4Z1");
  EXPECT_EQ(S(ToLowerText("ABC\xC4Z1")), "abc\xC4z1");
  EXPECT_LT(CompareNoCase("apple", "BANANA"), 0);
  EXPECT_EQ(CompareNoCase("Hello", "hELLO"), 0);
  EXPECT_GT(CompareNoCase("b", "A"), 0);
  EXPECT_GT(CompareNoCase("A", "_"), 0) << "letters compare lowered: a (97) after _ (95)";
  // An empty text has code 0; otherwise only the first byte counts.
  EXPECT_EQ(CharCode(""), 0);
  EXPECT_EQ(CharCode("\xC8x"), 200) << "unsigned";
  // CharText(0) is a one-byte text holding a zero byte, not an empty text.
  EXPECT_EQ(CharText(0).length, 1u);
  EXPECT_EQ(CharText(0).data[0], '\0');
  EXPECT_EQ(S(CharText(65)), "A");
  EXPECT_EQ(S(CharText(321)), "A") << "the low byte";
  // Lengths are those of the printed form: 3.0 prints as "3", and the minus sign of -12 counts.
  EXPECT_EQ(NumTextLength(1.5), 3);
  EXPECT_EQ(NumTextLength(3.0), 1);
  EXPECT_EQ(IntTextLength(-12), 3);
}

TEST(TextCommands, FormatNumber) {
  struct Case {
    Num width, decimals, value;
    const char* expected;
  };
  // A positive width pads on the left and a negative one on the right. Fractional width and
  // decimals are truncated (3.9 and 1.9 become 3 and 1), and negative decimals count as 0, so 9.7
  // becomes "10" in four places. The halves 2.5 and 1.25 round to even.
  for (const Case& c : {Case{8, 2, 3.14159, "    3.14"}, Case{0, 0, 2.5, "2"}, Case{-6, 1, 1.25, "1.2   "},
                        Case{3.9, 1.9, 7, "7.0"}, Case{4, -3, 9.7, "  10"}}) {
    EXPECT_EQ(S(FormatNumber(c.width, c.decimals, c.value)), c.expected) << c.width << " " << c.decimals;
  }
  const DynString wide = FormatNumber(500, 2, 1);
  EXPECT_EQ(wide.length, 127u) << "never past the 128-byte buffer";
  EXPECT_EQ(FormatNumber(8, 200, 1).length, 127u);
}

TEST(TextCommands, SplitText) {
  DynArray<DynString> parts;
  // Dim(10) gives ten slots first, so the DimSize checks show SplitText resizes the array to the
  // piece count. Any character of the set splits, empty pieces are dropped, and an empty set
  // yields the whole text as one piece.
  parts.Dim(10);
  EXPECT_EQ(SplitText("a,,b;", parts, ",;"), 2);
  ASSERT_EQ(parts.DimSize(0), 2);
  EXPECT_EQ(S(parts.At(0)), "a");
  EXPECT_EQ(S(parts.At(1)), "b");
  EXPECT_EQ(SplitText(";;;", parts, ",;"), 0);
  EXPECT_EQ(parts.DimSize(0), 0);
  EXPECT_EQ(SplitText("one two  three", parts, " "), 3);
  EXPECT_EQ(S(parts.At(2)), "three");
  EXPECT_EQ(SplitText("abc", parts, ""), 1);
}

TEST(TextCommands, EncryptAndDecrypt) {
  const DynString key("secret key");
  const DynString nine("nine char");
  // The 9 bytes fill two 8-byte blocks, 16 bytes, written as 32 lower-case hex digits.
  const DynString hex = EncryptText(key, nine);
  EXPECT_EQ(hex.length, 32u) << "a 9-byte text gives two blocks";
  EXPECT_EQ(S(hex).find_first_not_of("0123456789abcdef"), std::string::npos) << S(hex);
  DynString upper = ToUpperText(hex);
  EXPECT_EQ(S(DecryptText(key, upper)), "nine char");
  EXPECT_EQ(S(upper), S(hex)) << "the argument is lower-cased in place";
  EXPECT_NE(S(EncryptText("other key", nine)), S(hex));
  EXPECT_EQ(S(EncryptText(key, "12345678")).size(), 16u) << "exactly one block";
  EXPECT_EQ(EncryptText(key, "").length, 0u);

  // Whole blocks decrypt; a stray tail after them is left out.
  for (const char* tail : {"0", "5", "0123", "0123456789abcde"}) {
    // A tail of 1, 4 or 15 hex digits is no whole block and is ignored.
    EXPECT_EQ(S(DecryptText(key, hex + tail)), "nine char") << "tail " << tail;
  }
  const DynString oneBlock = EncryptText(key, "12345678");
  EXPECT_EQ(S(DecryptText(key, oneBlock + "abcd")), "12345678") << "20 digits: one whole block";

  // Defined answers for less than one block of hex, text that is not hex, or no key.
  for (const char* bad : {"abc", "0123456789abcde", "zz23456789abcdef", "0123456789abcdef0z", ""}) {
    // Fewer than 16 digits, a non-hex digit in a block or even in the tail, and empty input all
    // give an empty result.
    EXPECT_EQ(DecryptText(key, DynString(bad)).length, 0u) << bad;
  }
  EXPECT_EQ(EncryptText("", nine).length, 0u);
  EXPECT_EQ(DecryptText(DynString(), hex).length, 0u);
}

TEST(TextCommands, CommandLineIsACopy) {
  // commandLine is shared runtime state; CommandLine returns a copy, so appending to it changes
  // neither the global nor later results.
  commandLine = "/games/run level2";
  DynString copy = CommandLine();
  copy += "x";
  EXPECT_EQ(S(commandLine), "/games/run level2");
  EXPECT_EQ(S(CommandLine()), "/games/run level2");
}

}  // namespace
