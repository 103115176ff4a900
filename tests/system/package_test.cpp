// Packages made with the package writer: resolving, extraction rules, and
// corrupt packages that must never be read outside their bytes.
#include "system/package.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "package_writer.h"
#include "platform/platform.h"
#include "support/child_process.h"
#include "system/file_channels.h"
#include "system/file_reader.h"
#include "system/file_utilities.h"
#include "system/package_format.h"

namespace {

using vnt::tools::OffsetBase;
using vnt::tools::PackageInput;

// Turns text into the byte vector that PackageInput and the writer take.
std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

// Reads a whole file through the engine's own reader, which opens memory names as well as disk
// paths. It returns a marker string when opening fails, so a failed comparison shows why.
std::string ReadAll(const DynString& name) {
  vnt::FileReader reader;
  if (!vnt::OpenReader(reader, name)) return "<cannot open>";
  std::string data(static_cast<size_t>(reader.size), '\0');
  vnt::ReadBytes(reader, data.data(), data.size());
  return data;
}

// Before each test, writes a package with three members: a short text, a 5000-line file with a
// mixed-case name, and an empty member. Offsets are counted from the package's end, and pkg_
// points at the file.
class Packages : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = vnt::test::MakeTempDirectory("packages-");
    std::string big;
    for (int i = 0; i < 5000; ++i) big += "line " + std::to_string(i) + "\n";
    entries_ = {{"hello.txt", Bytes("hello from the package")}, {"Data.BIN", Bytes(big)}, {"empty.dat", {}}};
    package_ = dir_ + "/data.pak";
    std::string error;
    ASSERT_TRUE(vnt::tools::WritePackage(package_, entries_, false, OffsetBase::FromEnd, error)) << error;
    pkg_.packageName = package_.c_str();
  }
  void TearDown() override {
    pkg_.Release();
    std::system(("rm -rf '" + dir_ + "'").c_str());
  }
  std::string dir_;
  std::string package_;
  std::vector<PackageInput> entries_;
  vnt::Package pkg_;
};

TEST_F(Packages, MissingFilesResolveToPackageEntries) {
  DynString resolved;
  // No file exists at media/hello.txt, so the base name matches the package member; with true as
  // the last argument, the result is a memory name.
  vnt::ResolveFile(&pkg_, (dir_ + "/media/hello.txt").c_str(), resolved, true);
  EXPECT_TRUE(vnt::IsMemoryName(resolved.CStr())) << resolved.CStr();
  EXPECT_EQ(ReadAll(resolved), "hello from the package");

  // Case-insensitive base names, with either kind of slash in front.
  vnt::ResolveFile(&pkg_, "C:\\somewhere\\DATA.bin", resolved, true);
  EXPECT_EQ(ReadAll(resolved), std::string(entries_[1].data.begin(), entries_[1].data.end()));

  vnt::ResolveFile(&pkg_, "empty.dat", resolved, true);
  // A zero-length member still resolves, and it reads back as an empty string.
  EXPECT_EQ(ReadAll(resolved), "");

  // Nothing matches: the name comes back unchanged.
  vnt::ResolveFile(&pkg_, "nowhere.png", resolved, true);
  EXPECT_TRUE(resolved == "nowhere.png");
  // An empty name comes back empty rather than matching any member.
  vnt::ResolveFile(&pkg_, "", resolved, true);
  EXPECT_EQ(resolved.length, 0u);
}

TEST_F(Packages, AFileOnDiskWins) {
  vnt::test::WriteFile(dir_ + "/hello.txt", "from the disk");
  DynString resolved;
  const DynString name((dir_ + "/hello.txt").c_str());
  // A file exists at exactly this path, so the name comes back unchanged and the package is not
  // consulted.
  vnt::ResolveFile(&pkg_, name, resolved, true);
  EXPECT_TRUE(resolved == name);
  EXPECT_EQ(ReadAll(resolved), "from the disk");
}

