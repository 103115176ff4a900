/*
 * Tests a line cache that holds one file at a time. GetFileLine and its Int and Num forms read a
 * line by index, and SetFileLine changes a line in memory only. A changed file reaches the disk
 * when a call names a different file or FlushLineStore runs, and every line is kept, including
 * lines past the addressable range. Index 256 reads as "NO_DATA" and sets errorCode to 7. A
 * missing file answers "NO_FILE" with errorCode 3 once, and after that behaves as an empty store
 * that can be filled and written.
 */
#include "system/line_store.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/runtime_state.h"
#include "support/child_process.h"

namespace {

TEST(LineStore, ReadsChangesAndWritesBackOnSwitch) {
  const std::string dir = vnt::test::MakeTempDirectory("lines-");
  const DynString first((dir + "/first.txt").c_str());
  const DynString second((dir + "/second.txt").c_str());
  vnt::test::WriteFile(first.CStr(), "alpha\r\n\t\x01\r\n42\r\n2.5\r\nlast");
  vnt::test::WriteFile(second.CStr(), "other\n");

  EXPECT_TRUE(GetFileLine(first, 0) == "alpha");
  EXPECT_TRUE(GetFileLine(first, 1) == "NO_DATA") << "only characters below 32";
  EXPECT_EQ(GetFileLineInt(first, 2), 42);
  EXPECT_EQ(GetFileLineNum(first, 3), 2.5);
  EXPECT_TRUE(GetFileLine(first, 4) == "last");
  EXPECT_TRUE(GetFileLine(first, 9) == "NO_DATA");
  EXPECT_TRUE(GetFileLine(first, 256) == "NO_DATA");
  // errorCode is checked right after the index-256 read, the call that sets 7 here.
  EXPECT_EQ(errorCode, 7);
  EXPECT_TRUE(GetFileLine(first, -1) == "NO_DATA");

  SetFileLine(first, 1, "changed");
  SetFileLine(first, 6, "added");
  SetFileLine(first, 256, "ignored");
  EXPECT_EQ(errorCode, 7);
  EXPECT_TRUE(GetFileLine(first, 1) == "changed");
  EXPECT_EQ(vnt::test::ReadFile(first.CStr()), "alpha\r\n\t\x01\r\n42\r\n2.5\r\nlast") << "not yet written";

  EXPECT_TRUE(GetFileLine(second, 0) == "other");  // the switch writes the first file back
  EXPECT_EQ(vnt::test::ReadFile(first.CStr()), "alpha\r\nchanged\r\n42\r\n2.5\r\nlast\r\n\r\nadded\r\n")
      << "every line kept, not only those up to the last one changed";

  EXPECT_TRUE(GetFileLine((dir + "/missing.txt").c_str(), 0) == "NO_FILE");
  EXPECT_EQ(errorCode, 3);
  // Only the first read of a missing file reports "NO_FILE"; after that the store exists empty, so
  // SetFileLine can fill it and the flush creates the file.
  EXPECT_TRUE(GetFileLine((dir + "/missing.txt").c_str(), 0) == "NO_DATA") << "then the empty store";
  SetFileLine((dir + "/missing.txt").c_str(), 0, "created");
  vnt::FlushLineStore();
  EXPECT_EQ(vnt::test::ReadFile(dir + "/missing.txt"), "created\r\n");
  std::system(("rm -rf '" + dir + "'").c_str());
}

// Lines beyond 255 and lines longer than 1023 characters survive a change
// and a write-back byte for byte.
TEST(LineStore, KeepsEveryLineWhole) {
  const std::string dir = vnt::test::MakeTempDirectory("lines-");
  const DynString big((dir + "/big.txt").c_str());
  const DynString other((dir + "/other.txt").c_str());
  const std::string longLine(2000, 'L');
  std::vector<std::string> lines;
  for (int i = 0; i < 300; ++i) lines.push_back("line " + std::to_string(i));
  // One overlong line sits inside the addressable range at 7, and another sits at 280, past it, so
  // a write-back has to carry a line that no call can reach.
  lines[7] = longLine;
  lines[280] = longLine + "!";
  auto joined = [&lines] {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
  };
  vnt::test::WriteFile(big.CStr(), joined());
  vnt::test::WriteFile(other.CStr(), "x\r\n");

  EXPECT_EQ(std::string(GetFileLine(big, 7).CStr()), longLine) << "a long line comes back whole";
  EXPECT_TRUE(GetFileLine(big, 255) == "line 255");
  // The file has 300 lines, but the read at 256 is still refused, because the index limit does not
  // depend on the file's length.
  EXPECT_TRUE(GetFileLine(big, 256) == "NO_DATA") << "the commands keep their range";
  SetFileLine(big, 5, "changed");
  GetFileLine(other, 0);  // switching away writes the file back
  lines[5] = "changed";
  EXPECT_EQ(vnt::test::ReadFile(big.CStr()), joined());
  std::system(("rm -rf '" + dir + "'").c_str());
}

}  // namespace
