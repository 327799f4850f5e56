#pragma once

#include <QString>

namespace huemark::testing {

// The program's language-dependent texts as a user must see them, written
// out once for every test that checks them.
struct ExpectedText
{
    int base;
    const char *shownOn; // the menu item's object name; null for the About box's caption
    QString swedish;
    QString english;
};

// In the order the menus are relabelled.
inline const ExpectedText ExpectedTexts[] = {
    {1, "mnuArkiv", QStringLiteral("&Arkiv"), QStringLiteral("&File")},
    {2, "mnuAvsluta", QStringLiteral("&Avsluta"), QStringLiteral("&Exit")},
    {3, "mnuRun", QStringLiteral("&Kör!"), QStringLiteral("&Run!")},
    {4, "mnuSprak", QStringLiteral("&Språk"), QStringLiteral("&Language")},
    {5, "mnuEng", QStringLiteral("&English"), QStringLiteral("&English")},
    {6, "mnuSve", QStringLiteral("&Svenska"), QStringLiteral("&Svenska")},
    {7, "mnuHelp", QStringLiteral("&Hjälp"), QStringLiteral("&Help")},
    {8, "mnuInnehall", QStringLiteral("&Innehåll"), QStringLiteral("&Contents")},
    {9, "mnuSok", QStringLiteral("&Sök hjälp om.."), QStringLiteral("&Search for help on..")},
    {10, "mnuUseHelp", QStringLiteral("&Använda hjälp"), QStringLiteral("&Using Help")},
    {11, "mnuOm", QStringLiteral("&Om"), QStringLiteral("&About")},
    {30, "mnuAlternativ", QStringLiteral("Alternati&v"), QStringLiteral("&Options")},
    {31, "mnuOverst", QStringLiteral("&Alltid överst"), QStringLiteral("&Always on top")},
    {22, nullptr, QStringLiteral("Om"), QStringLiteral("About")},
};

} // namespace huemark::testing