TEST_F(Packages, TemporaryFileResultAndItsCleanUp) {
  // The directory is listed from an in-memory copy of the package to get the first member's
  // dataOffset and storedSize, which are used to build the temporary file name.
  const std::vector<vnt::PackageEntry> listed = [&] {
    vnt::FileReader reader;
    std::string bytes = vnt::test::ReadFile(package_);
    vnt::MemoryByteSource source(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    return vnt::ListPackageEntries(source);
  }();
  ASSERT_EQ(listed.size(), 3u);
  const vnt::PackageEntry& hello = listed[0];
  DynString resolved;
  // false asks for a real file in the temp directory instead of a memory block.
  vnt::ResolveFile(&pkg_, "hello.txt", resolved, false);
  // The name is the base name plus "sbx", then 'A' + (low byte of the offset) % 26, then 'A' +
  // (low byte of the stored size) % 26.
  const std::string expected = vnt::platform::TempDirectory() + "hello.txtsbx" +
                               static_cast<char>('A' + static_cast<uint8_t>(hello.dataOffset) % 26) +
                               static_cast<char>('A' + static_cast<uint8_t>(hello.storedSize) % 26);
  EXPECT_EQ(std::string(resolved.CStr()), expected);
  EXPECT_EQ(vnt::test::ReadFile(expected), "hello from the package");
  // The package records its current extraction in tempName, which is how the next resolve knows
  // what to remove.
  EXPECT_TRUE(pkg_.tempName == resolved);

  // The next resolve removes the previous extraction.
  vnt::ResolveFile(&pkg_, "Data.BIN", resolved, true);
  EXPECT_EQ(FileExists(expected.c_str()), 0);
  const DynString memoryName = resolved;
  vnt::ResolveFile(&pkg_, "nowhere", resolved, true);
  // The memory name from the previous resolve stops opening once a later resolve runs, even one
  // that matches nothing.
  EXPECT_EQ(FileExists(memoryName), 0) << "the freed block's name no longer opens";
  // -300 truncated to a byte is 212, and 212 % 26 = 4, giving 'E'; 27 % 26 = 1 gives 'B'; so the
  // expected name is "a.wavsbxEB".
  EXPECT_EQ(vnt::PackageTempFileName("a.wav", -300, 27).CStr(), std::string("a.wavsbx") + char('A' + 212 % 26) +
                                                                    char('A' + 27 % 26));
}

TEST_F(Packages, OffsetsFromTheStartAndAfterOtherData) {
  // A package stored at offset 100 of a larger file, offsets from the file's start.
  std::vector<uint8_t> file(100, 'z');
  // With FromStart and base 100, the stored offsets include the 100 filler bytes placed before the
  // package.
  const std::vector<uint8_t> package = vnt::tools::BuildPackage(entries_, OffsetBase::FromStart, 100);
  file.insert(file.end(), package.begin(), package.end());
  vnt::test::WriteFile(dir_ + "/absolute.pak", std::string(file.begin(), file.end()));
  pkg_.packageName = (dir_ + "/absolute.pak").c_str();
  DynString resolved;
  vnt::ResolveFile(&pkg_, "hello.txt", resolved, true);
  EXPECT_EQ(ReadAll(resolved), "hello from the package");

  // Offsets from the end survive anything put in front.
  std::string appended(4096, 'E');
  // Offsets counted from the end still hold after 4096 bytes are put in front, so no base needs to
  // be given.
  appended += vnt::test::ReadFile(package_);
  vnt::test::WriteFile(dir_ + "/appended.bin", appended);
  pkg_.packageName = (dir_ + "/appended.bin").c_str();
  vnt::ResolveFile(&pkg_, "hello.txt", resolved, true);
  EXPECT_EQ(ReadAll(resolved), "hello from the package");
}

TEST_F(Packages, AChannelKeepsItsPackageMemberWhileOpen) {
  vnt::Package* saved = vnt::packages[0];
  vnt::packages[0] = &pkg_;
  // Opening channel 0 returns 1 on success; the name resolves through vnt::packages[0].
  ASSERT_EQ(OpenFile(0, "hello.txt", 1), 1);
  DynString other;
  // This resolve replaces the extraction that channel 0 was opened on, and the read below shows
  // the channel kept its own copy of the data.
  vnt::ResolveFile(&pkg_, "Data.BIN", other, true);  // replaces the package's extraction
  DynString text;
  ReadBytesText(0, text, 5);
  EXPECT_TRUE(text == "hello");
  CloseFile(0);
  vnt::packages[0] = saved;
}

// Corrupt packages: every shape answers "no match" (the name unchanged) or an
// empty block, and reads stay inside the file (the sanitizer build checks).
TEST(CorruptPackages, NeverReadOutsideTheirBytes) {
  const std::vector<PackageInput> entries = {{"a.txt", Bytes("alpha alpha alpha alpha")}};
  const std::vector<uint8_t> good = vnt::tools::BuildPackage(entries, OffsetBase::FromEnd);
  auto with = [&](auto change) {
    std::vector<uint8_t> bytes = good;
    change(bytes);
    return bytes;
  };
  // Writes v as four little-endian bytes starting at b[at].
  auto put32 = [](std::vector<uint8_t>& b, size_t at, int32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
  };
  // The trailer is the last 7 bytes: the cases below corrupt its first byte (part of the magic)
  // and write the directory offset at trailer+3.
  const size_t trailer = good.size() - 7;
  // a.txt's directory entry is 15 bytes: a name-length byte, the 5-byte name, the entry offset at
  // +6, the stored size at +10, and one further byte.
  const size_t directory = good.size() - 7 - (1 + 5 + 8 + 1);
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  // The member data starts at byte 0: its first four bytes state the unpacked size, and LZO bytes
  // follow, which is why several cases write at offsets 0 and 4.
  const std::vector<Case> cases = {
      {"truncated to the trailer", std::vector<uint8_t>(good.end() - 7, good.end())},
      {"shorter than a trailer", {'s', 'b', 'X'}},
      {"no magic", with([&](auto& b) { b[trailer] = 'x'; })},
      {"directory offset past the end", with([&](auto& b) { put32(b, trailer + 3, 5); })},
      {"directory offset before the start", with([&](auto& b) { put32(b, trailer + 3, -100000); })},
      {"positive directory offset inside the trailer", with([&](auto& b) { put32(b, trailer + 3, static_cast<int32_t>(trailer + 2)); })},
      {"name length past the end", with([&](auto& b) { b[directory] = 200; })},
      {"entry offset outside the file", with([&](auto& b) { put32(b, directory + 6, -100000); })},
      {"entry offset after the end", with([&](auto& b) { put32(b, directory + 6, 50); })},
      {"stored size larger than the file", with([&](auto& b) { put32(b, directory + 10, 100000); })},
      {"negative stored size", with([&](auto& b) { put32(b, directory + 10, -8); })},
      {"stored size below the size field", with([&](auto& b) { put32(b, directory + 10, 2); })},
      {"huge unpacked size", with([&](auto& b) { put32(b, 0, 0x7FFFFFF0); })},
      {"LZO data that does not unpack", with([&](auto& b) { for (size_t i = 4; i < 12; ++i) b[i] = 0xFF; })},
      {"unpacked size too small for the data", with([&](auto& b) { put32(b, 0, 3); })},
  };
  // A case can be refused at lookup, at the size check or at the unpack; any case that reaches
  // UnpackEntry must fail there, without reading outside c.bytes.
  for (const Case& c : cases) {
    vnt::MemoryByteSource source(c.bytes.data(), c.bytes.size());
    vnt::PackageEntry entry;
    if (!vnt::FindPackageEntry(source, "a.txt", entry)) continue;  // no match
    const int64_t size = vnt::StatedUnpackedSize(source, entry);
    if (size < 0) continue;  // no match
    std::vector<uint8_t> out(static_cast<size_t>(size));
    EXPECT_FALSE(vnt::UnpackEntry(source, entry, out.data(), out.size())) << c.what;
  }
  // And the good one unpacks.
  vnt::MemoryByteSource source(good.data(), good.size());
  vnt::PackageEntry entry;
  // The lookup ignores letter case, so "A.TXT" finds "a.txt".
  ASSERT_TRUE(vnt::FindPackageEntry(source, "A.TXT", entry));
  std::vector<uint8_t> out(static_cast<size_t>(vnt::StatedUnpackedSize(source, entry)));
  ASSERT_TRUE(vnt::UnpackEntry(source, entry, out.data(), out.size()));
  EXPECT_EQ(std::string(out.begin(), out.end()), "alpha alpha alpha alpha");
}

}  // namespace
