#pragma once

#include "app/key_codes.h"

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

    void keyDown(int keyCode, int shift);

private:
    HistoryModel &m_history;
    Clipboard &m_clipboard;
    DelayTimer &m_timer;
};

} // namespace huemark
