// Whole programs started as child processes: start-up, the log, the current
// directory, the command line, shutdown.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <chrono>
#include <regex>
#include <string>
#include <thread>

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

// Runs the lifecycle program from a fresh temp directory that holds a stale log line, and checks
// the current directory, the command line, the quit hook, the log and the PlatformInfo answers.
// The path is made canonical because the cwd and commandLine lines are compared as exact strings.
TEST(ProgramRun, StartsAndShutsDownCleanly) {
  const std::string dir = vnt::test::MakeTempDirectory("lifecycle-");
  vnt::test::WriteFile(dir + "/ErrorLog.txt", "stale line from an earlier run\r\n");
  const std::string program = std::filesystem::canonical(LIFECYCLE_PROGRAM).string();

  // The second argument has a space, so the expected commandLine is the program path, then one,
  // then "two words" in double quotes; the run starts in dir, yet cwd must come out as the
  // executable's folder.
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
  // The program calls ShutdownEngine twice and then EndProgram, yet the VNT_ON_QUIT hook may print
  // exactly once.
  EXPECT_EQ(std::count(out.begin(), out.end(), "VNT_ON_QUIT"), 1)
      << "ShutdownEngine ran three times, the quit hook once\n"
      << result.out;

  // The log must hold the four start and stop lines in this order. The software-emulation line, if
  // present, is dropped first and may appear at most once (checked just below).
  const auto log = Lines(ReadFile(dir + "/ErrorLog.txt"));
  EXPECT_EQ(LogWithoutSoftwareWarning(log),
            (std::vector<std::string>{"Init GFX", "Init Finalized", "Shut down VNT", "vnt is shut down"}));
  EXPECT_LE(std::count(log.begin(), log.end(), kSoftwareLine), 1);
  // No HOSTID variable is set in this run's environment; the expected value is the lower-case hex
  // string.
  EXPECT_NE(std::find(out.begin(), out.end(), "hostid=1234abcd"), out.end()) << "the HOSTID given, lower-cased";
  const auto compiled = std::find_if(out.begin(), out.end(), [](const std::string& l) { return l.rfind("compiled=", 0) == 0; });
  ASSERT_NE(compiled, out.end());
  // substr(9) drops "compiled=". The rest must be a three-letter capitalised month, a
  // two-character day whose first character may be a space, a four-digit year, a hyphen and
  // hh:mm:ss.
  EXPECT_TRUE(std::regex_match(compiled->substr(9), std::regex("[A-Z][a-z]{2} [ 123][0-9] [0-9]{4}-[0-9]{2}:[0-9]{2}:[0-9]{2}")))
      << *compiled;
  // No trace of the stale line may remain, so the runtime replaces ErrorLog.txt at start-up rather
  // than appending to it.
  EXPECT_EQ(ReadFile(dir + "/ErrorLog.txt").find("stale"), std::string::npos);
  std::filesystem::remove_all(dir);
}

TEST(ProgramRun, FailedStartUpDoesNotRunTheProgram) {
  // An unknown driver, and a display that is not there (the program must not
  // quietly fall back to running without a visible window).
  for (const auto& [variable, value] : {std::pair<std::string, std::string>{"SDL_VIDEODRIVER", "no-such-driver"},
                                        std::pair<std::string, std::string>{"DISPLAY", ":4321"}}) {
  SCOPED_TRACE(variable + "=" + value);
  const std::string dir = vnt::test::MakeTempDirectory("nostart-");
  std::map<std::string, std::string> env = {{"TMPDIR", dir}, {"VANTREL_NO_DIALOGS", "1"}, {variable, value}};
  // In the DISPLAY case the driver variable is set empty, so the unreachable display, not a named
  // driver, is what start-up trips on.
  if (variable == "DISPLAY") env["SDL_VIDEODRIVER"] = "";
  const auto result = RunProgram(LIFECYCLE_PROGRAM, {}, env, dir);
  ASSERT_FALSE(result.timedOut);
  EXPECT_NE(result.exitCode, 0) << "a start-up that failed must not report success";
  EXPECT_NE(result.err.find("Cannot open the OpenGL window"), std::string::npos) << result.err;
  EXPECT_EQ(result.out.find("cwd="), std::string::npos) << "ProgramMain must not run without a context";

  const auto log = Lines(ReadFile(dir + "/ErrorLog.txt"));
  // At least four lines are needed: Init GFX, the window error, and the two shutdown lines. log[1]
  // is checked with rfind(..., 0), a starts-with test, because the error line carries a reason
  // after its prefix.
  ASSERT_GE(log.size(), 4u);
  EXPECT_EQ(log.front(), "Init GFX");
  EXPECT_EQ(log[1].rfind("Cannot open the OpenGL window", 0), 0u) << log[1];
  EXPECT_EQ(log[log.size() - 2], "Shut down VNT");
  EXPECT_EQ(log.back(), "vnt is shut down");
  // Init Finalized must be absent, so the failure happened before start-up completed.
  EXPECT_EQ(std::count(log.begin(), log.end(), "Init Finalized"), 0);
  std::filesystem::remove_all(dir);
  }
}

