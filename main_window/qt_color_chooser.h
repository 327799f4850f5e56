#pragma once

#include "main_window/color_chooser.h"

#include <QColorDialog>
#include <QPointer>

class QWidget;

namespace huemark {

// Qt's own colour dialog, not the desktop's: only Qt's shows the sixteen
// custom colours.
class QtColorChooser final : public ColorChooser
{
public:
    explicit QtColorChooser(QWidget *owner);
    ~QtColorChooser() override;

    ColorChoice choose(Rgb start, const CustomColors::Colors &customColors) override;

private:
    QWidget *m_owner;
    QPointer<QColorDialog> m_dialog;
};

} // namespace huemark
