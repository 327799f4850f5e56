/*
 * Walks the arguments once, left to right, and turns them into an action and the text to print;
 * printing and exiting are left to the caller. The walk stops at the first argument that settles
 * the matter, while an accepted option is stepped over together with its value. Reaching the end
 * gives a default CommandLine, whose action is Run. An unexpected or unknown argument passes
 * through shown() before it is quoted, which keeps the refusal to one line.
 */
#include "app/command_line.h"

#include "build_config.h"

#include <string_view>

namespace huemark {

namespace {

constexpr std::string_view HelpText =
    "Usage: huemark [-platform NAME] [--help | --version]\n"
    "\n"
    HUEMARK_PRODUCT_NAME ": " HUEMARK_FILE_DESCRIPTION ".\n"
    "Run! opens a colour dialog; the colour you confirm goes on the clipboard\n"
    "as its web code (#RRGGBB) and on top of the history list.\n"
    "\n"
    "Options:\n"
    "  -h, --help        show this text and exit\n"
    "  --version         show the version and exit\n"
    "  -platform NAME    the window system, xcb (X11) or wayland, as\n"
    "                    QT_QPA_PLATFORM names it\n"
    "  -session ID       given by a session manager restoring a session\n"
    "Any other argument is refused. Without a display Huemark says so and ends.\n"
    "\n"
    "Settings are kept in $XDG_CONFIG_HOME/Huemark/Huemark.conf\n"
    "(~/.config/Huemark/Huemark.conf). More in huemark(1).\n";

constexpr std::string_view VersionText =
    HUEMARK_PRODUCT_NAME " " HUEMARK_VERSION_STRING "\n"
    HUEMARK_LEGAL_COPYRIGHT "\n"
    "MIT License\n";

// An argument as it may be shown in one line: control characters become '?'.
std::string shown(std::string_view argument)
{
    std::string text;
    // The cast matters where char is signed: the bytes of a UTF-8 letter would be negative there,
    // count as below 0x20 and turn into '?'.
    for (const char c : argument)
        text += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
    return text;
}

CommandLine refuse(std::string line)
{
    return {CommandLine::Action::Refuse, "huemark: " + line + "\n"};
}

// Qt takes its options with one dash or two.
std::string_view qtOption(std::string_view argument)
{
    // "--platform" becomes "-platform", while "---platform" becomes "--platform", which matches no
    // option and is refused.
    if (argument.starts_with("--"))
        argument.remove_prefix(1);
    return argument;
}

} // namespace

CommandLine readCommandLine(int argc, const char *const *argv)
{
    bool operands = false;
    for (int at = 1; at < argc; ++at) {
        const std::string_view argument = argv[at];
        // The first "--" is swallowed and makes an operand of whatever follows, so "-- --help" is
        // refused and a lone "--" still runs.
        if (!operands && argument == "--") {
            operands = true;
            continue;
        }
        if (operands || !argument.starts_with('-') || argument == "-")
            return refuse("unexpected argument '" + shown(argument) + "'; Huemark opens no files (see huemark --help)");
        if (argument == "--help" || argument == "-h")
            return {CommandLine::Action::Answer, std::string(HelpText)};
        if (argument == "--version")
            return {CommandLine::Action::Answer, std::string(VersionText)};
        const std::string_view option = qtOption(argument);
        if (option == "-platform" || option == "-session") {
            if (at + 1 >= argc)
                return refuse("option " + std::string(argument) + " needs a value (see huemark --help)");
            // The value is skipped unread: in "-platform --help" the second word counts as the
            // name, and no help is shown.
            ++at;
            continue;
        }
        if (option == "-display")
            return refuse("option " + std::string(argument)
                          + " is not supported; to show Huemark on another X display, start it with DISPLAY set");
        return refuse("unknown option '" + shown(argument) + "' (see huemark --help)");
    }
    return {};
}

} // namespace huemark
