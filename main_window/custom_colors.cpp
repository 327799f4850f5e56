/*
 * Converts the custom colours between an array of Rgb and the character buffer whose slots the
 * settings store. Loading lays the stored values over a white buffer and then decodes it; saving
 * encodes what the dialog left and writes just the slots that differ from what was offered. The
 * two arrays must therefore come from the same pick.
 */
#include "main_window/custom_colors.h"

#include "settings/settings.h"

namespace huemark::CustomColors {

Colors load(SettingsStore &store)
{
    QString buffer = whiteBuffer();
    loadSlots(buffer, store);
    return toColors(buffer);
}

void saveChanged(const Colors &offered, const Colors &left, SettingsStore &store)
{
    saveSlots(fromColors(left), changedSlots(offered, left), store);
}

QString whiteBuffer()
{
    const QChar white[SlotLength] = {QChar(255), QChar(255), QChar(255), QChar(0)};
    QString buffer;
    for (int slot = 0; slot < SlotCount; ++slot)
        buffer.append(white, SlotLength);
    return buffer;
}

void loadSlots(QString &buffer, SettingsStore &store)
{
    // p counts characters from 1, and the integer division still gives the slot: 1 is slot 0, 5 is
    // slot 1, 61 is slot 15.
    for (int p = 1; p <= buffer.size(); p += SlotLength) {
        const QString value = Settings::read(store, Settings::colorSlot(p / SlotLength));
        // As many characters go out as come in, so the buffer keeps its length and later slots
        // stay in place. A stored value of two characters replaces red and green and leaves blue
        // at 255.
        const qsizetype count = std::min<qsizetype>({value.size(), SlotLength, buffer.size() - (p - 1)});
        buffer.replace(p - 1, count, value.left(count));
    }
}

Colors toColors(const QString &buffer)
{
    // Padding or cutting to exactly 64 bytes keeps the reads below in range for a buffer of any
    // length.
    const QByteArray bytes = buffer.toLatin1().leftJustified(BufferLength, '\0', true);
    Colors colors{};
    for (int slot = 0; slot < SlotCount; ++slot) {
        const char *at = bytes.constData() + slot * SlotLength;
        colors[size_t(slot)] = Rgb{std::uint8_t(at[0]), std::uint8_t(at[1]), std::uint8_t(at[2])};
    }
    return colors;
}

QString fromColors(const Colors &colors)
{
    QString buffer;
    buffer.reserve(BufferLength);
    for (const Rgb color : colors) {
        const QChar slot[SlotLength] = {QChar(ushort(color.red)), QChar(ushort(color.green)), QChar(ushort(color.blue)), QChar(0)};
        buffer.append(slot, SlotLength);
    }
    return buffer;
}

QList<int> changedSlots(const Colors &offered, const Colors &left)
{
    QList<int> changed;
    for (int slot = 0; slot < SlotCount; ++slot) {
        // Only the three colour channels are compared, so an odd fourth character in the store
        // does not count as a change.
        if (offered[size_t(slot)] != left[size_t(slot)])
            changed.append(slot);
    }
    return changed;
}

void saveSlots(const QString &buffer, const QList<int> &which, SettingsStore &store)
{
    for (const int slot : which)
        Settings::write(store, Settings::colorSlot(slot), buffer.mid(slot * SlotLength, SlotLength));
}

} // namespace huemark::CustomColors