// One way for the error program to end, chosen through VANTREL_TEST_ENDING. logBeforeShutdown is
// what must appear between Init Finalized and the shutdown lines, and quitLine is the exact stdout
// line the quit hook prints.
struct EndingCase {
  const char* ending;
  bool debug;
  std::vector<std::string> logBeforeShutdown;  // the debug lines
  const char* quitLine;
};

// Each case must exit with code 0, even the error endings. Only debug mode adds the "-End On Line"
// block to the log; the same error ending without debug adds nothing there.
TEST(ProgramRun, EveryEndingLeavesThroughEndProgram) {
  const std::vector<EndingCase> cases = {
      {"bounds", true, {"-End On Line", "9", "11", "12", "0"}, "quit errorCode=9 errorLine=12"},
      {"bounds", false, {}, "quit errorCode=9 errorLine=12"},
      {"assert", true, {"-End On Line", "21", "11", "12", "0"}, "quit errorCode=21 errorLine=12"},
      {"push", false, {}, "quit errorCode=8 errorLine=12"},
      {"normal", true, {"-End On Line", "0", "-1", "12", "0"}, "quit errorCode=0 errorLine=0"},
  };
  for (const EndingCase& c : cases) {
    SCOPED_TRACE(std::string(c.ending) + (c.debug ? " in debug mode" : ""));
    const std::string dir = vnt::test::MakeTempDirectory("ending-");
    const auto result = RunProgram(ERROR_PROGRAM, {},
                                   {{"TMPDIR", dir},
                                    {"SDL_VIDEODRIVER", "offscreen"},
                                    {"VANTREL_NO_DIALOGS", "1"},
                                    {"VANTREL_TEST_ENDING", c.ending},
                                    {"VANTREL_TEST_DEBUG", c.debug ? "1" : "0"}},
                                   dir);
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    const auto out = Lines(result.out);
    EXPECT_EQ(std::count(out.begin(), out.end(), c.quitLine), 1) << result.out;
    const bool normal = std::string(c.ending) == "normal";
    // "reached the end" is printed only when the program runs past its last statement; an error
    // ending leaves earlier, so there it must be absent.
    EXPECT_EQ(std::count(out.begin(), out.end(), "reached the end"), normal ? 1 : 0) << "an error does not return";

    // The expected log is assembled per case: the two start lines, the case's debug lines
    // (possibly none), then the two shutdown lines.
    std::vector<std::string> expected = {"Init GFX", "Init Finalized"};
    expected.insert(expected.end(), c.logBeforeShutdown.begin(), c.logBeforeShutdown.end());
    expected.push_back("Shut down VNT");
    expected.push_back("vnt is shut down");
    EXPECT_EQ(LogWithoutSoftwareWarning(Lines(ReadFile(dir + "/ErrorLog.txt"))), expected);
    std::filesystem::remove_all(dir);
  }
}

