/*
 * Turns the desktop portal's reply into a ScreenPick and an X window id into the portal's text for
 * it. A reply is checked by code, then field type and count, then each channel's range; the first
 * failure ends it, so no half-read colour gets out. The picker's base class holds the availability
 * and signals its changes.
 */
#include "main_window/screen_pick.h"

#include <cmath>

namespace huemark {

std::optional<std::uint8_t> channelFromUnit(double value)
{
    // Written so that NaN fails too.
    if (!(value >= 0.0 && value <= 1.0))
        return std::nullopt;
    return std::uint8_t(std::lround(value * 255.0));
}

ScreenPick portalPickAnswer(uint response, const QVariantMap &results)
{
    switch (response) {
    case 0:
        break;
    case 1:
        return {ScreenPick::Outcome::Cancelled};
    default:
        return {ScreenPick::Outcome::Failed};
    }
    // A missing key gives an invalid QVariant, which the type check below turns into a failure.
    const QVariant color = results.value(QStringLiteral("color"));
    if (color.metaType() != QMetaType::fromType<QVariantList>())
        return {ScreenPick::Outcome::Failed};
    const QVariantList fields = color.toList();
    if (fields.size() != 3)
        return {ScreenPick::Outcome::Failed};
    std::uint8_t channels[3] = {};
    for (qsizetype i = 0; i < 3; ++i) {
        // Only doubles, as the portal sends them: a text or a whole number
        // is some other answer, whatever it would convert to.
        if (fields[i].metaType() != QMetaType::fromType<double>())
            return {ScreenPick::Outcome::Failed};
        const std::optional<std::uint8_t> channel = channelFromUnit(fields[i].toDouble());
        if (!channel)
            return {ScreenPick::Outcome::Failed};
        channels[i] = *channel;
    }
    return {ScreenPick::Outcome::Picked, Rgb{channels[0], channels[1], channels[2]}};
}

QString portalParentWindow(WindowSystem system, quintptr windowId)
{
    if (!speaksX(system) || windowId == 0)
        return {};
    // Id 255 gives "x11:ff", without a 0x prefix.
    return QStringLiteral("x11:") + QString::number(windowId, 16);
}

void ScreenColorPicker::setAvailability(Availability availability)
{
    if (availability == m_availability)
        return;
    // Stored before the signal, so a directly connected slot reads the new value from
    // availability().
    m_availability = availability;
    emit availabilityChanged();
}

} // namespace huemark
