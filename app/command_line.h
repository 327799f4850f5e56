#pragma once

#include <string>

namespace huemark {

// What the command line asks for, read before the program opens anything,
// so that an answer or a refusal needs no display, settings or lock.
struct CommandLine
{
    enum class Action {
        Run,    // start; Qt is to see the arguments as they are
        Answer, // print text on standard output and end
        Refuse, // print text (one line) on standard error and end
    };
    Action action = Action::Run;
    std::string text;
};

// The program takes --help (or -h) and --version, and of Qt's own options
// the two it handles as Qt does: -platform NAME (the window system, as
// QT_QPA_PLATFORM) and -session ID (which a desktop's session manager
// passes back when it restores a session). Qt's others would change what
// the program relies on (-display names another display than the one the
// single-copy guard names, -stylesheet reads any file), so they are
// refused, as is any other argument: the program opens no files. The first
// argument that decides wins.
CommandLine readCommandLine(int argc, const char *const *argv);

// Exit codes of an answer that could not be written and of a refusal.
constexpr int AnswerNotWritten = 1;
constexpr int Refused = 2;

} // namespace huemark
