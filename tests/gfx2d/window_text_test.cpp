// Pure pieces of window creation: frame interval, software renderer names,
// extension word search, the driver message text.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/frame_loop.h"
#include "base/gl_extensions.h"
#include "gfx2d/gl_window.h"

namespace {

TEST(WindowText, FrameIntervalFollowsTheFrameRate) {
  EXPECT_DOUBLE_EQ(vnt::FrameIntervalFor(60), 1000.0 / 60.0);
  EXPECT_DOUBLE_EQ(vnt::FrameIntervalFor(1), 1000.0);
  EXPECT_DOUBLE_EQ(vnt::FrameIntervalFor(0), 2.0);
  EXPECT_DOUBLE_EQ(vnt::FrameIntervalFor(-5), 2.0);
}

// Software names are matched at the start of the string (llvmpipe) and at its end (softpipe,
// swrast); an empty string and a null pointer both answer false, so a driver string that is absent
// can be passed straight in.
TEST(WindowText, SoftwareRendererNames) {
  EXPECT_TRUE(vnt::IsSoftwareRendererName("llvmpipe (LLVM 15.0.6, 256 bits)"));
  EXPECT_TRUE(vnt::IsSoftwareRendererName("Gallium 0.4 on softpipe"));
  EXPECT_TRUE(vnt::IsSoftwareRendererName("Mesa DRI swrast"));
  EXPECT_FALSE(vnt::IsSoftwareRendererName("AMD Radeon RX 6600 (radeonsi, navi23)"));
  EXPECT_FALSE(vnt::IsSoftwareRendererName(""));
  EXPECT_FALSE(vnt::IsSoftwareRendererName(nullptr));
}

// The first entry has the wanted name as its prefix, so a search that stopped at the first
// substring match would fail here; the later whole-word entry must be found. A match counts only
// when it is bounded by a string end or a space on each side.
TEST(WindowText, ExtensionNamesMatchAsWholeWords) {
  const char* list = "GL_ARB_multisample_extra GL_EXT_x GL_ARB_multisample";
  EXPECT_TRUE(vnt::HasWholeWord(list, "GL_ARB_multisample"));
  EXPECT_TRUE(vnt::HasWholeWord("GL_ARB_multisample", "GL_ARB_multisample"));
  EXPECT_TRUE(vnt::HasWholeWord("GL_ARB_multisample GL_X", "GL_ARB_multisample"));
  EXPECT_FALSE(vnt::HasWholeWord("GL_ARB_multisample_extra", "GL_ARB_multisample"));
  EXPECT_FALSE(vnt::HasWholeWord("XGL_ARB_multisample", "GL_ARB_multisample"));
  EXPECT_FALSE(vnt::HasWholeWord(nullptr, "GL_ARB_multisample"));
  EXPECT_FALSE(vnt::HasWholeWord("", "GL_ARB_multisample"));
}

// With a 16.667 ms interval and deadline 100: at now 123.333 the frame is one to two intervals
// late, and the deadline moves to 133.333. At now 160 it is far more than two intervals late, so
// the next deadline is counted from now and becomes 176.667.
TEST(WindowText, FrameDeadlineAdvance) {
  const Num interval = 1000.0 / 60.0;
  // On time: one interval on.
  EXPECT_DOUBLE_EQ(vnt::NextFrameDeadline(100.0, interval, 100.0), 100.0 + interval);
  // Late by less than two intervals (a 40 ms frame): two intervals on, keeping the rhythm.
  EXPECT_DOUBLE_EQ(vnt::NextFrameDeadline(100.0, interval, 140.0 - interval), 100.0 + 2 * interval);
  // A longer stall (60 ms): resynchronise to the present.
  EXPECT_DOUBLE_EQ(vnt::NextFrameDeadline(100.0, interval, 160.0), 160.0 + interval);
}

// Each test gets its own temporary directory, named from the run's random seed and the test name
// so that sibling tests do not share a message file; TearDown deletes it with everything inside.
class DriverMessage : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("vantrel-driver-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  // Write replaces the message file in binary mode, so the test's raw bytes reach disk unchanged.
  void Write(const std::string& bytes) {
    std::FILE* f = std::fopen((dir_ / vnt::kDriverMessageFile).c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  std::filesystem::path dir_;
};

TEST_F(DriverMessage, BuiltInTextWhenTheFileIsMissingOrEmpty) {
  const std::string builtIn = vnt::SoftwareRendererMessage(dir_.string());
  EXPECT_EQ(builtIn, vnt::kSoftwareRendererText);
  EXPECT_NE(builtIn.find("unterst\xC3\xBCtzt!"), std::string::npos) << "u-umlaut as UTF-8";
  EXPECT_NE(builtIn.find("HARDWARE\n\n\nBitte"), std::string::npos) << "three line breaks between the languages";
  Write("");
  EXPECT_EQ(vnt::SoftwareRendererMessage(dir_.string()), vnt::kSoftwareRendererText);
}

// A 3000-byte file yields its first 2047 bytes; a short file comes back whole with its trailing
// newline, so nothing is trimmed.
TEST_F(DriverMessage, FileTextIsLimitedTo2047Bytes) {
  Write(std::string(3000, 'a'));
  EXPECT_EQ(vnt::SoftwareRendererMessage(dir_.string()), std::string(2047, 'a'));
  Write("Short driver note\n");
  EXPECT_EQ(vnt::SoftwareRendererMessage(dir_.string()), "Short driver note\n");
}

// The second case writes 2048 bytes. The limit keeps the 2046 letters and a lone lead byte, and
// that byte is dropped instead of being read as Windows-1252.
TEST_F(DriverMessage, Windows1252TextIsShownAsUtf8) {
  Write("Grafikkartentreiber unterst\xFCtzt \x80 5");
  EXPECT_EQ(vnt::SoftwareRendererMessage(dir_.string()), "Grafikkartentreiber unterst\xC3\xBCtzt \xE2\x82\xAC 5");
  // UTF-8 cut in the middle of a character by the byte limit stays UTF-8.
  Write(std::string(2046, 'a') + "\xC3\xBC");
  EXPECT_EQ(vnt::SoftwareRendererMessage(dir_.string()), std::string(2046, 'a'));
}

}  // namespace
