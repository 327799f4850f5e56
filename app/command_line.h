#pragma once

#include <optional>
#include <string>

namespace huemark {

// The text for --help or --version, whichever comes first; nothing for any
// other arguments, which the program ignores. Answered before the program
// opens anything, so it asks for no display, settings or lock.
std::optional<std::string> commandLineAnswer(int argc, const char *const *argv);

} // namespace huemark
