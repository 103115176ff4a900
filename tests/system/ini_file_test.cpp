// Settings files and the directory listing, on real files in each test's
// own directory.
#include "system/ini_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "gfx2d/engine.h"
#include "package_writer.h"
#include "support/child_process.h"
#include "system/directory_listing.h"
#include "system/memory_block.h"
#include "system/package.h"

namespace {

using vnt::test::ReadFile;
using vnt::test::WriteFile;

// Fixture that gives each test its own temporary directory, removed afterwards, and a new
// vnt::OpenGLZezazaza stored in the global vnt::engine for the length of the test.
class IniFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = vnt::test::MakeTempDirectory("ini-");
    vnt::engine = new vnt::OpenGLZezazaza();
  }
  void TearDown() override {
    // IniOpen("") writes back a changed table, as PutAndWriteBack shows, so it runs before
    // remove_all; otherwise a pending write-back would target a deleted folder.
    IniOpen("");
    delete vnt::engine;
    vnt::engine = nullptr;
    std::filesystem::remove_all(dir_);
  }
  // Builds a path inside this test's directory, as the DynString the ini functions take.
  DynString Path(const char* name) const { return DynString((dir_ + "/" + name).c_str()); }
  std::string dir_;
};

// Each case writes a small file, opens it and checks one lookup; an expected "default" means the
// lookup found nothing and fell back to its third argument.
TEST_F(IniFiles, ParsingAsTheFileSaysIt) {
  struct Case {
    const char* what;
    const char* text;
    const char* section;
    const char* key;
    const char* expected;
  };
  // The two "[Name]]" cases share their text: only one trailing ']' is dropped, so the section is
  // "Name]" and a lookup of "Name" finds nothing.
  const Case cases[] = {
      {"names without case, blanks around '='", "[Video]\r\n width = 640\r\n; a comment\r\n", "VIDEO", "Width", "640"},
      {"keys before any header", "top=1\n[S]\nk=2\n", "", "top", "1"},
      {"one final ']' dropped", "[Name]]\nk=1\n", "Name]", "k", "1"},
      {"...so the name keeps the other", "[Name]]\nk=1\n", "Name", "k", "default"},
      {"the name ends at a blank", "[ a b ]\nk=1\n", "a", "k", "1"},
      {"'[]' first: keys without a section", "[]\nk=2\n", "", "k", "2"},
      {"'[]' later keeps the name: a second S", "[S]\nx=1\n[]\nk=2\n", "", "k", "default"},
      {"a key line without '='", "[S]\njunk\nk=1\n", "S", "junk", "default"},
      {"'k=' adds nothing", "[S]\nk=\n", "S", "k", "default"},
      {"a repeated header: the first wins", "[S]\nk=1\n[T]\nt=1\n[S]\nk=2\n", "S", "k", "1"},
      {"no final newline", "[S]\nk=last", "S", "k", "last"},
      {"the value's trailing control characters go", "[S]\nk=v\t\r\n", "S", "k", "v"},
      {"a trailing blank is no control character", "[S]\nk=v \t\r\n", "S", "k", "v "},
      {"a value keeps inner blanks and '='", "[S]\nk = a b=c\n", "S", "k", "a b=c"},
  };
  // Every case reuses one file name, so IniOpen must replace the previous table, not merge into
  // it; otherwise the later '[]' case would see k=2 from the case before it.
  for (const Case& c : cases) {
    WriteFile(Path("case.ini").CStr(), c.text);
    IniOpen(Path("case.ini"));
    // The failure message repeats the lookup so the value actually found is printed next to the
    // case's description.
    EXPECT_TRUE(IniGet(c.section, c.key, "default") == c.expected)
        << c.what << ": " << IniGet(c.section, c.key, "default").CStr();
  }
  // A file that cannot be read still replaces the last case's table, so "S"/"k" from earlier cases
  // is gone.
  IniOpen(Path("missing.ini"));
  EXPECT_TRUE(IniGet("S", "k", "none") == "none") << "a file that cannot be read gives an empty table";
}

