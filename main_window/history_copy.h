#pragma once

#include "main_window/color_notation.h"

#include <QString>
#include <Qt>

#include <chrono>

namespace huemark {

class Clipboard;
class DelayTimer;
class HistoryModel;

// Ctrl+C on the history list: the selected entry's code goes to the
// clipboard again, and the entry reads "Kopierad" for two seconds.
//
// Commands keep working meanwhile. Each receipt follows its own entry
// wherever later picks move it and gives back only that entry's code. Ctrl+C
// on an entry that shows a receipt copies its code, never the receipt, and
// the receipt then lasts until two seconds after the last copy. Receipts of
// different entries run side by side.
class HistoryCopy
{
public:
    static constexpr std::chrono::milliseconds ReceiptTime{2000};

    HistoryCopy(HistoryModel &history, Clipboard &clipboard, DelayTimer &timer);

    // A key that went down in the list, as Qt names the key and the
    // modifiers held. Only Ctrl+C copies: the C key with Ctrl, and neither
    // Shift nor Alt. Keys beyond those three (a logo key, the keypad's
    // mark) leave it Ctrl+C.
    void keyDown(int key, Qt::KeyboardModifiers modifiers);

    // The entry's colour in a notation on the clipboard, with the same
    // receipt as Ctrl+C: what the list's context menu offers.
    void copyAs(int row, Notation notation);

private:
    // The one way an entry is copied: the text on the clipboard, and the
    // entry's receipt.
    void copy(int row, const QString &text);

    HistoryModel &m_history;
    Clipboard &m_clipboard;
    DelayTimer &m_timer;
};

} // namespace huemark
