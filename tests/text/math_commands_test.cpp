/*
 * Checks the numeric commands against fixed inputs and expected outputs. It covers degree-based
 * trigonometry, remainders, absolute values and extremes, box overlap, the seeded random commands
 * and their ISAAC generator, the Blowfish block cipher, and the data list that the ReadData
 * commands consume. The random tests share one generator state, so each sequence begins with
 * SeedRandom. The data list tests rely on RestoreData making a list current and on each read
 * advancing that list's position.
 */
#include "text/math_commands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "text/blowfish.h"
#include "text/data_list.h"
#include "text/isaac_random.h"

namespace {

// Each case carries a label so that a failing EXPECT_NEAR names the call; 1e-12 absorbs
// floating-point rounding.
TEST(MathCommands, DegreesAndRemainders) {
  struct Case {
    const char* what;
    Num actual, expected;
  };
  // ACosDeg(2) and ACosDeg(-2) expect 0 and 180, so arguments outside -1..1 give an end angle
  // rather than NaN, unlike SqrtNum(-1) below. ATanDeg(1, -1) giving 135 shows the first argument
  // is the y component, as with atan2. ModNum(7, 0) yields 0, and ModNum keeps the dividend's
  // sign: -7.5 = -3 * 2 - 1.5.
  for (const Case& c : {Case{"SinDeg(90)", SinDeg(90), 1}, Case{"CosDeg(180)", CosDeg(180), -1},
                        Case{"TanDeg(45)", TanDeg(45), 1}, Case{"ATanDeg(1, 1)", ATanDeg(1, 1), 45},
                        Case{"ATanDeg(1, -1)", ATanDeg(1, -1), 135}, Case{"ACosDeg(2)", ACosDeg(2), 0},
                        Case{"ACosDeg(-2)", ACosDeg(-2), 180}, Case{"ACosDeg(0)", ACosDeg(0), 90},
                        Case{"ACosDeg(0.5)", ACosDeg(0.5), 60}, Case{"SqrtNum(2.25)", SqrtNum(2.25), 1.5},
                        Case{"PowNum(2, 10)", PowNum(2, 10), 1024}, Case{"ModNum(7, 0)", ModNum(7, 0), 0},
                        Case{"ModNum(-7.5, 2)", ModNum(-7.5, 2), -1.5}, Case{"AbsNum(-2.5)", AbsNum(-2.5), 2.5},
                        Case{"MinNum", MinNum(2, -3), -3}, Case{"MaxNum", MaxNum(2, -3), 2}}) {
    EXPECT_NEAR(c.actual, c.expected, 1e-12) << c.what;
  }
  EXPECT_TRUE(std::isnan(SqrtNum(-1))) << "domain errors are the C library's";
  // ModInt takes the dividend's sign like C++ %, so -7 by 2 leaves -1 and 7 by -2 leaves 1; a zero
  // divisor gives 0.
  EXPECT_EQ(ModInt(7, 0), 0);
  EXPECT_EQ(ModInt(-7, 2), -1);
  EXPECT_EQ(ModInt(7, -2), 1);
  // The lowest 32-bit value divided by -1 has no 32-bit quotient; the expected remainder is 0, the
  // mathematical answer.
  EXPECT_EQ(ModInt(-2147483647 - 1, -1), 0) << "the quotient that does not fit";
  EXPECT_EQ(AbsInt(-5), 5);
  EXPECT_EQ(MinInt(3, 4), 3);
  EXPECT_EQ(MaxInt(3, 4), 4);
}

TEST(MathCommands, BoxOverlap) {
  struct Case {
    Int x1, y1, w1, h1, x2, y2, w2, h2, expected;
  };
  // Each case gives corner, width and height of two boxes, then 0 or 1. Boxes that only share an
  // edge at 10 do not overlap, while a zero-size box at the corner of a 1x1 box does. The two
  // negative-size cases pin down which edges of a box with negative width and height count as
  // inside: a box at 6,6 overlaps it and one at 5,5 does not.
  for (const Case& c : {Case{0, 0, 10, 10, 9, 9, 5, 5, 1}, Case{0, 0, 10, 10, 10, 0, 5, 5, 0},
                        Case{0, 0, 10, 10, 0, 10, 5, 5, 0}, Case{5, 5, 0, 0, 5, 5, 1, 1, 1},
                        Case{10, 10, -5, -5, 6, 6, 1, 1, 1}, Case{10, 10, -5, -5, 5, 5, 1, 1, 0},
                        Case{0, 0, 3, 3, 100, 100, 3, 3, 0}}) {
    EXPECT_EQ(BoxOverlap(c.x1, c.y1, c.w1, c.h1, c.x2, c.y2, c.w2, c.h2), c.expected)
        << c.x1 << "," << c.y1 << " " << c.w1 << "x" << c.h1 << " / " << c.x2 << "," << c.y2 << " " << c.w2 << "x"
        << c.h2;
  }
}

TEST(RandomNumbers, SeedsRangesAndDistribution) {
  // Random(n) returns values from 0 to n inclusive, as the Random(1) and Random(9) loops check; a
  // limit of zero or below gives 0.
  EXPECT_EQ(Random(0), 0);
  EXPECT_EQ(Random(-5), 0);
  // Reseeds before drawing, so two calls with one seed start from the same generator state; 1000
  // draws make an accidental match between different seeds very unlikely.
  auto sequence = [](Int seed) {
    SeedRandom(seed);
    std::vector<Int> values;
    for (int i = 0; i < 1000; ++i) values.push_back(Random(1000000));
    return values;
  };
  EXPECT_EQ(sequence(42), sequence(42)) << "a seed always gives the same sequence";
  EXPECT_NE(sequence(42), sequence(43));
  SeedRandom(7);
  bool sawZero = false, sawOne = false;
  for (int i = 0; i < 200; ++i) {
    const Int r = Random(1);
    ASSERT_TRUE(r == 0 || r == 1);
    sawZero |= r == 0;
    sawOne |= r == 1;
  }
  EXPECT_TRUE(sawZero && sawOne);
  // 100000 draws over ten values expect about 10000 each; the 400 allowance is about four standard
  // deviations, since sqrt(100000 * 0.1 * 0.9) is about 95.
  Int counts[10] = {};
  for (int i = 0; i < 100000; ++i) {
    const Int r = Random(9);
    ASSERT_GE(r, 0);
    ASSERT_LE(r, 9);
    ++counts[r];
  }
  for (Int count : counts) EXPECT_NEAR(count, 10000, 400) << "within 4 % of uniform";
  // The largest 32-bit limit must still give a non-negative value.
  EXPECT_GE(Random(2147483647), 0);
}

TEST(RandomNumbers, IsaacMatchesTheReferenceGeneratorForSeedZero) {
  // With seed 0 the seeding is the reference generator's randinit over a zero
  // seed array (which ends with one batch); the next batch is the first one
  // its test program prints, beginning with f650e4c8.
  vnt::IsaacRandom generator;
  generator.Seed(0);
  EXPECT_EQ(generator.Draw(), 0xf650e4c8u);
}

TEST(Blowfish, PublishedTestVectors) {
  // Eric Young's vectors (key, plaintext, ciphertext; words big-endian as printed).
  struct Vector {
    uint64_t key, plain, cipher;
  };
  for (const Vector& v : {Vector{0x0000000000000000, 0x0000000000000000, 0x4EF997456198DD78},
                          Vector{0xFFFFFFFFFFFFFFFF, 0xFFFFFFFFFFFFFFFF, 0x51866FD5B85ECB8A},
                          Vector{0x3000000000000000, 0x1000000000000001, 0x7D856F9A613063F2},
                          Vector{0x1111111111111111, 0x1111111111111111, 0x2466DD878B963C9D},
                          Vector{0x0123456789ABCDEF, 0x1111111111111111, 0x61F9C3802281B096},
                          Vector{0xFEDCBA9876543210, 0x0123456789ABCDEF, 0x0ACEAB0FC6A0A28D}}) {
    uint8_t key[8];
    // Splits the 64-bit key into bytes, most significant first, as the vectors print them.
    for (int i = 0; i < 8; ++i) key[i] = static_cast<uint8_t>(v.key >> (56 - 8 * i));
    const vnt::Blowfish cipher(key, 8);
    // The high word is the left half. EncryptBlock and DecryptBlock change both halves in place,
    // so decrypting the ciphertext must give the plaintext back.
    uint32_t left = static_cast<uint32_t>(v.plain >> 32), right = static_cast<uint32_t>(v.plain);
    cipher.EncryptBlock(left, right);
    EXPECT_EQ((static_cast<uint64_t>(left) << 32) | right, v.cipher) << std::hex << v.key;
    cipher.DecryptBlock(left, right);
    EXPECT_EQ((static_cast<uint64_t>(left) << 32) | right, v.plain);
  }
  EXPECT_EQ(vnt::kBlowfishInitialP[0], 0x243F6A88u) << "pi's first fractional hex digits";
  EXPECT_EQ(vnt::kBlowfishInitialS[3][255], 0x3AC372E6u);
}

TEST(DataList, ReadsInTurn) {
  // An entry holds either a number (null text) or a text. ReadDataText of a number gives its short
  // form "1.5", ReadDataNum parses a text entry, and ReadDataInt of -3.9 gives -3, truncating
  // toward zero.
  static const DataEntry entries[] = {{1.5, nullptr}, {0, "2.75"}, {0, "text"}, {-3.9, nullptr}};
  DataList list{entries, 4, 0};
  RestoreData(list);
  EXPECT_TRUE(ReadDataText() == "1.5");
  EXPECT_EQ(ReadDataNum(), 2.75);
  EXPECT_TRUE(ReadDataText() == "text");
  EXPECT_EQ(ReadDataInt(), -3);
  // RestoreData rewinds to the first entry, and the read position is kept in the list itself, so
  // it is 1 after one read.
  RestoreData(list);
  EXPECT_EQ(ReadDataInt(), 1);
  EXPECT_EQ(list.position, 1);
}

TEST(DataListDeathTest, ReadingPastTheEndIsError20) {
  auto pastTheEnd = [] {
    static const DataEntry entries[] = {{1, nullptr}};
    static DataList list{entries, 1, 0};
    RestoreData(list);
    ReadDataNum();
    ReadDataNum();
  };
  // Reading a second value from a one-entry list is a runtime error: the process exits with code 0
  // after writing errorCode=20 to standard error, which EXPECT_EXIT matches.
  EXPECT_EXIT(pastTheEnd(), testing::ExitedWithCode(0), "errorCode=20");
}

}  // namespace
