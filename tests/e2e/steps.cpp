/*
 * Drives a running copy of the program by sending keys to its display, and judges the result by
 * windows, pixels, the clipboard and the settings file. pick chains openColorDialog and
 * enterColor, then closes the dialog and waits until it is gone. Failures are recorded without
 * ending the step, so a test that cannot go on has to assert the outcome itself.
 */
#include "e2e/steps.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cstdio>

namespace huemark::desktop {

std::unique_ptr<Huemark> startInEnglish(const PrivateDisplay &display, const Home &home, const Launch &launch)
{
    // A store the test wrote earlier, or one shared with another home, is kept: a store with
    // OnTop=True still has it when the program starts.
    if (!QFile::exists(home.storeFile()))
        home.writeStore("[Option]\nLanguage=100\n");
    auto program = std::make_unique<Huemark>(display, home, launch);
    EXPECT_FALSE(program->mainWindow().isEmpty()) << "no main window";
    return program;
}

QString openColorDialog(const Huemark &program)
{
    const PrivateDisplay &display = program.display();
    EXPECT_TRUE(display.activate(program.mainWindow()));
    display.key({QStringLiteral("alt+r")});
    const QString dialog = display.waitForWindow(ColorDialog, program.pid());
    EXPECT_FALSE(dialog.isEmpty()) << "no colour dialog";
    display.activate(dialog);
    return dialog;
}

bool enterColor(const PrivateDisplay &display, const QString &dialog, const QString &html, bool addToCustom)
{
    display.key({QStringLiteral("alt+h"), QStringLiteral("ctrl+a")});
    display.type(html);
    if (!addToCustom)
        return true;
    // The button's access key clicks it a moment later; the colour then
    // shows in one more place, the custom cell.
    const QRgb color = QColor(html).rgb();
    if (!waitFor([&] { return display.countPixels(dialog, color) > 0; })) {
        ADD_FAILURE() << "the typed colour never showed";
        return false;
    }
    // Counted only once the typed colour shows, so its own pixels are in the baseline and a
    // further rise can only come from a new place.
    const int before = display.countPixels(dialog, color);
    display.key({QStringLiteral("alt+a")});
    if (!waitFor([&] { return display.countPixels(dialog, color) > before; })) {
        ADD_FAILURE() << "not added to the custom colours";
        return false;
    }
    return true;
}

QString pick(const Huemark &program, const QString &html, bool addToCustom, Close close)
{
    const PrivateDisplay &display = program.display();
    const QString dialog = openColorDialog(program);
    // The result can be ignored: a failure is already recorded, and the dialog must be closed
    // either way so that it does not linger into later steps.
    enterColor(display, dialog, html, addToCustom);
    display.key({close == Close::Ok ? QStringLiteral("Return") : QStringLiteral("Escape")});
    EXPECT_TRUE(waitFor([&] { return display.windows(ColorDialog, program.pid()).isEmpty(); })) << "the dialog stayed open";
    return dialog;
}

QString copyEntry(const Huemark &program, const QStringList &moveKeys)
{
    const PrivateDisplay &display = program.display();
    // The placeholder tells a fresh copy from older clipboard contents. If Ctrl+C copies nothing
    // in time, the placeholder is what the caller gets back.
    display.setClipboard(QStringLiteral("nothing yet"));
    EXPECT_TRUE(display.activate(program.mainWindow()));
    display.key(moveKeys);
    display.key({QStringLiteral("ctrl+c")});
    waitFor([&] { return display.clipboard() != u"nothing yet"; }, 5000);
    return display.clipboard();
}

void exitThroughTheMenu(const Huemark &program, const QString &menuKey, const QString &exitKey)
{
    const PrivateDisplay &display = program.display();
    EXPECT_TRUE(display.activate(program.mainWindow()));
    display.key({menuKey});
    display.key({exitKey});
}

bool waitForStoredSlot(const Home &home, int slot, QRgb color)
{
    // #a1b2c3 becomes the characters a1, b2, c3 and 00. The explicit length of 4 below keeps the
    // closing zero, which would otherwise end the string.
    const char bytes[] = {char(qRed(color)), char(qGreen(color)), char(qBlue(color)), '\0'};
    const QString expected = QString::fromLatin1(bytes, 4);
    return waitFor([&] { return home.stored(QStringLiteral("Colors/%1").arg(slot)) == expected; });
}

void printWhatItSaid(const Home &home)
{
    for (const QString &file : {home.outputFile(), home.errorFile()}) {
        QFile log(file);
        if (log.open(QIODevice::ReadOnly) && log.size() > 0)
            std::fprintf(stderr, "--- %s ---\n%s\n", qPrintable(file), log.readAll().constData());
    }
}

} // namespace huemark::desktop
