// File channels: typed round trips, seeking, lines, and the error rules.
#include "system/file_channels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/error_codes.h"
#include "base/runtime_state.h"
#include "support/child_process.h"
#include "system/file_utilities.h"
#include "system/package.h"

namespace {

using vnt::test::ReadFile;
using vnt::test::WriteFile;

// Each test gets a fresh temporary directory, and TearDown closes every channel before deleting
// it.
class FileChannels : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = vnt::test::MakeTempDirectory("channels-"); }
  void TearDown() override {
    vnt::CloseAllFileChannels();
    std::system(("rm -rf '" + dir_ + "'").c_str());
  }
  DynString Path(const char* name) const { return DynString((dir_ + "/" + name).c_str()); }
  std::string dir_;
};

TEST_F(FileChannels, TypedWritesReadBack) {
  // Mode 0 here writes a new file; the tests use 1 to read and -1 to append, and OpenFile returns
  // 1 on success.
  ASSERT_EQ(OpenFile(0, Path("typed.bin"), 0), 1);
  WriteUInt8(0, 255);
  WriteUInt8(0, 0x1FF);  // the low 8 bits
  WriteInt16(0, 258);
  WriteInt16(0, -2);
  WriteInt32(0, -123456789);
  WriteFloat32(0, 1.5);
  WriteFloat64(0, -1.0 / 3.0);
  WriteText(0, "abc");
  WriteLine(0, "line");
  WriteLineNum(0, 3.0);
  WriteLineInt(0, -7);
  // Sums each write: 1 + 1 bytes, two 2-byte and two 4-byte values, 8 for the double, 3 for "abc",
  // then each line with CR LF ("line" 6, "3" 3, "-7" 4), 38 bytes in all.
  EXPECT_EQ(FilePosition(0), 1 + 1 + 2 + 2 + 4 + 4 + 8 + 3 + 6 + 3 + 4);
  CloseFile(0);

  const std::string bytes = ReadFile(Path("typed.bin").CStr());
  EXPECT_EQ(bytes.substr(2, 2), std::string("\x02\x01", 2)) << "WriteInt16(258) writes 02 01";
  // The text starts at offset 22 (1 + 1 + 2 + 2 + 4 + 4 + 8), and WriteLineNum writes 3.0 as "3".
  EXPECT_EQ(bytes.substr(22), "abcline\r\n3\r\n-7\r\n");

  ASSERT_EQ(OpenFile(1, Path("typed.bin"), 1), 1);
  // The same bytes are read back as other types: 0xFF is -1 signed, and -2 in 16 bits is 0xFFFE
  // unsigned.
  EXPECT_EQ(ReadInt8(1), -1) << "the byte 255 read signed";
  EXPECT_EQ(ReadUInt8(1), 255);
  EXPECT_EQ(ReadInt16(1), 258);
  EXPECT_EQ(ReadUInt16(1), 0xFFFE);
  EXPECT_EQ(ReadInt32(1), -123456789);
  EXPECT_EQ(ReadFloat32(1), 1.5);
  EXPECT_EQ(ReadFloat64(1), -1.0 / 3.0);
  DynString text;
  ReadBytesText(1, text, 3);
  EXPECT_TRUE(text == "abc");
  ReadLine(1, text);
  EXPECT_TRUE(text == "line");
  EXPECT_EQ(ReadLineNum(1), 3.0);
  EXPECT_EQ(ReadLineInt(1), -7);
  EXPECT_EQ(EndOfFile(1), 1);
}

TEST_F(FileChannels, SeekingAndEndOfFile) {
  WriteFile(Path("ten.bin").CStr(), "0123456789");
  WriteFile(Path("empty.bin").CStr(), "");
  ASSERT_EQ(OpenFile(2, Path("empty.bin"), 1), 1);
  EXPECT_EQ(EndOfFile(2), 1) << "right after opening an empty file";
  // Channel 2 is opened again while still open, and the test expects that to succeed on the new
  // file.
  ASSERT_EQ(OpenFile(2, Path("ten.bin"), 1), 1);
  EXPECT_EQ(EndOfFile(2), 0);
  struct Case {
    Int offset, mode, position;
  };
  // Each seek starts at position 3.
  for (const Case& c : {Case{-4, -1, 6}, Case{2, 0, 2}, Case{3, 1, 6}, Case{-1, 1, 2}, Case{0, -1, 10}}) {
    SeekFile(2, 3, 0);
    // Mode 0 counts from the start, 1 from the current position and -1 from the end: 10 - 4 = 6, 3
    // + 3 = 6, and 3 - 1 = 2.
    SeekFile(2, c.offset, c.mode);
    EXPECT_EQ(FilePosition(2), c.position) << "offset " << c.offset << " mode " << c.mode;
    if (c.position < 10) {
      // The byte at position p is the digit p, which shows the file pointer moved along with the
      // reported position.
      EXPECT_EQ(ReadUInt8(2), '0' + c.position) << "the file pointer moved too";
    }
  }
  SeekFile(2, 0, -1);
  EXPECT_EQ(EndOfFile(2), 1);
  SeekFile(5, 3, 0);  // a closed channel: nothing happens
  EXPECT_EQ(FilePosition(5), 0);
}

