#include "app/command_line.h"

#include "build_config.h"

#include <string_view>

namespace huemark {

namespace {

constexpr std::string_view HelpText =
    "Usage: huemark [--help | --version]\n"
    "\n"
    HUEMARK_PRODUCT_NAME ": " HUEMARK_FILE_DESCRIPTION ".\n"
    "Run! opens a colour dialog; the colour you confirm goes on the clipboard\n"
    "as its web code (#RRGGBB) and on top of the history list.\n"
    "\n"
    "Options:\n"
    "  --help     show this text and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "Settings are kept in $XDG_CONFIG_HOME/Huemark/Huemark.conf\n"
    "(~/.config/Huemark/Huemark.conf). More in huemark(1).\n";

constexpr std::string_view VersionText =
    HUEMARK_PRODUCT_NAME " " HUEMARK_VERSION_STRING "\n"
    HUEMARK_LEGAL_COPYRIGHT "\n"
    "MIT License\n";

} // namespace

std::optional<std::string> commandLineAnswer(int argc, const char *const *argv)
{
    for (int at = 1; at < argc; ++at) {
        const std::string_view argument = argv[at];
        if (argument == "--")
            break;
        if (argument == "--help")
            return std::string(HelpText);
        if (argument == "--version")
            return std::string(VersionText);
    }
    return std::nullopt;
}

} // namespace huemark