TEST_F(IniFiles, PutAndWriteBack) {
  const DynString file = Path("settings.ini");
  WriteFile(file.CStr(), "[A]\na=1\n[B]\nb=1\nb2=2\n[C]\nc=1\n");
  IniOpen(file);
  IniPut("B", "b", "");   // removes: b2 takes its place
  IniPut("B", "new", "");  // added, empty
  IniPut("A", "", "");     // the whole section: C takes its place
  IniPut("", "loose", "yes");
  IniPut("c", "C", "2");  // names without case: replaces c
  // Closing writes the table back. Removing A moved C into its slot, so C comes before B. The key
  // keeps its stored spelling "c" although the put used "C", and every line now ends in CRLF.
  IniOpen("");
  EXPECT_EQ(ReadFile(file.CStr()), "[]\r\nloose=yes\r\n[C]\r\nc=2\r\n[B]\r\nb2=2\r\nnew=\r\n")
      << "empty-named sections first, then the others in their order";
  IniOpen(file);
  EXPECT_TRUE(IniGet("", "loose", "no") == "yes") << "and read back where they were put";
  EXPECT_TRUE(IniGet("C", "c", "no") == "2");

  // A value of 5000 characters, written and read back whole.
  const std::string longValue(5000, 'v');
  // 5000 characters is far longer than a typical fixed line buffer, so the write and the re-parse
  // must handle the value whole.
  IniPut("Long", "value", longValue.c_str());
  // Closing and reopening forces a real write followed by a fresh parse of the file.
  IniOpen("");
  IniOpen(file);
  EXPECT_EQ(std::string(IniGet("Long", "value", "").CStr()), longValue);

  // Nothing changed, nothing written: comments stay.
  const std::string commented = "; keep me\n[S]\nk=1\n";
  // The table opened at 96 has had no puts since, so replacing it at 102 must not write it over
  // this new text.
  WriteFile(file.CStr(), commented);
  IniOpen(file);
  EXPECT_TRUE(IniGet("S", "k", "") == "1");
  IniOpen("");
  // A write-back would drop the comment line and turn LF into CRLF, so an exact match proves
  // nothing was written.
  EXPECT_EQ(ReadFile(file.CStr()), commented);
}

TEST_F(IniFiles, MemoryPackagesAndFailedWrites) {
  // A memory file is read but never written.
  const std::string text = "[S]\nk=memory\n";
  // A MemoryBlock is a named in-memory buffer; IniOpen accepts its Name() the same way it accepts
  // a disk path.
  vnt::MemoryBlock block(text.size());
  std::memcpy(block.data(), text.data(), text.size());
  IniOpen(block.Name());
  EXPECT_TRUE(IniGet("S", "k", "") == "memory");
  IniPut("S", "k", "changed");
  IniOpen("");
  // The raw bytes are compared over exactly text.size() because the block has no terminating zero.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(block.data()), text.size()), text);

  // A package member, once changed, is written to a disk file of its name.
  std::string error;
  const std::string pak = dir_ + "/data.pak";
  ASSERT_TRUE(vnt::tools::WritePackage(pak, {{"game.ini", {'[', 'S', ']', '\n', 'k', '=', '1', '\n'}}}, false,
                                       vnt::tools::OffsetBase::FromEnd, error))
      << error;
  vnt::Package package;
  package.packageName = pak.c_str();
  // The ini code finds package members through the global vnt::packages[0], so the test swaps its
  // own package in and restores the saved pointer at the end.
  vnt::Package* saved = vnt::packages[0];
  vnt::packages[0] = &package;
  const DynString member = Path("game.ini");
  // No disk file exists at this path yet, so the read falls through to the package member with the
  // same base name.
  IniOpen(member);
  EXPECT_TRUE(IniGet("S", "k", "") == "1") << "read from the package";
  IniPut("S", "k", "2");
  IniOpen("");
  // The changed table is written to the full path given to IniOpen, which creates a plain disk
  // file there.
  EXPECT_EQ(ReadFile(member.CStr()), "[S]\r\nk=2\r\n");
  IniOpen(member);
  EXPECT_TRUE(IniGet("S", "k", "") == "2") << "the disk file wins over the package now";
  IniOpen("");
  vnt::packages[0] = saved;
  package.Release();

  // A write-back that cannot finish leaves the old file as it was.
  const DynString file = Path("keep.ini");
  const std::string old = "[S]\nk=old\n";
  WriteFile(file.CStr(), old);
  IniOpen(file);
  IniPut("S", "k", std::string(4000, 'x').c_str());
  // With the file-size limit at 1000 bytes, the 4000-character value cannot be written, so the
  // write-back started by IniOpen("") fails partway.
  vnt::test::WithFileSizeLimit(1000, [] { IniOpen(""); });
  EXPECT_EQ(ReadFile(file.CStr()), old);
  // keep.ini.vnt-new is the side file this check expects a failed write-back to clean up; the
  // original keep.ini is left untouched.
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/keep.ini.vnt-new")) << "no half-written file left behind";
}