TEST_F(FileChannels, LinesWithAndWithoutLineEnds) {
  std::string longLine(1500, 'x');
  // Mixes CR LF, an empty line, a bare LF, a 1500-character line and a last line with no line end.
  WriteFile(Path("lines.txt").CStr(), "abc\r\n\r\nplain\n" + longLine + "\nlast");
  for (const bool fromMemory : {false, true}) {
    SCOPED_TRACE(fromMemory ? "memory reader" : "file reader");
    DynString name = Path("lines.txt");
    std::string content = ReadFile(name.CStr());
    vnt::MemoryBlock block(content.size());
    std::copy(content.begin(), content.end(), block.data());
    // The same bytes are read once from the file and once through a memory block's name, and both
    // readers must split lines the same way.
    if (fromMemory) name = block.Name();
    ASSERT_EQ(OpenFile(3, name, 1), 1);
    DynString line;
    ReadLine(3, line);
    EXPECT_TRUE(line == "abc");
    ReadLine(3, line);
    EXPECT_EQ(line.length, 0u) << "an empty CR LF line reads empty";
    ReadLine(3, line);
    EXPECT_TRUE(line == "plain");
    ReadLine(3, line);
    // Lines come in pieces of at most 1023 characters, so 1500 splits into 1023 and 477.
    EXPECT_EQ(line.length, 1023u) << "a long line comes in pieces of 1023";
    ReadLine(3, line);
    EXPECT_EQ(line.length, 1500u - 1023u);
    ReadLine(3, line);
    EXPECT_TRUE(line == "last") << "the last line without a line feed is returned";
    EXPECT_EQ(EndOfFile(3), 1);
    CloseFile(3);
  }
}

// A line ending right after a full 1023-character piece belongs to that
// piece; a carriage return where a piece is cut is data.
TEST_F(FileChannels, LinesAtThePieceBoundary) {
  struct Case {
    size_t length;
    const char* ending;
    std::vector<size_t> pieces;  // the lengths ReadLine gives before "end"
  };
  // A line ending right after exactly 1023 characters is consumed with that piece, so no empty
  // line follows; at 1024 the extra character becomes a second piece of length 1.
  const Case cases[] = {
      {1022, "\n", {1022}},   {1022, "\r\n", {1022}}, {1023, "\n", {1023}},
      {1023, "\r\n", {1023}}, {1024, "\n", {1023, 1}}, {1024, "\r\n", {1023, 1}},
      {2046, "\r\n", {1023, 1023}},
  };
  for (const Case& c : cases) {
    const std::string content = std::string(c.length, 'a') + c.ending + "end\r\n";
    WriteFile(Path("edge.txt").CStr(), content);
    vnt::MemoryBlock block(content.size());
    std::copy(content.begin(), content.end(), block.data());
    for (const bool fromMemory : {false, true}) {
      SCOPED_TRACE(std::to_string(c.length) + (c.ending[0] == '\r' ? " CR LF " : " LF ") +
                   (fromMemory ? "memory reader" : "file reader"));
      // The block is declared outside the inner loop, so it stays alive for both passes.
      ASSERT_EQ(OpenFile(3, fromMemory ? block.Name() : Path("edge.txt"), 1), 1);
      DynString line;
      for (const size_t piece : c.pieces) {
        ReadLine(3, line);
        EXPECT_EQ(line.length, piece);
        EXPECT_EQ(std::string(line.CStr()).find_first_not_of('a'), std::string::npos);
      }
      ReadLine(3, line);
      EXPECT_TRUE(line == "end") << line.CStr();
      EXPECT_EQ(EndOfFile(3), 1);
      CloseFile(3);
    }
  }

  // 2500 characters with a carriage return at 1022: it is data, not a line end.
  std::string withReturn(2500, 'b');
  // With 'b' everywhere else, index 1022 is the last character of the first 1023-character piece,
  // and the return there must come back as data.
  withReturn[1022] = '\r';
  WriteFile(Path("cr.txt").CStr(), withReturn + "\r\nend");
  ASSERT_EQ(OpenFile(4, Path("cr.txt"), 1), 1);
  std::string whole;
  DynString line;
  // 2500 characters arrive as pieces of 1023, 1023 and 454, and joined together they must give
  // back the input exactly.
  for (int i = 0; i < 3; ++i) {
    ReadLine(4, line);
    whole.append(line.data, line.length);
  }
  EXPECT_EQ(whole, withReturn);
  ReadLine(4, line);
  EXPECT_TRUE(line == "end");
}

