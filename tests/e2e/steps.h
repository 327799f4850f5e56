#pragma once

#include "e2e/desktop.h"

#include <memory>

// What a person does with Huemark, step by step from the keyboard, for the
// tests of the built program. Steps that cannot be done record a failure
// in the running test.
namespace huemark::desktop {

inline const QString ColorDialog = QStringLiteral("^Select Color$");
inline const QString ColorDialogSv = QStringLiteral("^Välj färg$");
inline const QString LanguageDialog = QStringLiteral("^Language selection$");

// Starts a copy in a home whose store already holds a language (English
// unless the store says otherwise) and waits for its main window.
std::unique_ptr<Huemark> startInEnglish(const PrivateDisplay &display, const Home &home, const Launch &launch = {});

// Run! in English: the colour dialog, or empty when none opened.
QString openColorDialog(const Huemark &program);
// A colour typed into the dialog's HTML field, then perhaps added to the
// custom colours; returns whether the dialog showed what was asked.
bool enterColor(const PrivateDisplay &display, const QString &dialog, const QString &html, bool addToCustom);

enum class Close { Ok, Cancel };
// Run!, a colour typed into the dialog, perhaps added to the custom
// colours, then OK or Cancel.
QString pick(const Huemark &program, const QString &html, bool addToCustom = false, Close close = Close::Ok);

// The code of a history entry, copied with Ctrl+C after moving there.
QString copyEntry(const Huemark &program, const QStringList &moveKeys);

// File, Exit (Arkiv, Avsluta in Swedish) from the keyboard.
void exitThroughTheMenu(const Huemark &program, const QString &menuKey = QStringLiteral("alt+f"),
                        const QString &exitKey = QStringLiteral("e"));

// Waits until a confirmed pick's custom colour slot holds the colour (the
// four characters red, green, blue, zero).
bool waitForStoredSlot(const Home &home, int slot, QRgb color);

// What the programs of a home said, for the log of a failed test.
void printWhatItSaid(const Home &home);

} // namespace huemark::desktop
