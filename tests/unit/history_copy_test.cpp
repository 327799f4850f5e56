/*
 * Runs copies from the history list against a recording clipboard and a timer moved by hand. A
 * test selects a row, presses a key or asks for a notation, then compares the clipboard's calls
 * and the texts of the rows. A copied row shows a receipt in place of its code until a delayed
 * restore runs, so the tests advance the timer to just before, at or after two seconds. The copy
 * object works on the fixture's own model, clipboard and timer, so a cleared selection or a
 * pending restore carries over into the next step. The clock test at the end uses the real timer
 * instead.
 */
#include "main_window/history_copy.h"

#include "platform/delay_timer.h"

#include "main_window/color_description.h"
#include "main_window/history_model.h"
#include "support/fakes.h"
#include "support/qt_printers.h"

#include <QDateTime>
#include <QFile>
#include <QtCore/qtestsupport_core.h>

#include <memory>

#include <gtest/gtest.h>

namespace huemark {
namespace {

using namespace huemark::testing;
using namespace std::chrono_literals;

// Compared with whole row texts, so a new wording of the receipt has to be made here as well.
const QString Receipt = QStringLiteral("Kopierad");

class HistoryCopyTest : public ::testing::Test
{
protected:
    // Row r therefore holds the number 5 - r: select(2) means #000003 and select(0) means #000005.
    void SetUp() override
    {
        // Newest first: #000005 on top, #000001 at the bottom.
        for (int i = 1; i <= 5; ++i)
            history.prepend(QStringLiteral("#00000%1").arg(i));
    }

    // As the list does when the cursor moves there.
    void select(int row) { history.selection().setCurrentIndex(history.index(row), QItemSelectionModel::ClearAndSelect); }

    // Reads text(), not code(), so a list taken during a pause contains the receipt where the code
    // was.
    QStringList entries() const
    {
        QStringList texts;
        for (int row = 0; row < history.count(); ++row)
            texts.append(history.text(row));
        return texts;
    }

