#pragma once

#include "main_window/color_chooser.h"

#include <QColorDialog>
#include <QPointer>

#include <memory>

class QLabel;
class QPushButton;
class QWidget;

namespace huemark {

class ScreenColorPicker;
struct ScreenPick;

// Qt's own colour dialog, not the desktop's: only Qt's shows the sixteen
// custom colours.
class QtColorChooser final : public ColorChooser
{
public:
    // Its "Pick Screen Color" is Qt's own where Qt can read the screen (an
    // X server of its own), and the desktop portal's on a Wayland desktop,
    // natively or through XWayland, where Qt's would read nothing but black.
    explicit QtColorChooser(QWidget *owner);
    // With this screen pick in place of Qt's; none keeps Qt's.
    QtColorChooser(QWidget *owner, ScreenColorPicker *screenPicker);
    ~QtColorChooser() override;

    ColorChoice choose(Rgb start, const CustomColors::Colors &customColors) override;

private:
    void takeOverScreenPick();
    void startScreenPick();
    void screenPicked(const ScreenPick &pick);
    void showScreenPickAvailability();
    void tellScreenPick(const QString &text);

    QWidget *m_owner;
    std::unique_ptr<ScreenColorPicker> m_ownPicker;
    ScreenColorPicker *m_picker;
    QPointer<QColorDialog> m_dialog;
    // The dialog's "Pick Screen Color" and the line below it, when the
    // desktop's pick stands in for Qt's.
    QPointer<QPushButton> m_pickButton;
    QPointer<QLabel> m_pickNote;
};

} // namespace huemark
