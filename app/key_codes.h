#pragma once

#include <Qt>

namespace huemark {

// Keys as the program's key-down handlers receive them: the classic
// virtual key codes (C is 67, F1 is 112) and the modifier bits below.
// Qt's key values happen to match for letters and digits only, so every
// key is mapped here; keys without a code give 0.
namespace KeyCode {
constexpr int C = 67;

int fromQt(int qtKey);
} // namespace KeyCode

enum KeyShift : int { ShiftBit = 1, CtrlBit = 2, AltBit = 4 };

int shiftBits(Qt::KeyboardModifiers modifiers);

} // namespace huemark