// DEBUG_PROGRAM runs twice, first under TRACER, then plainly. Only the traced run may write TX and
// BP lines to stderr.
TEST(ProgramRun, DebuggerLinesOnlyWhileATracerIsAttached) {
  const std::string dir = vnt::test::MakeTempDirectory("debugger-");
  const std::map<std::string, std::string> env = {
      {"TMPDIR", dir}, {"SDL_VIDEODRIVER", "offscreen"}, {"VANTREL_NO_DIALOGS", "1"}};
  const std::string debugLines =
      "TXCALLBYNAME \"greet\" *** failed ***\n"
      "TXhello debugger\n"
      "BPff\n"
      "BPffffffff\n"
      "BP0\n"
      "TXDECLARE module not found:nosuchlib.so\n";

  // LeakSanitizer stops threads through ptrace, which a traced process cannot
  // offer; in a sanitizer build the traced run checks everything but leaks.
  auto tracedEnv = env;
  // ASAN_OPTIONS is added only to the traced run's copy of the environment; the plain run keeps
  // leak detection.
  tracedEnv["ASAN_OPTIONS"] = "detect_leaks=0";
  const auto traced = RunProgram(TRACER, {DEBUG_PROGRAM}, tracedEnv, dir);
  ASSERT_FALSE(traced.timedOut);
  EXPECT_EQ(traced.exitCode, 0) << traced.err;
  // The six debugger lines must appear as one contiguous block in stderr, in this order and with
  // these exact newlines, not just each somewhere.
  EXPECT_NE(traced.err.find(debugLines), std::string::npos) << traced.err;
  const auto out = Lines(traced.out);
  // Each of these stdout lines must appear somewhere; order is not checked.
  for (const char* line : {"greeted", "Greet=1", "greet=0", "VNT_ON_QUIT=0", "VNT_WIN32_MSG=0", "activateRequest=1",
                           "activate", "ok", "after frame activateRequest=0"}) {
    EXPECT_NE(std::find(out.begin(), out.end(), line), out.end()) << line << "\n" << traced.out;
  }

  const auto plain = RunProgram(DEBUG_PROGRAM, {}, env, dir);
  EXPECT_EQ(plain.exitCode, 0) << plain.err;
  EXPECT_EQ(plain.err.find("TX"), std::string::npos) << plain.err;
  EXPECT_EQ(plain.err.find("BP"), std::string::npos) << plain.err;
  // Without a tracer the program's activateRequest output stays 0.
  EXPECT_NE(plain.out.find("activateRequest=0"), std::string::npos) << "no debugger, no reactivation";
  std::filesystem::remove_all(dir);
}

// Under the offscreen driver the exclusive mouse cannot be had: the log says
// so, and the program runs on with the mouse read through the cursor.
TEST(ProgramRun, ExclusiveMouseWithoutRelativeModeRunsOn) {
  // FRAMES limits the run to a few frames so the test ends by itself.
  const std::string dir = vnt::test::MakeTempDirectory("exclusive-");
  const auto result = RunProgram(INPUT_READS_PROGRAM, {},
                                 {{"TMPDIR", dir}, {"SDL_VIDEODRIVER", "offscreen"}, {"VANTREL_NO_DIALOGS", "1"},
                                  {"EXCLUSIVE", "1"}, {"FRAMES", "5"}},
                                 dir);
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_NE(result.out.find("ready"), std::string::npos) << result.out;
  const auto log = Lines(ReadFile(dir + "/ErrorLog.txt"));
  // The mouse fallback must be logged as "No DX_Mouse", while the keyboard must not be reported as
  // missing.
  EXPECT_NE(std::find(log.begin(), log.end(), "No DX_Mouse"), log.end()) << ReadFile(dir + "/ErrorLog.txt");
  EXPECT_EQ(std::find(log.begin(), log.end(), "No DX_KB"), log.end());
  std::filesystem::remove_all(dir);
}

// With the driver left to SDL's choice: where no sound card answers, the
// sound libraries' own error reports stay off standard error and the one line
// is the runtime's, with SDL's reason. Where a device opens, nothing is said.
TEST(ProgramRun, DefaultAudioDriverSaysOneLineAboutSound) {
  const std::string dir = vnt::test::MakeTempDirectory("defaultsound-");
  // SDL_AUDIODRIVER is set empty, so SDL picks the audio driver, and the result depends on the
  // host's sound hardware.
  const auto result = RunProgram(INPUT_READS_PROGRAM, {},
                                 {{"TMPDIR", dir}, {"SDL_VIDEODRIVER", "offscreen"}, {"VANTREL_NO_DIALOGS", "1"},
                                  {"SDL_AUDIODRIVER", ""}, {"FRAMES", "3"}},
                                 dir);
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0) << result.err;
  std::vector<std::string> soundLines;
  // Each stderr line is lower-cased and kept if it mentions alsa, sound, audio or pcm, which
  // catches both the runtime's line and any library chatter.
  for (const std::string& line : Lines(result.err)) {
    std::string lower = line;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (lower.find("alsa") != std::string::npos || lower.find("sound") != std::string::npos ||
        lower.find("audio") != std::string::npos || lower.find("pcm") != std::string::npos) {
      soundLines.push_back(line);
    }
  }
  // Two outcomes are accepted. Either exactly one sound-related line, starting with "No sound
  // device: " and followed by a non-empty reason, or none at all.
  if (result.err.find("No sound device: ") != std::string::npos) {
    ASSERT_EQ(soundLines.size(), 1u) << result.err;
    EXPECT_EQ(soundLines[0].rfind("No sound device: ", 0), 0u) << soundLines[0];
    EXPECT_GT(soundLines[0].size(), std::string("No sound device: ").size()) << "the reason is given";
  } else {
    EXPECT_TRUE(soundLines.empty()) << "a device opened, yet: " << result.err;
  }
  std::filesystem::remove_all(dir);
}

