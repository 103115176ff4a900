/*
 * Checks with case tables that SkipProgramName returns what follows the program name, quoted or
 * not, and the blanks after it. Also checks that JoinCommandLine joins arguments with single
 * spaces, quoting those that hold a blank or tab, and that the two functions fit together.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/runtime_main.h"
#include "platform/platform.h"

namespace {

TEST(CommandLine, SkipsTheProgramNameAndFollowingBlanks) {
  struct Case {
    const char* line;
    const char* rest;
  };
  for (const Case& c : {
           // Blanks and tabs around the name are skipped, but trailing ones in the rest are kept.
           // An unterminated quote takes the whole line, and an empty quoted name is still
           // skipped.
           Case{"game.exe", ""},
           Case{"game.exe -x 1", "-x 1"},
           Case{"  \t game.exe \t  a  b ", "a  b "},
           Case{"\"C:/My Games/game.exe\" level2", "level2"},
           Case{"\"/opt/my game/run\"\t\t\"quoted arg\"", "\"quoted arg\""},
           Case{"\"unterminated name", ""},
           Case{"\"\" after-empty-name", "after-empty-name"},
           Case{"", ""},
           Case{"   ", ""},
       }) {
    EXPECT_STREQ(vnt::SkipProgramName(c.line), c.rest) << "line [" << c.line << "]";
  }
  // A null line counts as empty.
  EXPECT_STREQ(vnt::SkipProgramName(nullptr), "");
}

TEST(CommandLine, JoinsArgumentsQuotingThoseWithBlanks) {
  struct Case {
    std::vector<const char*> argv;
    const char* line;
  };
  for (const Case& c : {
           Case{{"/usr/bin/game"}, "/usr/bin/game"},
           Case{{"/usr/bin/game", "-level", "2"}, "/usr/bin/game -level 2"},
           Case{{"/opt/my game/run", "two words", "tab\there", ""}, "\"/opt/my game/run\" \"two words\" \"tab\there\" "},
       }) {
    const std::string line = vnt::platform::JoinCommandLine(static_cast<int>(c.argv.size()), c.argv.data());
    EXPECT_EQ(line, c.line);
  }
  // Joining and skipping fit together: the remainder starts at the first argument.
  const char* argv[] = {"/opt/my game/run", "two words", "x"};
  const std::string line = vnt::platform::JoinCommandLine(3, argv);
  // The quoted name and the blank after it go; "two words" keeps its quotes.
  EXPECT_STREQ(vnt::SkipProgramName(line.c_str()), "\"two words\" x");
}

}  // namespace