    // The three parts stand before the copy that is handed them: members are destroyed in reverse
    // order, so the copy goes before anything it works on.
    FakeClipboard clipboard;
    FakeTimer timer;
    HistoryModel history;
    HistoryCopy copy{history, clipboard, timer};
};

TEST_F(HistoryCopyTest, CtrlCCopiesTheEntryAndShowsTheReceiptForTwoSeconds)
{
    select(2);

    copy.keyDown(Qt::Key_C, Qt::ControlModifier);

    // The whole list of calls is compared, so the order counts, clear before set, and a second
    // write would fail.
    EXPECT_EQ(clipboard.calls, (QStringList{QStringLiteral("clear"), QStringLiteral("set #000003")}));
    const QStringList during{QStringLiteral("#000005"), QStringLiteral("#000004"), Receipt,
                             QStringLiteral("#000002"), QStringLiteral("#000001")};
    EXPECT_EQ(entries(), during);
    // A Qt selection model keeps the selection and the current index apart, so the first can be
    // emptied while the second stays put.
    EXPECT_EQ(history.selectedRow(), -1) << "no entry is selected afterwards";
    EXPECT_EQ(history.selection().currentIndex().row(), 2) << "the cursor stays, so the arrow keys go on from there";

    // 1999 ms is one short of the pause and 1999 + 1 = 2000 ms completes it, which pins the
    // restore to the millisecond.
    timer.advance(1999ms);
    EXPECT_EQ(entries(), during);
    timer.advance(1ms);
    EXPECT_EQ(entries(), (QStringList{QStringLiteral("#000005"), QStringLiteral("#000004"), QStringLiteral("#000003"),
                                      QStringLiteral("#000002"), QStringLiteral("#000001")}));
    EXPECT_EQ(history.selectedRow(), -1);
}

// One key press and its outcome: selected says whether row 1 is selected first, copies whether the
// clipboard must be written. The name becomes part of the test's name, so it has to be unique and
// made of letters and digits.
struct KeyCase
{
    const char *name;
    int key;
    Qt::KeyboardModifiers modifiers;
    bool selected;
    bool copies;
};

class KeyTest : public HistoryCopyTest, public ::testing::WithParamInterface<KeyCase>
{
};

// Row 1 holds 5 - 1 = 4, so a case that copies must yield #000004. The other cases must leave the
// rows, the clipboard and the timer as they were.
TEST_P(KeyTest, OnlyCtrlCOnASelectedEntryCopies)
{
    if (GetParam().selected)
        select(1);
    const QStringList before = entries();

    copy.keyDown(GetParam().key, GetParam().modifiers);

    if (GetParam().copies) {
        EXPECT_EQ(clipboard.text, u"#000004");
        EXPECT_EQ(history.text(1), Receipt);
        return;
    }
    // Five seconds outlast the two-second pause, so anything the key had put off would have run
    // before the rows are compared.
    timer.advance(5s);
    EXPECT_EQ(entries(), before);
    EXPECT_TRUE(clipboard.calls.isEmpty());
    EXPECT_TRUE(timer.pending.empty());
}

// Ctrl alone: Shift and Alt are the only other modifiers that count.
INSTANTIATE_TEST_SUITE_P(
    Table, KeyTest,
    ::testing::Values(KeyCase{"ctrlC", Qt::Key_C, Qt::ControlModifier, true, true},
                      KeyCase{"ctrlCWithALogoKey", Qt::Key_C, Qt::ControlModifier | Qt::MetaModifier, true, true},
                      KeyCase{"ctrlCWithTheKeypadMark", Qt::Key_C, Qt::ControlModifier | Qt::KeypadModifier, true, true},
                      KeyCase{"noSelection", Qt::Key_C, Qt::ControlModifier, false, false},
                      KeyCase{"cWithoutCtrl", Qt::Key_C, Qt::NoModifier, true, false},
                      KeyCase{"ctrlShiftC", Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier, true, false},
                      KeyCase{"ctrlAltC", Qt::Key_C, Qt::ControlModifier | Qt::AltModifier, true, false},
                      KeyCase{"logoKeyAndC", Qt::Key_C, Qt::MetaModifier, true, false},
                      KeyCase{"ctrlX", Qt::Key_X, Qt::ControlModifier, true, false},
                      // What copies in other lists, but not here.
                      KeyCase{"ctrlInsert", Qt::Key_Insert, Qt::ControlModifier, true, false}),
    [](const auto &info) { return info.param.name; });

// The new entry pushes the copied one from row 2 to row 3. A restore that remembered the row
// number would write #000003 over #000004, which has moved into row 2.
TEST_F(HistoryCopyTest, APickDuringThePauseMovesTheReceiptAndTheRestoreFollows)
{
    select(2);
    copy.keyDown(Qt::Key_C, Qt::ControlModifier);
    timer.advance(500ms);

    history.prepend(QStringLiteral("#ABCDEF"));
    EXPECT_EQ(history.text(3), Receipt);

    // 500 + 1500 = 2000 ms since the key press: the new entry neither restarts nor shortens the
    // pause.
    timer.advance(1500ms);
    EXPECT_EQ(entries(), (QStringList{QStringLiteral("#ABCDEF"), QStringLiteral("#000005"), QStringLiteral("#000004"),
                                      QStringLiteral("#000003"), QStringLiteral("#000002"),
                                      QStringLiteral("#000001")}));
}

TEST_F(HistoryCopyTest, CtrlCOnAReceiptCopiesTheCodeAndNeverTheReceipt)
{
    select(2);
    copy.keyDown(Qt::Key_C, Qt::ControlModifier);
    timer.advance(1500ms);

    // The first copy emptied the selection, so without selecting again the second Ctrl+C would do
    // nothing.
    select(2);
    copy.keyDown(Qt::Key_C, Qt::ControlModifier);

    EXPECT_EQ(clipboard.text, u"#000003");
    EXPECT_FALSE(clipboard.calls.contains(QStringLiteral("set ") + Receipt));
    // The receipt lasts until two seconds after the last copy.
    timer.advance(500ms);
    // 2000 ms after the first copy its own pause would be over, but the second copy at 1500 ms
    // moved the end to 3500 ms.
    EXPECT_EQ(history.text(2), Receipt);
    timer.advance(1500ms);
    EXPECT_EQ(history.text(2), u"#000003");
}

// Each entry has its own pause: row 0, copied at 0 ms, is restored at 2000 ms, and row 3, copied
// at 1000 ms, at 3000 ms. In between only row 3 shows the receipt.
TEST_F(HistoryCopyTest, ReceiptsOfSeveralEntriesRunSideBySide)
{
    select(0);
    copy.keyDown(Qt::Key_C, Qt::ControlModifier);
    timer.advance(1000ms);
    select(3);
    copy.keyDown(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard.text, u"#000002");
    EXPECT_EQ(entries(), (QStringList{Receipt, QStringLiteral("#000004"), QStringLiteral("#000003"), Receipt,
                                      QStringLiteral("#000001")}));

    timer.advance(1000ms);
    EXPECT_EQ(entries(), (QStringList{QStringLiteral("#000005"), QStringLiteral("#000004"), QStringLiteral("#000003"),
                                      Receipt, QStringLiteral("#000001")}));
    timer.advance(1000ms);
    EXPECT_EQ(history.text(3), u"#000002");
}

TEST_F(HistoryCopyTest, TheReceiptIsWhatTheListShowsAndWhatAScreenReaderReads)
{
    select(1);
    copy.keyDown(Qt::Key_C, Qt::ControlModifier);
    // Read through data(), as a view does, and not through text(). Row 0 shows that the receipt
    // stays confined to the copied row.
    for (const int role : {int(Qt::DisplayRole), int(Qt::AccessibleTextRole)}) {
        EXPECT_EQ(history.index(1).data(role).toString(), Receipt) << "role " << role;
        EXPECT_EQ(history.index(0).data(role).toString(), u"#000005") << "role " << role;
    }
    timer.advance(2s);
    for (const int role : {int(Qt::DisplayRole), int(Qt::AccessibleTextRole)})
        EXPECT_EQ(history.index(1).data(role).toString(), u"#000004") << "role " << role;
}

// What the list's context menu copies: the entry's colour in a notation,
// through the same copy as Ctrl+C, with the same receipt.
struct NotationCopyCase
{
    const char *name;
    Notation notation;
    const char *copied;
};

class CopyAsTest : public HistoryCopyTest, public ::testing::WithParamInterface<NotationCopyCase>
{
};

TEST_P(CopyAsTest, CopiesTheNotationWithTheReceiptOfCtrlC)
{
    // The second prepend pushes #A0B1C2 to row 1, between two neighbours. Its letters tell upper
    // from lower case, and its three unequal channels would show up a mixed order.
    history.prepend(QStringLiteral("#A0B1C2"));
    history.prepend(QStringLiteral("#000006"));
    select(1);

    // copyAs() is given its row, while keyDown() goes by the selection; row 1 is selected
    // beforehand so that the check below can see the selection emptied.
    copy.copyAs(1, GetParam().notation);

    EXPECT_EQ(clipboard.calls, (QStringList{QStringLiteral("clear"), QStringLiteral("set ") + QLatin1String(GetParam().copied)}));
    EXPECT_EQ(history.text(1), Receipt);
    EXPECT_EQ(history.code(1), u"#A0B1C2");
    EXPECT_EQ(history.selectedRow(), -1);
    EXPECT_EQ(history.text(0), u"#000006");

    // Ctrl+C on the receipt still copies the code, and the receipt lasts
    // until two seconds after it.
    timer.advance(1s);
    select(1);
    copy.keyDown(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard.text, u"#A0B1C2");
    // Two seconds after copyAs() but only one after Ctrl+C, so the receipt still stands; it goes
    // at three seconds.
    timer.advance(1s);
    EXPECT_EQ(history.text(1), Receipt);
    timer.advance(1s);
    EXPECT_EQ(history.text(1), u"#A0B1C2");
}

// A0, B1 and C2 are 160, 177 and 194. For HSL the spread is 194 - 160 = 34 and the sum of the
// extremes 354: lightness 354 / 510 = 69%, saturation 34 / (510 - 354) = 22%, hue 240 + 60 * (160
// - 177) / 34 = 210.
INSTANTIATE_TEST_SUITE_P(
    Notations, CopyAsTest,
    ::testing::Values(NotationCopyCase{"code", Notation::HexUpper, "#A0B1C2"},
                      NotationCopyCase{"lowerCase", Notation::HexLower, "#a0b1c2"},
                      NotationCopyCase{"rgb", Notation::Rgb, "rgb(160, 177, 194)"},
                      NotationCopyCase{"hsl", Notation::Hsl, "hsl(210, 22%, 69%)"}),
    [](const auto &info) { return info.param.name; });

TEST_F(HistoryCopyTest, ANotationOfAnEntryShowingItsReceiptIsOfItsColourNeverOfTheReceipt)
{
    select(1);
    copy.keyDown(Qt::Key_C, Qt::ControlModifier);
    ASSERT_EQ(history.text(1), Receipt);
    copy.copyAs(1, Notation::Rgb);
    EXPECT_EQ(clipboard.text, u"rgb(0, 0, 4)");
}

// Five entries fill rows 0 to 4, so -1 and 5 are the nearest numbers outside on either side.
TEST_F(HistoryCopyTest, CopyAsOnARowThatIsNotThereDoesNothing)
{
    for (const int row : {-1, 5}) {
        copy.copyAs(row, Notation::Rgb);
        EXPECT_TRUE(clipboard.calls.isEmpty()) << row;
        EXPECT_TRUE(timer.pending.empty()) << row;
    }
}

TEST_F(HistoryCopyTest, AnEntryIsDescribedByItsColourAndGivesItsCodeReceiptOrNot)
{
    history.prepend(QStringLiteral("#767676"));
    const QString description = colorDescription(Rgb{0x76, 0x76, 0x76});
    select(0);
    // The key press ends each round, so the first round reads the plain entry and the second the
    // one showing its receipt. The press in the second round finds no selection and changes
    // nothing.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "before the copy" : "during the receipt");
        EXPECT_EQ(history.index(0).data(Qt::ToolTipRole).toString(), description);
        EXPECT_EQ(history.index(0).data(Qt::AccessibleDescriptionRole).toString(), description);
        EXPECT_EQ(history.index(0).data(HistoryModel::CodeRole).toString(), u"#767676");
        copy.keyDown(Qt::Key_C, Qt::ControlModifier);
    }
}

// A restore that ran for a list that is gone would write to freed memory,
// which only the sanitizers see for certain: the unit tests run again under
// AddressSanitizer in ./dev test's second stage (the "sanitized" label).
// What shows without them is whether the restore ran at all.
TEST_F(HistoryCopyTest, AReceiptWhoseListIsGoneNeverEnds)
{
    // Held by pointer so that the list can be destroyed while the timer, with the restore still
    // waiting in it, lives on.
    auto gone = std::make_unique<HistoryModel>();
    gone->prepend(QStringLiteral("#000001"));
    gone->selection().select(gone->index(0), QItemSelectionModel::ClearAndSelect);
    HistoryCopy copyFromGone(*gone, clipboard, timer);
    copyFromGone.keyDown(Qt::Key_C, Qt::ControlModifier);
    ASSERT_EQ(timer.pending.size(), 1u);

    gone.reset();
    timer.advance(2s);
    EXPECT_EQ(timer.ran, 0) << "the receipt of a list that is gone was ended";
    EXPECT_TRUE(timer.pending.empty());
}

// Runs under libfaketime (the ctest entry "receipt_clock"), which moves the
// wall clock while the monotonic clock goes on: a pause timed on the wall
// clock ends at once when it jumps ahead and never when it jumps back.
class ReceiptClockTest : public ::testing::TestWithParam<const char *>
{
};

TEST_P(ReceiptClockTest, AWallClockJumpNeitherShortensNorStretchesThePause)
{
    const QString control = qEnvironmentVariable("FAKETIME_TIMESTAMP_FILE");
    if (control.isEmpty())
        GTEST_SKIP() << "needs libfaketime; ctest runs it as receipt_clock";
    // libfaketime reads its offset from this file, so rewriting it moves the clock of the running
    // process. The file is closed when the lambda returns, which puts the offset on disk. A failed
    // ASSERT leaves only the lambda, not the test.
    const auto setWallClock = [&](const char *offset) {
        QFile file(control);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(offset);
    };
    setWallClock("+0");

    HistoryModel history;
    history.prepend(QStringLiteral("#123456"));
    history.selection().select(history.index(0), QItemSelectionModel::ClearAndSelect);
    FakeClipboard clipboard;
    QtDelayTimer timer;
    HistoryCopy copy(history, clipboard, timer);

    // Both clocks are read before the key press, so the measured time cannot come out shorter than
    // the pause itself.
    const auto start = std::chrono::steady_clock::now();
    const QDateTime wallBefore = QDateTime::currentDateTimeUtc();
    copy.keyDown(Qt::Key_C, Qt::ControlModifier);
    setWallClock(GetParam());
    const qint64 jumped = wallBefore.secsTo(QDateTime::currentDateTimeUtc());
    // A day is 86400 seconds, forwards or backwards, so the absolute value passes 3600 for both
    // offsets unless the clock stood still.
    ASSERT_GT(std::abs(jumped), 3600) << "the wall clock did not move; is libfaketime loaded?";

    // The ten-second limit catches a stretched pause, the two-second minimum below a shortened
    // one.
    EXPECT_TRUE(QTest::qWaitFor([&] { return history.text(0) == u"#123456"; }, 10000));
    const auto paused = std::chrono::steady_clock::now() - start;
    EXPECT_GE(paused, 2s);
    setWallClock("+0");
}

// Named by index because the offsets contain signs that a test name may not have.
INSTANTIATE_TEST_SUITE_P(Jumps, ReceiptClockTest, ::testing::Values("+1d", "-1d"),
                         [](const auto &info) { return info.index == 0 ? "ahead" : "back"; });

} // namespace
} // namespace huemark
