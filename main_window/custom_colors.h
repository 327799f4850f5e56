#pragma once

#include "main_window/color_code.h"

#include <QList>
#include <QString>

#include <array>

namespace huemark {

class SettingsStore;

// The sixteen custom colours of the colour dialog as the program keeps them:
// a buffer of 64 characters, one per byte of sixteen colour values laid out
// red, green, blue, zero. Characters stand for bytes through Latin-1, so
// every byte value has exactly one character and back.
namespace CustomColors {

constexpr int SlotCount = 16;
constexpr int SlotLength = 4;
constexpr int BufferLength = SlotCount * SlotLength;

// The dialog's own form: sixteen colour values, 64 bytes in memory order.
using Colors = std::array<ColorRef, SlotCount>;

// Sixteen white slots.
QString whiteBuffer();

// Latin-1 has no place for characters above U+00FF; a hand-edited store can
// still hold them, and they become '?' as an 8-bit conversion would.
Colors toColors(const QString &buffer);
QString fromColors(const Colors &colors);

// Overwrites each slot with as many characters as its stored value has (at
// most four); a missing value leaves the slot as it is.
void loadSlots(QString &buffer, SettingsStore &store);
// The slots whose colour differs between what the dialog was offered and
// what it left. The dialog shows red, green and blue only, so a fourth
// byte that is not zero (a hand-edited store) is no change of the user's.
QList<int> changedSlots(const Colors &offered, const Colors &left);
// Saves these slots only; the caller commits. Another copy of the program
// may have stored other slots since this one read the store: a slot this
// copy's user did not change is not this copy's to write.
void saveSlots(const QString &buffer, const QList<int> &which, SettingsStore &store);

} // namespace CustomColors
} // namespace huemark
