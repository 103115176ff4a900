// Whole programs started as child processes: start-up, the log, the current
// directory, the command line, shutdown.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "support/child_process.h"

namespace {

using vnt::test::Lines;
using vnt::test::ReadFile;
using vnt::test::RunProgram;

const char* const kSoftwareLine = "*** OpenGL Software Emulation - update driver!";

std::vector<std::string> LogWithoutSoftwareWarning(const std::vector<std::string>& log) {
  std::vector<std::string> rest;
  for (const std::string& line : log) {
    if (line != kSoftwareLine) rest.push_back(line);
  }
  return rest;
}

TEST(ProgramRun, StartsAndShutsDownCleanly) {
  const std::string dir = vnt::test::MakeTempDirectory("lifecycle-");
  vnt::test::WriteFile(dir + "/ErrorLog.txt", "stale line from an earlier run\r\n");
  const std::string program = std::filesystem::canonical(LIFECYCLE_PROGRAM).string();

  const auto result = RunProgram(program, {"one", "two words"},
                                 {{"TMPDIR", dir}, {"SDL_VIDEODRIVER", "offscreen"}, {"VANTREL_NO_DIALOGS", "1"}},
                                 dir);
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0) << result.err;

  const auto out = Lines(result.out);
  const std::string exeDir = std::filesystem::path(program).parent_path().string();
  EXPECT_NE(std::find(out.begin(), out.end(), "cwd=" + exeDir), out.end())
      << "started from " << dir << ", the current directory becomes the executable's\n"
      << result.out;
  EXPECT_NE(std::find(out.begin(), out.end(), "commandLine=" + program + " one \"two words\""), out.end())
      << result.out;
  EXPECT_NE(std::find(out.begin(), out.end(), "programTime=1"), out.end()) << "program time starts near 0";
  EXPECT_EQ(std::count(out.begin(), out.end(), "VNT_ON_QUIT"), 1)
      << "ShutdownEngine ran three times, the quit hook once\n"
      << result.out;

  const auto log = Lines(ReadFile(dir + "/ErrorLog.txt"));
  EXPECT_EQ(LogWithoutSoftwareWarning(log),
            (std::vector<std::string>{"Init GFX", "Init Finalized", "Shut down VNT", "vnt is shut down"}));
  EXPECT_LE(std::count(log.begin(), log.end(), kSoftwareLine), 1);
  EXPECT_EQ(ReadFile(dir + "/ErrorLog.txt").find("stale"), std::string::npos);
  std::filesystem::remove_all(dir);
}

TEST(ProgramRun, FailedStartUpDoesNotRunTheProgram) {
  const std::string dir = vnt::test::MakeTempDirectory("nostart-");
  const auto result = RunProgram(LIFECYCLE_PROGRAM, {},
                                 {{"TMPDIR", dir}, {"SDL_VIDEODRIVER", "no-such-driver"}, {"VANTREL_NO_DIALOGS", "1"}},
                                 dir);
  ASSERT_FALSE(result.timedOut);
  EXPECT_NE(result.exitCode, 0) << "a start-up that failed must not report success";
  EXPECT_NE(result.err.find("Cannot open the OpenGL window"), std::string::npos) << result.err;
  EXPECT_EQ(result.out.find("cwd="), std::string::npos) << "ProgramMain must not run without a context";

  const auto log = Lines(ReadFile(dir + "/ErrorLog.txt"));
  ASSERT_GE(log.size(), 4u);
  EXPECT_EQ(log.front(), "Init GFX");
  EXPECT_EQ(log[1].rfind("Cannot open the OpenGL window", 0), 0u) << log[1];
  EXPECT_EQ(log[log.size() - 2], "Shut down VNT");
  EXPECT_EQ(log.back(), "vnt is shut down");
  EXPECT_EQ(std::count(log.begin(), log.end(), "Init Finalized"), 0);
  std::filesystem::remove_all(dir);
}

}  // namespace