TEST_F(FileChannels, AppendAndFreeChannel) {
  WriteFile(Path("log.txt").CStr(), "one\r\n");
  // The tests expect FreeChannel to give 0 with nothing open, 1 with channel 0 open, and -1 once
  // all eight channels 0 to 7 are open.
  EXPECT_EQ(FreeChannel(), 0);
  ASSERT_EQ(OpenFile(0, Path("log.txt"), -1), 1);
  // Append mode starts at the end, and "one\r\n" is 5 bytes.
  EXPECT_EQ(FilePosition(0), 5);
  WriteLine(0, "two");
  EXPECT_EQ(FreeChannel(), 1);
  CloseFile(0);
  EXPECT_EQ(ReadFile(Path("log.txt").CStr()), "one\r\ntwo\r\n");
  // One file can be open for reading on all eight channels at once.
  for (Int c = 0; c < 8; ++c) ASSERT_EQ(OpenFile(c, Path("log.txt"), 1), 1);
  EXPECT_EQ(FreeChannel(), -1);
}

TEST_F(FileChannels, FailedOpensSetErrorThreeAndContinue) {
  // A missing file returns 0 and sets error 3 without ending the program, unlike the errors in the
  // death test below.
  EXPECT_EQ(OpenFile(0, Path("missing.txt"), 1), 0);
  EXPECT_STREQ(GetErrorText().CStr(), "0003 no such file");
  vnt::MemoryBlock block(16);
  // Memory names can only be read, so write and append modes both fail with error 3.
  EXPECT_EQ(OpenFile(0, block.Name(), 0), 0) << "memory names cannot be written";
  EXPECT_EQ(OpenFile(0, block.Name(), -1), 0);
  EXPECT_EQ(errorCode, 3);
  EXPECT_EQ(OpenFile(0, "mem://garbage", 1), 0) << "a malformed memory name fails to open";
  EXPECT_EQ(OpenFile(0, block.Name(), 1), 1);
  EXPECT_EQ(errorCode, 0) << "OpenFile clears the error code";
}

TEST_F(FileChannels, FileUtilities) {
  WriteFile(Path("source.bin").CStr(), std::string(10000, 'q') + "end");
  EXPECT_EQ(FileExists(Path("source.bin")), 1);
  EXPECT_EQ(FileExists(Path("nothing")), 0);
  EXPECT_EQ(FileLength(Path("source.bin")), 10003);
  EXPECT_EQ(FileLength(Path("nothing")), 0);
  // FileLength of a missing file gives 0 and sets error 3 as well.
  EXPECT_EQ(errorCode, 3);
  EXPECT_EQ(CopyFile(Path("source.bin"), Path("copy.bin")), 1);
  EXPECT_EQ(ReadFile(Path("copy.bin").CStr()), std::string(10000, 'q') + "end");
  EXPECT_EQ(CopyFile(Path("nothing"), Path("copy2.bin")), 0);
  // A failed copy leaves no target file behind.
  EXPECT_EQ(FileExists(Path("copy2.bin")), 0);

  vnt::MemoryBlock block(20);
  std::fill(block.data(), block.data() + 20, 'm');
  EXPECT_EQ(FileLength(block.Name()), 20) << "a memory name has its block's size";
  EXPECT_EQ(CopyFile(block.Name(), Path("from-memory.bin")), 1);
  EXPECT_EQ(ReadFile(Path("from-memory.bin").CStr()), std::string(20, 'm'));
  EXPECT_EQ(CopyFile(Path("source.bin"), block.Name()), 0) << "a memory target is refused";

  EXPECT_EQ(CreateDirectory(Path("sub")), 1);
  EXPECT_EQ(IsDirectory(Path("sub")), 1);
  EXPECT_EQ(IsDirectory(Path("source.bin")), 0);
  EXPECT_EQ(DeleteFile(Path("copy.bin")), 1);
  EXPECT_EQ(DeleteFile(Path("copy.bin")), 0);

  DynString windowsPath("C:\\games\\data\\x.png");
  ToForwardSlashes(windowsPath);
  EXPECT_TRUE(windowsPath == "C:/games/data/x.png");
  const DynString current = CurrentDirectory();
  // The current directory is expected to end with a slash.
  EXPECT_EQ(current.data[current.length - 1], '/');
}

