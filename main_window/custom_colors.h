#pragma once

#include "main_window/rgb.h"

#include <QList>
#include <QString>

#include <array>

namespace huemark {

class SettingsStore;

// The sixteen custom colours of the colour dialog, kept between picks and
// runs in the settings, slot by slot.
namespace CustomColors {

constexpr int SlotCount = 16;

// Slot 0 first.
using Colors = std::array<Rgb, SlotCount>;

// What a pick offers the dialog: sixteen white slots, each overwritten by
// what the store holds for it (see the buffer below).
Colors load(SettingsStore &store);
// Saves the slots whose colour differs between what the dialog was offered
// and what it left, and only those; the caller commits. Another copy of the
// program may have stored other slots since this one read the store: a slot
// this copy's user did not change is not this copy's to write.
void saveChanged(const Colors &offered, const Colors &left, SettingsStore &store);

// The stored form: a buffer of 64 characters, one per byte of sixteen
// colour values laid out red, green, blue, zero; a slot is four of them.
// Characters stand for bytes through Latin-1, so every byte value has
// exactly one character and back.
constexpr int SlotLength = 4;
constexpr int BufferLength = SlotCount * SlotLength;

// Sixteen white slots.
QString whiteBuffer();
// Overwrites each slot with as many characters as its stored value has (at
// most four); a missing value leaves the slot as it is.
void loadSlots(QString &buffer, SettingsStore &store);
// Latin-1 has no place for characters above U+00FF; a hand-edited store can
// still hold them, and they become '?' as an 8-bit conversion would. A
// fourth byte that is not zero (a hand's again) is no part of a colour.
Colors toColors(const QString &buffer);
QString fromColors(const Colors &colors);
// The slots whose colour differs.
QList<int> changedSlots(const Colors &offered, const Colors &left);
// Saves these slots of the buffer only, four characters each.
void saveSlots(const QString &buffer, const QList<int> &which, SettingsStore &store);

} // namespace CustomColors
} // namespace huemark
