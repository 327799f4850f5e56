#include "app/command_line.h"

#include "build_config.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <vector>

namespace huemark {
namespace {

enum class Answer { None, Help, Version };

struct CommandLineCase
{
    std::vector<const char *> arguments; // after the program's name
    Answer expected;
};

Answer answerTo(const std::vector<const char *> &arguments)
{
    std::vector<const char *> argv{"huemark"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    const auto answer = commandLineAnswer(int(argv.size()), argv.data());
    if (!answer)
        return Answer::None;
    if (answer->starts_with("Usage: huemark"))
        return Answer::Help;
    if (answer->starts_with(HUEMARK_PRODUCT_NAME " " HUEMARK_VERSION_STRING "\n"))
        return Answer::Version;
    ADD_FAILURE() << "neither help nor version: " << *answer;
    return Answer::None;
}

class CommandLineTest : public ::testing::TestWithParam<CommandLineCase>
{
};

TEST_P(CommandLineTest, AnswersOnlyHelpAndVersion)
{
    EXPECT_EQ(answerTo(GetParam().arguments), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Arguments, CommandLineTest,
                         ::testing::Values(
                             // What the program starts with today, ignored.
                             CommandLineCase{{}, Answer::None},
                             CommandLineCase{{"file.txt"}, Answer::None},
                             CommandLineCase{{"-h", "-v", "-help", "--HELP", "--help=1", "--versions"}, Answer::None},
                             CommandLineCase{{""}, Answer::None},
                             // Anywhere among the arguments; the first of the two wins.
                             CommandLineCase{{"--help"}, Answer::Help},
                             CommandLineCase{{"--version"}, Answer::Version},
                             CommandLineCase{{"-platform", "xcb", "--version"}, Answer::Version},
                             CommandLineCase{{"--version", "--help"}, Answer::Version},
                             CommandLineCase{{"--help", "--version"}, Answer::Help},
                             // After "--" nothing is an option.
                             CommandLineCase{{"--", "--help"}, Answer::None},
                             CommandLineCase{{"--version", "--", "--help"}, Answer::Version}));

} // namespace
} // namespace huemark
