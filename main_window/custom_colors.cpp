#include "main_window/custom_colors.h"

#include "app/settings_keys.h"
#include "app/settings_store.h"

namespace huemark::CustomColors {

QString whiteBuffer()
{
    const QChar white[SlotLength] = {QChar(255), QChar(255), QChar(255), QChar(0)};
    QString buffer;
    for (int slot = 0; slot < SlotCount; ++slot)
        buffer.append(white, SlotLength);
    return buffer;
}

Bytes toBytes(const QString &buffer)
{
    Bytes bytes{};
    const QByteArray latin1 = buffer.toLatin1();
    for (int i = 0; i < BufferLength && i < latin1.size(); ++i)
        bytes[i] = std::uint8_t(latin1.at(i));
    return bytes;
}

QString fromBytes(const Bytes &bytes)
{
    return QString::fromLatin1(reinterpret_cast<const char *>(bytes.data()), BufferLength);
}

QString slotKey(int position)
{
    return QString::number(position / 4);
}

void loadSlots(QString &buffer, SettingsStore &store)
{
    for (int p = 1; p <= buffer.size(); p += SlotLength) {
        const QString value = store.get(Settings::Application, Settings::ColorsSection, slotKey(p), QString());
        const qsizetype count = std::min<qsizetype>({value.size(), SlotLength, buffer.size() - (p - 1)});
        buffer.replace(p - 1, count, value.left(count));
    }
}

void saveSlots(const QString &buffer, SettingsStore &store)
{
    for (int p = 1; p <= buffer.size(); p += SlotLength)
        store.save(Settings::Application, Settings::ColorsSection, slotKey(p), buffer.mid(p - 1, SlotLength));
}

} // namespace huemark::CustomColors
