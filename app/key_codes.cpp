/*
 * Translates Qt key values and modifier flags into the numbers the key-down handlers compare with,
 * by arithmetic for unbroken runs of keys and by table for the rest.
 */
#include "app/key_codes.h"

#include <array>
#include <utility>

namespace huemark {

int KeyCode::fromQt(int qtKey)
{
    // Both ranges run without gaps, so the offset carries over: Key_C is 2 past Key_A and gives
    // 67.
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return 65 + (qtKey - Qt::Key_A);
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return 48 + (qtKey - Qt::Key_0);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return 112 + (qtKey - Qt::Key_F1);
    // Qt reports Shift+Tab as Key_Backtab, so it shares 9 with Tab; Return and Enter likewise
    // share 13.
    static constexpr std::array<std::pair<int, int>, 21> Others{{
        {Qt::Key_Backspace, 8}, {Qt::Key_Tab, 9},      {Qt::Key_Backtab, 9},  {Qt::Key_Return, 13},
        {Qt::Key_Enter, 13},    {Qt::Key_Shift, 16},   {Qt::Key_Control, 17}, {Qt::Key_Alt, 18},
        {Qt::Key_Pause, 19},    {Qt::Key_Escape, 27},  {Qt::Key_Space, 32},   {Qt::Key_PageUp, 33},
        {Qt::Key_PageDown, 34}, {Qt::Key_End, 35},     {Qt::Key_Home, 36},    {Qt::Key_Left, 37},
        {Qt::Key_Up, 38},       {Qt::Key_Right, 39},   {Qt::Key_Down, 40},    {Qt::Key_Insert, 45},
        {Qt::Key_Delete, 46},
    }};
    for (const auto &[qt, code] : Others) {
        if (qt == qtKey)
            return code;
    }
    return 0;
}

int shiftBits(Qt::KeyboardModifiers modifiers)
{
    // Bits add up, Ctrl+Shift giving 3; other modifiers, such as Meta, are dropped.
    return (modifiers & Qt::ShiftModifier ? ShiftBit : 0) | (modifiers & Qt::ControlModifier ? CtrlBit : 0)
           | (modifiers & Qt::AltModifier ? AltBit : 0);
}

} // namespace huemark