// This runs in its own directory made current with chdir, so the earlier working directory is
// saved and restored afterwards.
TEST(DirectoryListing, PatternsAndOrder) {
  struct Case {
    const char* pattern;
    const char* name;
    bool matches;
  };
  // '?' needs exactly one character, so it fails on an empty name. '*' matches any run, including
  // an empty one, and "*.*" also matches names without a dot. Letter case is ignored.
  for (const Case& c : {Case{"a?c", "abc", true}, Case{"a?c", "a.c", false}, Case{"*.*", "noext", true},
                        Case{"**x", "abx", true}, Case{"**x", "abxy", false}, Case{"*.TXT", "a.txt", true},
                        Case{"a*b*c", "aXbYbZc", true}, Case{"a*b*c", "aXbYbZ", false}, Case{"", "", true},
                        Case{"*", "", true}, Case{"?", "", false}}) {
    EXPECT_EQ(vnt::MatchesPattern(c.pattern, c.name), c.matches) << c.pattern << " against " << c.name;
  }
  // Back-tracking to the last '*' only: a long name that cannot match is refused at once.
  EXPECT_FALSE(vnt::MatchesPattern("*a*a*a*a*a*a*a*b", std::string(20000, 'a')));

  const std::string dir = vnt::test::MakeTempDirectory("listing-");
  // getcwd returns null if the path does not fit in the buffer, and the ASSERT stops the test
  // before any chdir happens.
  char previous[4096];
  ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
  ASSERT_EQ(chdir(dir.c_str()), 0);
  std::filesystem::create_directory("sub");
  for (const char* name : {"b.txt", "A.txt", "a.txt", "notes.md"}) WriteFile(name, "x");
  DynArray<DynString> names;
  // The result is the directory count times 65536 plus the file count. ".", ".." and "sub" give
  // 3*65536, and the three .txt files give 3, for 196611.
  EXPECT_EQ(ListDirectory("*.TXT", names), 65536.0 * 3 + 3);
  std::vector<std::string> listed;
  for (Int i = 0; i < names.DimSize(0); ++i) listed.push_back(names.At(i).CStr());
  EXPECT_EQ(listed, (std::vector<std::string>{".", "..", "sub", "A.txt", "a.txt", "b.txt"}))
      << "directories first, whatever the pattern; equal names without case by their bytes";
  // "*.*" also admits notes.md, so the file part becomes 4 while the directory part stays 3.
  EXPECT_EQ(ListDirectory("*.*", names), 65536.0 * 3 + 4);

  // A directory that is gone lists nothing.
  ASSERT_EQ(chdir(previous), 0);
  const std::string gone = vnt::test::MakeTempDirectory("gone-");
  ASSERT_EQ(chdir(gone.c_str()), 0);
  // Removing the current directory leaves the process inside a directory that no longer exists.
  std::filesystem::remove(gone);
  EXPECT_EQ(ListDirectory("*.*", names), 0);
  // names still held six entries from the listing above, so a size of 0 shows the array is
  // cleared, not just left alone.
  EXPECT_EQ(names.DimSize(0), 0);
  ASSERT_EQ(chdir(previous), 0);
  std::filesystem::remove_all(dir);
}

}  // namespace