TEST(MemoryNames, FormatParseAndReads) {
  vnt::MemoryBlock block(16);
  for (int i = 0; i < 16; ++i) block.data()[i] = static_cast<uint8_t>(i);
  const DynString name = block.Name();
  // The size is written in hex padded to eight characters (16 is "      10"), then a dot and the
  // address.
  EXPECT_EQ(std::string(name.CStr()).substr(0, 15), "mem://      10.") << "size as %8x";

  vnt::FileReader reader;
  ASSERT_TRUE(vnt::OpenReader(reader, name));
  EXPECT_EQ(reader.size, 16);
  uint8_t buffer[20] = {};
  size_t got = 0;
  // Asking 20 bytes of a 16-byte block gives the 16 there and still succeeds, while a 4-byte read
  // at the end fails.
  EXPECT_TRUE(vnt::ReadBytes(reader, buffer, 20, &got)) << "a cut memory read still reports success";
  EXPECT_EQ(got, 16u);
  EXPECT_EQ(buffer[15], 15);
  Int value = 0;
  EXPECT_FALSE(vnt::ReadInt32(reader, value)) << "no bytes left";

  // Well-formed names of blocks that do not exist, and malformed ones, fail.
  for (const char* bad : {"mem://", "mem://      10", "mem://      10.", "mem://      10.zz", "mem://xxxxxxxx.1000",
                          "mem://      10.       0", "mem://ffffffff.1000", "mem://      10.1"}) {
    // Each of these lacks a part, has non-hex digits, or names an address and size that no live
    // block covers.
    EXPECT_FALSE(vnt::OpenReader(reader, bad)) << bad;
  }
  uintptr_t address = 0;
  size_t size = 0;
  // Both fields are read as hex with leading spaces skipped: 2a is 42 and 1234ab is 0x1234AB.
  ASSERT_TRUE(vnt::ParseMemoryName("mem://      2a.  1234ab", address, size));
  EXPECT_EQ(size, 0x2Au);
  EXPECT_EQ(address, 0x1234ABu);
  // The address field may run past eight digits to hold a 64-bit address.
  EXPECT_TRUE(vnt::ParseMemoryName("mem://      2a.7f00aabbccdd", address, size)) << "64-bit addresses";
  EXPECT_EQ(address, 0x7F00AABBCCDDu);

  // A part of a live block opens; past its end does not.
  char part[64];
  // 8 bytes starting at the block's midpoint end exactly at its end, so they open, while 9 bytes
  // would run one byte past it.
  std::snprintf(part, sizeof part, "mem://%8x.%8llx", 8u,
                static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(block.data() + 8)));
  EXPECT_TRUE(vnt::OpenReader(reader, part));
  std::snprintf(part, sizeof part, "mem://%8x.%8llx", 9u,
                static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(block.data() + 8)));
  EXPECT_FALSE(vnt::OpenReader(reader, part));
  const std::string stale = name.CStr();
  { vnt::MemoryBlock other(4); }
  vnt::CloseReader(reader);
}

TEST(FileChannelsDeathTest, ErrorsLeaveThroughTheExitPath) {
  // Channels run from 0 to 7, so 8 and -1 end the program with error 7, which the quit hook prints
  // for the pattern to match.
  EXPECT_EXIT(OpenFile(8, "x", 1), testing::ExitedWithCode(0), "errorCode=7");
  EXPECT_EXIT(OpenFile(-1, "x", 1), testing::ExitedWithCode(0), "errorCode=7");
  // Reading or writing a channel that is not open ends the program with error 3.
  EXPECT_EXIT(ReadInt32(4), testing::ExitedWithCode(0), "errorCode=3") << "a closed channel";
  EXPECT_EXIT(WriteInt32(4, 1), testing::ExitedWithCode(0), "errorCode=3");
  // Reading past the end of a block through a channel is fatal with error 3, unlike the short
  // ReadBytes in MemoryNames, which only reports the count.
  auto readPastEnd = [] {
    vnt::MemoryBlock block(2);
    OpenFile(0, block.Name(), 1);
    ReadInt32(0);  // only two bytes there
  };
  EXPECT_EXIT(readPastEnd(), testing::ExitedWithCode(0), "errorCode=3");
  // ReadLine on a 0-byte block also ends the program with error 3 rather than returning an empty
  // line.
  auto lineAtEnd = [] {
    vnt::MemoryBlock block(0);
    OpenFile(0, block.Name(), 1);
    DynString line;
    ReadLine(0, line);
  };
  EXPECT_EXIT(lineAtEnd(), testing::ExitedWithCode(0), "errorCode=3");
}

}  // namespace
