#include "main_window/custom_colors.h"

#include "settings/settings.h"

namespace huemark::CustomColors {

QString whiteBuffer()
{
    const QChar white[SlotLength] = {QChar(255), QChar(255), QChar(255), QChar(0)};
    QString buffer;
    for (int slot = 0; slot < SlotCount; ++slot)
        buffer.append(white, SlotLength);
    return buffer;
}

Colors toColors(const QString &buffer)
{
    const QByteArray bytes = buffer.toLatin1().leftJustified(BufferLength, '\0', true);
    Colors colors{};
    for (int slot = 0; slot < SlotCount; ++slot) {
        for (int i = 0; i < SlotLength; ++i)
            colors[size_t(slot)] |= ColorRef(uchar(bytes[slot * SlotLength + i])) << (8 * i);
    }
    return colors;
}

QString fromColors(const Colors &colors)
{
    QString buffer;
    buffer.reserve(BufferLength);
    for (const ColorRef color : colors) {
        for (int i = 0; i < SlotLength; ++i)
            buffer.append(QChar(ushort(color >> (8 * i) & 0xFF)));
    }
    return buffer;
}

void loadSlots(QString &buffer, SettingsStore &store)
{
    for (int p = 1; p <= buffer.size(); p += SlotLength) {
        const QString value = Settings::read(store, Settings::colorSlot(p / SlotLength));
        const qsizetype count = std::min<qsizetype>({value.size(), SlotLength, buffer.size() - (p - 1)});
        buffer.replace(p - 1, count, value.left(count));
    }
}

QList<int> changedSlots(const Colors &offered, const Colors &left)
{
    QList<int> changed;
    for (int slot = 0; slot < SlotCount; ++slot) {
        if ((offered[size_t(slot)] ^ left[size_t(slot)]) & 0x00FFFFFF)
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