// Recorded runs: a program that prints its clock each frame, recorded and
// replayed headless, and the recordings a replay refuses.
class RecordedRuns : public ::testing::Test {
 protected:
  // Each test starts from one recorded run in clock mode. The recording must be longer than 24
  // bytes, the part the truncation case keeps whole.
  void SetUp() override {
    dir_ = vnt::test::MakeTempDirectory("recorded-");
    recording_ = dir_ + "/run.rec";
    const auto recorded = Run({{"VANTREL_RECORD", recording_}});
    ASSERT_EQ(recorded.exitCode, 0) << recorded.err;
    recordedOut_ = recorded.out;
    bytes_ = ReadFile(recording_);
    ASSERT_GT(bytes_.size(), 24u);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // environment is taken by value, and map::insert does not replace keys already present, so a
  // caller's own MODE or TMPDIR would win over these defaults.
  vnt::test::ChildResult Run(std::map<std::string, std::string> environment) {
    environment.insert({{"TMPDIR", dir_}, {"SDL_VIDEODRIVER", "offscreen"}, {"VANTREL_NO_DIALOGS", "1"},
                        {"MODE", "clock"}});
    return RunProgram(REPLAY_PROGRAM, {}, environment, dir_);
  }
  // Counts lines that start with the given prefix (rfind at position 0), so "time " matches each
  // "time T ..." line.
  static size_t Count(const std::string& text, const std::string& line) {
    const auto lines = Lines(text);
    return static_cast<size_t>(std::count_if(lines.begin(), lines.end(),
                                             [&](const std::string& l) { return l.rfind(line, 0) == 0; }));
  }
  // The recording with one byte changed, saved as a file of its own.
  std::string Patched(const std::string& name, size_t offset, const std::string& replacement) {
    // Works on a copy, so bytes_ stays the original recording for the other cases.
    std::string bytes = bytes_;
    // The bytes are overwritten in place without shifting: the file keeps its length. offset plus
    // replacement.size() must stay within the recording.
    bytes.replace(offset, replacement.size(), replacement);
    vnt::test::WriteFile(dir_ + "/" + name, bytes);
    return dir_ + "/" + name;
  }

  // bytes_ is the recording's raw content, and recordedOut_ is the recording run's stdout, the
  // reference a replay must reproduce.
  std::string dir_, recording_, recordedOut_, bytes_;
};

TEST_F(RecordedRuns, TheClockReplaysReadingForReading) {
  // The clock scenario prints one "time" line for each of its 30 frames.
  EXPECT_EQ(Count(recordedOut_, "time "), 30u) << recordedOut_;
  const auto replayed = Run({{"VANTREL_REPLAY", recording_}});
  EXPECT_EQ(replayed.exitCode, 0) << replayed.err;
  // A replay must reproduce stdout byte for byte, with every program time and TIME value as read
  // while recording. It must also write no Replay: complaint.
  EXPECT_EQ(replayed.out, recordedOut_) << "program times and dates as recorded";
  EXPECT_EQ(replayed.err.find("Replay:"), std::string::npos) << replayed.err;
  const auto unrecorded = Run({});
  // A run with neither record nor replay must differ, which shows the clock lines vary between
  // runs.
  EXPECT_NE(unrecorded.out, recordedOut_) << "a run of its own reads other times";
}

TEST_F(RecordedRuns, RecordingsThatCannotBeReplayedAreRefused) {
  // Keeps the first 24 bytes and half of what follows; for a 124-byte recording that is 24 + 50 =
  // 74 bytes.
  std::string truncated = bytes_.substr(0, 24 + (bytes_.size() - 24) / 2);
  vnt::test::WriteFile(dir_ + "/truncated.rec", truncated);
  vnt::test::WriteFile(dir_ + "/text.rec", "a text file, not a recording\n");
  struct Case {
    const char* what;
    std::string file;
    const char* message;
    bool beforeTheFirstFrame;
  };
  // The patched cases overwrite header fields read low byte first. The two bytes at offset 6
  // become 9, which the message reports as the version, and the four at offset 8 become 800,
  // reported as the screen width.
  const Case cases[] = {
      {"not a recording", dir_ + "/text.rec", "not a recording", true},
      {"no such file", dir_ + "/missing.rec", "No such file", true},
      {"a newer version", Patched("newer.rec", 6, std::string("\x09\x00", 2)), "recording version 9", true},
      {"another screen", Patched("wide.rec", 8, std::string("\x20\x03\x00\x00", 4)), "screen of 800 x 480", true},
      {"a truncated frame", dir_ + "/truncated.rec", "truncated at frame", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto result = Run({{"VANTREL_REPLAY", c.file}});
    ASSERT_FALSE(result.timedOut);
    EXPECT_NE(result.exitCode, 0) << result.err;
    // A refusal must be an ordinary non-zero exit, not a crash.
    EXPECT_EQ(result.signal, 0) << "ended by a signal";
    size_t lines = 0;
    for (const std::string& line : Lines(result.err)) {
      if (line.rfind("Replay of " + c.file + ": ", 0) == 0) {
        ++lines;
        EXPECT_NE(line.find(c.message), std::string::npos) << line;
      }
    }
    EXPECT_EQ(lines, 1u) << result.err;
    // Header problems stop the run before "ready" is printed. A truncated frame lets the replay
    // start and then end early, with fewer than 30 time lines.
    if (c.beforeTheFirstFrame) {
      EXPECT_EQ(Count(result.out, "ready"), 0u) << "refused before the first frame";
    } else {
      EXPECT_EQ(Count(result.out, "ready"), 1u);
      EXPECT_LT(Count(result.out, "time "), 30u) << "ended at the truncated frame";
    }
  }
}

TEST_F(RecordedRuns, AFailedRecordingIsReportedOnceAndTheProgramRunsOn) {
  // The folder does not exist, so the recording cannot be created. The program must still run all
  // 30 frames and exit 0, with exactly one "Recording to " line on stderr.
  const auto unwritable = Run({{"VANTREL_RECORD", dir_ + "/no/such/folder/run.rec"}});
  EXPECT_EQ(unwritable.exitCode, 0) << unwritable.err;
  EXPECT_EQ(Count(unwritable.out, "time "), 30u);
  EXPECT_EQ(Count(unwritable.err, "Recording to "), 1u) << unwritable.err;

  // A disk that fills up after the header: the recording stops, once, and
  // what was written is a recording that replays up to there.
  vnt::test::ChildResult full;
  // The child runs under a file size limit of 600, so writing the recording fails partway.
  vnt::test::WithFileSizeLimit(600, [&] { full = Run({{"VANTREL_RECORD", dir_ + "/full.rec"}}); });
  EXPECT_EQ(full.exitCode, 0) << full.err;
  EXPECT_EQ(Count(full.out, "time "), 30u) << "the program ran on";
  // The stop is reported exactly once, even though frames keep coming after it.
  EXPECT_EQ(Count(full.err, "Recording to " + dir_ + "/full.rec stopped: "), 1u) << full.err;
}

// OpenAndQuit ends the program through the shutdown and hands the target,
// whole, to xdg-open (here a stub first on PATH that writes what it got).
// Without a sound device the program runs on: one line says why, the run ends well.
TEST(ProgramRun, NoSoundDeviceRunsOnSilently) {
  const std::string dir = vnt::test::MakeTempDirectory("nosound-");
  // An audio driver that does not exist must not stop the program: it still prints "ready" and
  // exits 0, with the reason on stderr.
  const auto result = RunProgram(INPUT_READS_PROGRAM, {},
                                 {{"TMPDIR", dir}, {"SDL_VIDEODRIVER", "offscreen"}, {"VANTREL_NO_DIALOGS", "1"},
                                  {"SDL_AUDIODRIVER", "no-such-driver"}, {"FRAMES", "5"}},
                                 dir);
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_NE(result.out.find("ready"), std::string::npos) << result.out;
  EXPECT_NE(result.err.find("No sound device"), std::string::npos) << result.err;
  std::filesystem::remove_all(dir);
}

TEST(ProgramRun, OpenAndQuitHandsTheTargetToXdgOpen) {
  const std::string dir = vnt::test::MakeTempDirectory("open-");
  std::filesystem::create_directories(dir + "/bin");
  // The stub writes its argument count and then each argument on its own line. It writes to a .tmp
  // file and renames it, so the polling below never reads a half-written file.
  vnt::test::WriteFile(dir + "/bin/xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$STUB_ARGS.tmp\"\nmv \"$STUB_ARGS.tmp\" \"$STUB_ARGS\"\n");
  std::filesystem::permissions(dir + "/bin/xdg-open", std::filesystem::perms::owner_all);
  // The target holds a space, ?, & and ;, which a shell would split or act on. The stub must
  // receive it as a single argument, unchanged.
  const std::string target = "https://example.org/a page?x=1&y=2;z";
  const char* path = std::getenv("PATH");
  // The stub's folder goes first on PATH, so the stub is found before any installed xdg-open.
  const auto result = RunProgram(OPEN_AND_QUIT_PROGRAM, {},
                                 {{"TMPDIR", dir}, {"SDL_VIDEODRIVER", "offscreen"}, {"VANTREL_NO_DIALOGS", "1"},
                                  {"PATH", dir + "/bin:" + (path != nullptr ? path : "")}, {"TARGET", target},
                                  {"STUB_ARGS", dir + "/args.txt"}},
                                 dir);
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0) << result.err;
  const auto log = Lines(ReadFile(dir + "/ErrorLog.txt"));
  ASSERT_GE(log.size(), 2u);
  // The program must leave through the normal shutdown, whose two lines end the log.
  EXPECT_EQ(log[log.size() - 2], "Shut down VNT");
  EXPECT_EQ(log.back(), "vnt is shut down");
  // The stub may finish after the program has exited, so the test polls for up to 100 × 50 ms,
  // five seconds.
  for (int i = 0; i < 100 && !std::filesystem::exists(dir + "/args.txt"); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_EQ(Lines(ReadFile(dir + "/args.txt")), (std::vector<std::string>{"1", target})) << "one argument";
  std::filesystem::remove_all(dir);
}

TEST(ProgramRun, HostIdFromTheTargetName) {
  const std::string dir = vnt::test::MakeTempDirectory("hostid-");
  const auto result = RunProgram(DEBUG_PROGRAM, {},
                                 {{"TMPDIR", dir}, {"SDL_VIDEODRIVER", "offscreen"}, {"VANTREL_NO_DIALOGS", "1"}}, dir);
  EXPECT_EQ(result.exitCode, 0) << result.err;
  // The expected host ID is supplied at build time as DEBUG_PROGRAM_HOSTID; the environment sets
  // no HOSTID.
  EXPECT_NE(result.out.find(std::string("hostid=") + DEBUG_PROGRAM_HOSTID), std::string::npos) << result.out;
  std::filesystem::remove_all(dir);
}

TEST(ProgramRun, DataPackedOntoTheExecutableIsFound) {
  const std::string dir = vnt::test::MakeTempDirectory("packed-");
  const std::string program = dir + "/game";
  // The package program is copied to dir/game, so the appending below changes only the copy.
  ASSERT_EQ(std::system(("cp '" PACKAGE_PROGRAM "' '" + program + "'").c_str()), 0);
  vnt::test::WriteFile(dir + "/level.txt", "packed level\r\nsecond line\r\n");
  vnt::test::WriteFile(dir + "/notes.txt", "packed notes\n");
  // vntpack --append adds both files to the copied executable. level.txt is then deleted, so only
  // the package can supply it.
  const auto pack = RunProgram(VNTPACK, {"--append", program, dir + "/level.txt", dir + "/notes.txt"}, {}, dir);
  ASSERT_EQ(pack.exitCode, 0) << pack.err;
  std::filesystem::remove(dir + "/level.txt");

  const std::string elsewhere = vnt::test::MakeTempDirectory("elsewhere-");
  const std::map<std::string, std::string> env = {
      {"TMPDIR", elsewhere}, {"SDL_VIDEODRIVER", "offscreen"}, {"VANTREL_NO_DIALOGS", "1"}};
  // The run starts from another folder and asks for data/LEVEL.TXT, a name that differs from the
  // packed file's in case and has a folder prefix. The first line must still come from the
  // package.
  auto fromPackage = RunProgram(program, {"data/LEVEL.TXT"}, env, elsewhere);
  EXPECT_EQ(fromPackage.exitCode, 0) << fromPackage.err;
  EXPECT_NE(fromPackage.out.find("first line: packed level"), std::string::npos) << fromPackage.out;

  // A file on disk next to the executable comes first.
  vnt::test::WriteFile(dir + "/notes.txt", "notes on disk\n");
  auto fromDisk = RunProgram(program, {"notes.txt"}, env, elsewhere);
  EXPECT_NE(fromDisk.out.find("first line: notes on disk"), std::string::npos) << fromDisk.out;

  auto missing = RunProgram(program, {"nothing.txt"}, env, elsewhere);
  // A name found neither on disk nor in the package gives the error text "0003 no such file".
  EXPECT_NE(missing.out.find("cannot open nothing.txt: 0003 no such file"), std::string::npos) << missing.out;
  std::filesystem::remove_all(dir);
  std::filesystem::remove_all(elsewhere);
}

TEST(ProgramRun, LineStoreIsWrittenBackAtExit) {
  const std::string dir = vnt::test::MakeTempDirectory("linestore-");
  // The file has CRLF line endings. SetFileLine(name, 1, ...) in the program changes "second", so
  // its line numbers count from 0.
  vnt::test::WriteFile(dir + "/scores.txt", "first\r\nsecond\r\nthird\r\n");
  const auto result = RunProgram(LINE_STORE_PROGRAM, {dir + "/scores.txt"},
                                 {{"TMPDIR", dir}, {"SDL_VIDEODRIVER", "offscreen"}, {"VANTREL_NO_DIALOGS", "1"}}, dir);
  EXPECT_EQ(result.exitCode, 0) << result.err;
  // The other lines and the CRLF endings must survive, and the file must be written without an
  // explicit save call.
  EXPECT_EQ(ReadFile(dir + "/scores.txt"), "first\r\nwritten at exit\r\nthird\r\n");
  std::filesystem::remove_all(dir);
}

TEST(ProgramRun, InputLineReadsStandardInputInPieces) {
  const std::string dir = vnt::test::MakeTempDirectory("input-");
  // The input is fed to the program on stdin. The second line is 5000 x's plus y, 5001 characters
  // in all.
  const std::string input = "short line\n" + std::string(5000, 'x') + "y\n";
  const auto result = RunProgram(INPUT_PROGRAM, {},
                                 {{"TMPDIR", dir}, {"SDL_VIDEODRIVER", "offscreen"}, {"VANTREL_NO_DIALOGS", "1"}}, dir,
                                 60, input);
  EXPECT_EQ(result.exitCode, 0) << result.err;
  const auto out = Lines(result.out);
  EXPECT_NE(std::find(out.begin(), out.end(), "line 0: length 10 last e"), out.end()) << result.out;
  // A long line arrives in pieces of at most 4094 characters. Here 4094 + 907 = 5001, so the first
  // piece ends in x and the second in y.
  EXPECT_NE(std::find(out.begin(), out.end(), "line 1: length 4094 last x"), out.end()) << "4094 at a time";
  EXPECT_NE(std::find(out.begin(), out.end(), "line 2: length 907 last y"), out.end()) << "the rest follows";
  std::filesystem::remove_all(dir);
}

TEST(ProgramRun, PackageWriterRefusesMissingInput) {
  const std::string dir = vnt::test::MakeTempDirectory("vntpack-");
  // An input that cannot be read fails the whole run, and no partial out.pak may be left behind.
  const auto result = RunProgram(VNTPACK, {dir + "/out.pak", dir + "/not-there.png"}, {}, dir);
  EXPECT_NE(result.exitCode, 0);
  EXPECT_NE(result.err.find("cannot read"), std::string::npos) << result.err;
  EXPECT_FALSE(std::filesystem::exists(dir + "/out.pak"));
  // With no arguments at all, vntpack prints a usage message and fails.
  const auto usage = RunProgram(VNTPACK, {}, {}, dir);
  EXPECT_NE(usage.exitCode, 0);
  EXPECT_NE(usage.err.find("usage"), std::string::npos);
  std::filesystem::remove_all(dir);
}

}  // namespace
