/*
 * Checks how the program sorts its arguments into running, answering with help or version text, or
 * refusing. The read helper turns a parsed line into a Reading, by its action and, for an answer,
 * by how its text begins. A table pairs argument lists with the Reading each should give, and a
 * separate test looks at the wording of refusals, which must stay on one line even when the
 * argument contains a line break.
 */
#include "app/command_line.h"

#include "build_config.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <vector>

namespace huemark {
namespace {

// Splits the parser's Answer action in two, because the action alone does not tell help from
// version.
enum class Reading { Run, Help, Version, Refused };

struct CommandLineCase
{
    std::vector<const char *> arguments; // after the program's name
    Reading expected;
};

// The optional text receives the parser's output before it is classified, so the caller gets it
// whichever Reading comes back.
Reading read(const std::vector<const char *> &arguments, std::string *text = nullptr)
{
    // Unlike the argv of main, this vector has no closing null pointer, so the parser must stop at
    // the count it is given.
    std::vector<const char *> argv{"huemark"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    const CommandLine line = readCommandLine(int(argv.size()), argv.data());
    if (text)
        *text = line.text;
    switch (line.action) {
    case CommandLine::Action::Run:
        // A line that lets the program run must have nothing to print.
        EXPECT_TRUE(line.text.empty());
        return Reading::Run;
    case CommandLine::Action::Refuse:
        return Reading::Refused;
    case CommandLine::Action::Answer:
        break;
    }
    if (line.text.starts_with("Usage: huemark"))
        return Reading::Help;
    // The newline belongs to the compared text: it pins the end of the version, so a longer number
    // that merely begins the same does not match.
    if (line.text.starts_with(HUEMARK_PRODUCT_NAME " " HUEMARK_VERSION_STRING "\n"))
        return Reading::Version;
    ADD_FAILURE() << "neither help nor version: " << line.text;
    // The function has to return something; the failure is already recorded, so a row that expects
    // Run still fails here.
    return Reading::Run;
}

class CommandLineTest : public ::testing::TestWithParam<CommandLineCase>
{
};

TEST_P(CommandLineTest, RunsAnswersOrRefuses)
{
    EXPECT_EQ(read(GetParam().arguments), GetParam().expected);
}

// A value is its own argument: "-platform" followed by "xcb" runs, while "-platform" alone and
// "-platform=xcb" are refused. Names must match whole and in case, which is why "--versions" and
// "--HELP" are refused. In the last row "--version" settles the matter before "--" is reached, so
// the "--help" behind it no longer counts.
INSTANTIATE_TEST_SUITE_P(Arguments, CommandLineTest,
                         ::testing::Values(
                             CommandLineCase{{}, Reading::Run},
                             CommandLineCase{{"--"}, Reading::Run},
                             // Qt's options that the program handles as Qt does.
                             CommandLineCase{{"-platform", "wayland"}, Reading::Run},
                             CommandLineCase{{"--platform", "xcb"}, Reading::Run},
                             CommandLineCase{{"-session", "1234abcd"}, Reading::Run},
                             CommandLineCase{{"-platform", "xcb", "-session", "5"}, Reading::Run},
                             CommandLineCase{{"--help"}, Reading::Help},
                             CommandLineCase{{"-h"}, Reading::Help},
                             CommandLineCase{{"--version"}, Reading::Version},
                             CommandLineCase{{"-platform", "xcb", "--version"}, Reading::Version},
                             // The first that decides wins.
                             CommandLineCase{{"--version", "--help"}, Reading::Version},
                             CommandLineCase{{"--help", "--version"}, Reading::Help},
                             CommandLineCase{{"--help", "--bogus"}, Reading::Help},
                             CommandLineCase{{"--bogus", "--help"}, Reading::Refused},
                             // Everything else.
                             CommandLineCase{{"file.txt"}, Reading::Refused},
                             CommandLineCase{{""}, Reading::Refused},
                             CommandLineCase{{"-"}, Reading::Refused},
                             CommandLineCase{{"-v"}, Reading::Refused},
                             CommandLineCase{{"-help"}, Reading::Refused},
                             CommandLineCase{{"--HELP"}, Reading::Refused},
                             CommandLineCase{{"--help=1"}, Reading::Refused},
                             CommandLineCase{{"--versions"}, Reading::Refused},
                             CommandLineCase{{"-stylesheet", "/dev/zero"}, Reading::Refused},
                             CommandLineCase{{"-display", ":1"}, Reading::Refused},
                             CommandLineCase{{"--display", ":1"}, Reading::Refused},
                             CommandLineCase{{"-style", "fusion"}, Reading::Refused},
                             CommandLineCase{{"-reverse"}, Reading::Refused},
                             CommandLineCase{{"-platform"}, Reading::Refused},
                             CommandLineCase{{"-platform=xcb"}, Reading::Refused},
                             // After "--" nothing is an option, and the program opens no files.
                             CommandLineCase{{"--", "--help"}, Reading::Refused},
                             CommandLineCase{{"--version", "--", "--help"}, Reading::Version}));

// A plain TEST does not use the class of the same name. The table's tests are registered under
// Arguments/CommandLineTest, so the two groups do not mix.
TEST(CommandLineTest, ARefusalIsOneLineThatNamesTheArgument)
{
    std::string text;
    ASSERT_EQ(read({"-stylesheet", "/dev/zero"}, &text), Reading::Refused);
    EXPECT_EQ(text, "huemark: unknown option '-stylesheet' (see huemark --help)\n");
    // Both control characters, the line break and the escape that starts a terminal sequence, must
    // come out as question marks; the printable "[2J" stays.
    ASSERT_EQ(read({"bad\nname\x1b[2J"}, &text), Reading::Refused);
    // The first newline is also the last character, which proves that there is exactly one.
    EXPECT_EQ(text.find('\n'), text.size() - 1) << text;
    EXPECT_NE(text.find("bad?name?[2J"), std::string::npos) << text;
    ASSERT_EQ(read({"-display", ":1"}, &text), Reading::Refused);
    // The search is case-sensitive, so the echoed "-display" cannot satisfy it; the message has to
    // mention the DISPLAY variable itself.
    EXPECT_NE(text.find("DISPLAY"), std::string::npos) << text;
}

} // namespace
} // namespace huemark
