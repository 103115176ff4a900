// FileDialog with a stub chooser: a script named zenity first on PATH writes
// its arguments to a file and answers as the test tells it.
#include "app/file_dialog.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "gfx2d/engine.h"
#include "platform/platform.h"
#include "support/child_process.h"
#include "support/gl_engine_fixture.h"

namespace {

using vnt::test::Lines;
using vnt::test::ReadFile;

// Answers file selections only (a message box through zenity would get exit 1).
constexpr const char* kStub =
    "#!/bin/sh\n"
    "case \"$*\" in *--file-selection*) ;; *) exit 1 ;; esac\n"
    "printf '%s\\n' \"$@\" > \"$STUB_ARGS\"\n"
    "[ -n \"$STUB_FAIL\" ] && exit 1\n"
    "printf '%s\\n' \"$STUB_ANSWER\"\n";

// Runs each test with a stub zenity first on PATH, a fake display and dialogs allowed, and
// restores the environment afterwards.
class FileDialogs : public vnt::test::GLEngineTest {
 protected:
  void SetUp() override {
    GLEngineTest::SetUp();
    stubs_ = dir_ + "/bin";
    empty_ = dir_ + "/empty";
    std::filesystem::create_directories(stubs_);
    std::filesystem::create_directories(empty_);
    vnt::test::WriteFile(stubs_ + "/zenity", kStub);
    // The stub must be executable to be found and run from PATH.
    chmod((stubs_ + "/zenity").c_str(), 0755);
    savedPath_ = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
    setenv("PATH", (stubs_ + ":" + savedPath_).c_str(), 1);
    setenv("STUB_ARGS", (dir_ + "/args.txt").c_str(), 1);
    setenv("STUB_ANSWER", "/home/some one/my file.txt", 1);
    unsetenv("STUB_FAIL");
    unsetenv("XDG_CURRENT_DESKTOP");
    setenv("DISPLAY", ":4242", 1);  // only the stub runs
    unsetenv(vnt::platform::kNoDialogsVariable);
  }
  void TearDown() override {
    setenv("PATH", savedPath_.c_str(), 1);
    // Dialogs are suppressed again after each test, so later tests start no chooser.
    setenv(vnt::platform::kNoDialogsVariable, "1", 1);
    unsetenv("DISPLAY");
    GLEngineTest::TearDown();
  }
  std::string stubs_, empty_, savedPath_;
};

TEST_F(FileDialogs, ArgumentsAnswerAndCancel) {
  const std::string cwd = vnt::platform::CurrentDirectory();
  // Filter pairs become --file-filter arguments: semicolons turn into blanks, *.* becomes *, and a
  // name without patterns gets *. The chooser starts in the current directory.
  EXPECT_TRUE(FileDialog(1, "Text|*.txt;*.ini|All|*.*|Odd") == "/home/some one/my file.txt");
  EXPECT_EQ(Lines(ReadFile(dir_ + "/args.txt")),
            (std::vector<std::string>{"--file-selection", "--filename=" + cwd + "/", "--file-filter=Text | *.txt *.ini",
                                      "--file-filter=All | *", "--file-filter=Odd | *"}));
  // The dialog must leave the working directory as it found it.
  EXPECT_EQ(vnt::platform::CurrentDirectory(), cwd);
  EXPECT_TRUE(vnt::platform::IsWindowVisible(vnt::engine->window)) << "the window is shown again";

  setenv("STUB_ANSWER", "C:\\games\\save.dat", 1);
  // Mode 0 asks for a file to save, which adds --save.
  EXPECT_TRUE(FileDialog(0, "") == "C:/games/save.dat") << "backslashes become slashes";
  const auto saveArgs = Lines(ReadFile(dir_ + "/args.txt"));
  EXPECT_NE(std::find(saveArgs.begin(), saveArgs.end(), "--save"), saveArgs.end());

  // The stub then exits 1 before printing any answer, as a cancelled chooser would.
  setenv("STUB_FAIL", "1", 1);
  EXPECT_TRUE(FileDialog(1, "All|*.*") == "NO_FILE") << "the chooser cancelled";
  unsetenv("STUB_FAIL");
  setenv("STUB_ANSWER", "", 1);
  EXPECT_TRUE(FileDialog(1, "All|*.*") == "NO_FILE") << "an empty answer";
}

TEST_F(FileDialogs, NoChooserNoDisplayOrSuppressed) {
  // The arguments file is removed first, so the last check can show that none of the three calls
  // ran the stub.
  std::filesystem::remove(dir_ + "/args.txt");
  // A PATH holding only an empty directory leaves no chooser to find.
  setenv("PATH", empty_.c_str(), 1);
  EXPECT_TRUE(FileDialog(1, "All|*.*") == "NO_FILE") << "no chooser on PATH";
  setenv("PATH", (stubs_ + ":" + savedPath_).c_str(), 1);
  setenv(vnt::platform::kNoDialogsVariable, "1", 1);
  EXPECT_TRUE(FileDialog(1, "All|*.*") == "NO_FILE") << "dialogs suppressed";
  unsetenv(vnt::platform::kNoDialogsVariable);
  // With dialogs allowed again, removing DISPLAY alone must keep the chooser from starting.
  unsetenv("DISPLAY");
  EXPECT_TRUE(FileDialog(1, "All|*.*") == "NO_FILE") << "no display";
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/args.txt")) << "nothing was started";
}

}  // namespace
