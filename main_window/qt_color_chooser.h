#pragma once

#include "main_window/color_pick.h"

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

    bool chooseColor(ChooseColorRecord &record) override;

    // The open dialog, for tests; null when none is open.
    QColorDialog *dialog() const { return m_dialog; }

private:
    QWidget *m_owner;
    QPointer<QColorDialog> m_dialog;
};

} // namespace huemark
