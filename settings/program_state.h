#pragma once

#include <QtGlobal>

namespace huemark {

// The language offset: which half of the string table the windows read, and
// which help file they open.
namespace Language {
constexpr qint16 Swedish = 0;
constexpr qint16 English = 100;
// Nothing chosen yet: the language dialog asks.
constexpr qint16 Unchosen = -1;

constexpr bool isSwedish(qint16 offset)
{
    return offset == Swedish;
}
} // namespace Language

// The values every window of the program shares.
struct ProgramState
{
    // 0 Swedish, 100 English; -1 only until the language has been chosen.
    qint16 LanguageOffset = Language::Unchosen;
    bool AlwaysOnTop = false;
};

} // namespace huemark
