#pragma once

#include "main_window/rgb.h"
#include "platform/window_system.h"

#include <QObject>
#include <QString>
#include <QVariantMap>

#include <cstdint>
#include <optional>

namespace huemark {

// What became of one request for a colour off the screen.
struct ScreenPick
{
    enum class Outcome {
        Picked,    // color holds it
        Cancelled, // the user left the desktop's picker without a colour
        Failed,    // the desktop could not pick, or gave no colour it could read
    };
    Outcome outcome = Outcome::Failed;
    Rgb color{};

    friend bool operator==(const ScreenPick &, const ScreenPick &) = default;
};

// The desktop portal's answer to PickColor, from its Response signal: the
// code (0 success, 1 cancelled by the user, 2 ended another way) and the
// results, whose "color" is a structure of three doubles, red, green and
// blue from 0 to 1, handed over as the list of its fields. A success whose
// colour is missing or not three such numbers is a failure, never black.
ScreenPick portalPickAnswer(uint response, const QVariantMap &results);

// A channel from 0..1 to 0..255, to the nearest step (0.2 is 0x33); nothing
// outside 0..1.
std::optional<std::uint8_t> channelFromUnit(double value);

// How the portal is told which window its picker belongs to: an X window by
// "x11:" and its id in hexadecimal. A native Wayland window would need a
// handle exported through xdg-foreign, which Qt 6.4 cannot give: none then.
QString portalParentWindow(WindowSystem system, quintptr windowId);

// The desktop's own screen pick, where Qt's cannot read the screen (a
// Wayland desktop, natively or through XWayland's rootless X server). It
// never waits: what it learns comes as signals.
class ScreenColorPicker : public QObject
{
    Q_OBJECT

public:
    enum class Availability { Unknown, Available, Unavailable };

    Availability availability() const { return m_availability; }
    // Asks the desktop whether it can pick, unless the answer is known or
    // on its way; availabilityChanged() tells.
    virtual void findOut() = 0;
    // Starts a pick for a window (as portalParentWindow() names it) and
    // says whether it did: never while one runs. A pick asked for before
    // the availability is known waits for it. picked() tells the end.
    virtual bool pick(const QString &parentWindow) = 0;
    // Ends the running pick, if any, with no picked().
    virtual void cancel() = 0;
    virtual bool picking() const = 0;

signals:
    void availabilityChanged();
    void picked(const huemark::ScreenPick &pick);

protected:
    void setAvailability(Availability availability);

private:
    Availability m_availability = Availability::Unknown;
};

} // namespace huemark
