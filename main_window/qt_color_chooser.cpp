#include "main_window/qt_color_chooser.h"

#include <QColorDialog>

namespace huemark {

namespace {

QColor toQColor(ColorRef value)
{
    return QColor(int(value & 0xFF), int(value >> 8 & 0xFF), int(value >> 16 & 0xFF));
}

ColorRef toColorRef(const QColor &color)
{
    return colorRef(color.red(), color.green(), color.blue());
}

} // namespace

QtColorChooser::QtColorChooser(QWidget *owner) : m_owner(owner) {}

QtColorChooser::~QtColorChooser() = default;

bool QtColorChooser::chooseColor(ChooseColorRecord &record)
{
    CustomColors::Bytes &bytes = *record.lpCustColors;
    // Qt keeps one set of custom colours for the whole process, seeded from
    // a file every Qt program of the user shares; the program's own slots
    // replace all of them every time.
    for (int slot = 0; slot < CustomColors::SlotCount; ++slot) {
        const int at = slot * CustomColors::SlotLength;
        QColorDialog::setCustomColor(slot, QColor(bytes[at], bytes[at + 1], bytes[at + 2]));
    }

    // One dialog for the whole run: Qt writes the custom colours into that
    // shared file whenever a colour dialog is destroyed, and this program
    // keeps its colours to itself.
    if (!m_dialog) {
        m_dialog = new QColorDialog(m_owner);
        m_dialog->setObjectName(QStringLiteral("colorDialog"));
        m_dialog->setOption(QColorDialog::DontUseNativeDialog);
    }
    // Qt sets the title once, when the dialog is made; the language may
    // have changed since.
    m_dialog->setWindowTitle(QColorDialog::tr("Select Color"));
    m_dialog->setCurrentColor(toQColor(record.rgbResult));
    const bool confirmed = m_dialog->exec() == QDialog::Accepted;

    for (int slot = 0; slot < CustomColors::SlotCount; ++slot) {
        const QColor color = QColorDialog::customColor(slot);
        const int at = slot * CustomColors::SlotLength;
        bytes[at] = std::uint8_t(color.red());
        bytes[at + 1] = std::uint8_t(color.green());
        bytes[at + 2] = std::uint8_t(color.blue());
        bytes[at + 3] = 0;
    }
    if (confirmed)
        record.rgbResult = toColorRef(m_dialog->selectedColor());
    return confirmed;
}

} // namespace huemark
