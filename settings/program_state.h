#pragma once

#include <QtGlobal>

namespace huemark {

// The values every window of the program shares.
struct ProgramState
{
    // 0 Swedish, 100 English; -1 only until the language has been chosen.
    qint16 LanguageOffset = -1;
    bool AlwaysOnTop = false;
};

} // namespace huemark
